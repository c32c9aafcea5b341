#pragma once

#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Pondle/Screens/Notifications/ModalFade.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Texture;
}

namespace Pondle
{
    /// The game's one modal message box (screen 509). The push properties choose a button set ("DialogueType"
    /// 0 to 5), the already localised "Header" and "Body", an optional picture and an integer "ID". The panel
    /// grows and the buttons slide in over 0.5 s; a button or the back key starts the closing fade, at whose end
    /// the dialogue pops itself and broadcasts exactly one answer (1013, 1014, 1015 or 1066, category 16) that
    /// carries the "ID". A layout that does not load closes the dialogue at the next frame with the type's
    /// dismissal answer. Keeps no state between uses and writes nothing. Main thread only.
    class Screen_Dialogue : public RWScreen
    {
    public:
        /// The layout a dialogue without "Layout" or "VexoUI" builds from.
        static const char* const DEFAULT_LAYOUT;
        /// The Vexo looks, without and with a picture.
        static const char* const VEXO_LAYOUT;
        static const char* const VEXO_IMAGE_LAYOUT;
        /// The hidden levels buttons 998 and 999 start.
        static const char* const HIDDEN_LEVEL_BRELLIN;
        static const char* const HIDDEN_LEVEL_SHORTS;

        /// The answer a button sends; -1 for an id that is no answer button.
        static int answerOfButton(int buttonId);
        /// The answer the back key sends in dialogue `type`; -1 where the back key does nothing (types 4 and 5,
        /// whose own buttons are the only way out).
        static int backAnswer(int type);
        /// The answer of a dialogue closed without a choice (the back key, or a layout that failed to load):
        /// the back key's where it has one, else the type's "OK" button's.
        static int dismissAnswer(int type);

        /// Screen 509, idle (no fade) until entered.
        Screen_Dialogue();
        ~Screen_Dialogue() override;

        /// Asks for the ease curve, which builds the layout once it is there, and pauses the main hub.
        void enter() override;
        /// Resumes the main hub.
        void exit() override;
        /// On top only: widgets, then the running fade; the end of the closing fade pops and answers.
        void update(float dt, bool isTop) override;
        /// Layer 1 only: every widget.
        void draw(int layer) override;
        /// The dialogue's properties (see the class comment); absent keys keep the defaults.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Closes with the type's back answer, once; ignored by types 4 and 5.
        void backKeyPressed() override;
        /// The answer buttons, the share buttons and the hidden-level buttons.
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        // ---- observable state ----

        int dialogueId() const { return mDialogueId; }
        /// The message id the dialogue will answer with; -1 while none is chosen.
        int answerId() const { return mAnswerId; }
        const ModalFade& fade() const { return mFade; }
        /// The layout path the dialogue built (or tried to build).
        const std::string& layoutPath() const { return mLayoutPath; }
        /// Whether the layout loaded and the dialogue was set up.
        bool isSetUp() const { return mSetUp; }

    private:
        void _curveLoadCallback(void* parameters);
        void _buildUI();
        void _finishedLoadingWidgets(void* result);

        // ---- set-up steps ----
        void _showButtons();
        void _showPicture();
        void _layOutRateButtons();
        void _layOutShareButtons();
        void _showTexts();
        void _storeRestPositions();
        void _showHiddenLevelButton();
        void _showCaptioned(int buttonId, const std::string& caption);

        // ---- the fade ----
        void _applyFade(float e);
        void _fadeLabels(float e);
        void _slideButtons(float e);
        void _startClosing(int answerId);
        void _close();

        Kelvane::Widget* _widget(int id) const;

        int mDialogueType;
        std::vector<std::string> mTexts;
        Kelvane::SharedPtr<Kelvane::Texture> mPicture;
        bool mPictureFrame;
        int mDialogueId;
        bool mTweetAllowed;
        std::string mYesText;
        std::string mNoText;
        bool mVexoLook;
        bool mChangeTexture;
        std::string mLayoutPath;
        bool mLockedPicture;
        std::string mHiddenLevel;
        int mAnswerId;
        bool mSetUp;
        bool mLayoutFailed;
        bool mClosed;
        ModalFade mFade;
        Kelvane::Color mHeaderColor;
        Kelvane::Vector2 mPanelSize;
        Kelvane::Vector2 mRestThird;
        Kelvane::Vector2 mRestA;
        Kelvane::Vector2 mRestB;
    };
}
