#pragma once

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Texture;
}

namespace Pondle
{
    /// The language picker: one button per game language in two columns, the current one disabled; confirming
    /// a new choice shows the wait indicator, then sets the language (which stores it) and reloads the fonts,
    /// then returns to the settings, one step per frame. Touches also reach the screen below. Main thread only.
    class Screen_Languages : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        /// The picker (screen 549).
        Screen_Languages();
        /// Releases the two textures it keeps loaded.
        ~Screen_Languages() override;

        /// "page_view" with "player_id" = "NULL", then the layout.
        void enter() override;
        void exit() override {}
        /// The widgets, then one step of the apply while it runs.
        void update(float dt, bool isTop) override;
        /// Layer 1: every widget layer from 0 upwards in one batch.
        void draw(int layer) override;
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;
        bool messageRx(const Kelvane::Message&) override { return false; }
        /// Once: back to the settings over their backdrop.
        void backKeyPressed() override;
        bool consumesInput() override { return false; }

        /// The picture of `language`'s name (under the textures folder); English's for a language not offered.
        static const char* getTextureNameForLanguage(Kelvane::Language language);

        // Read by tests.
        Kelvane::Language getSelectedLanguage() const { return mSelectedLanguage; }
        bool isApplying() const { return mApplying; }

    private:
        void _buildUI();
        void _finishedLoadingWidgets(void* result);
        void _setUpLanguages();
        void _handleLanguageButtonTap(int widgetId);
        void _confirm();
        void _applyStep();

        Kelvane::Language mSelectedLanguage;
        Kelvane::Language mInitialLanguage;
        int mSelectedButtonId; ///< 0 for none
        bool mApplying;
        int mApplyStep;
        bool mBackKeyHandled;
        Kelvane::SharedPtr<Kelvane::Texture> mLightingTexture;
        Kelvane::SharedPtr<Kelvane::Texture> mEndCapTexture;
    };
}
