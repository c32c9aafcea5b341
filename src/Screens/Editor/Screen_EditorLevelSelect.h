#pragma once

#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    struct Color;
    class Texture;
}

namespace Pondle
{
    /// The editor's level browser (screen 514): the sub-folders and level grid images of one folder below the
    /// content's level folder, as a text list of buttons or an icon list; a folder opens a fresh browser on it,
    /// a level opens in the level editor (513) or in play (518) as toggle 300 says; a level saved in the editor
    /// is marked. The chosen level is GameSettings::currentLevelIndex in GameSettings::mLevelList. Main thread only.
    class Screen_EditorLevelSelect : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        enum WidgetId
        {
            W_BACK = 100,
            W_PATH_LABEL = 200,
            W_ICON_LIST = 210,
            W_TEXT_LIST = 220,
            W_PLAY_TOGGLE = 300,
            W_LIST_MODE = 310,
            W_SCROLLER = 400,
            W_FIRST_ENTRY = 401,
            W_LAST_ENTRY = 1401
        };

        static const char* const LAYOUT_PATH;

        Screen_EditorLevelSelect();
        ~Screen_EditorLevelSelect() override;

        /// Sends the page view and loads the layout.
        void enter() override;
        void exit() override;
        /// Opens the chosen level when one is pending, then updates the widgets.
        void update(float dt, bool isTop) override;
        void draw(int pass) override;
        /// Reads the folder path (FolderSize, Folder0 ...) and whether EditMode is given.
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Leaves for the folder above, or the main menu at the top; once.
        void backKeyPressed() override;
        /// Builds the lists from the listing (1004), which it consumes.
        bool messageRx(const Kelvane::Message& message) override;
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        const std::vector<std::string>& getFolderButtons() const { return mFolderButtons; }
        bool isListMode() const { return mListMode; }
        bool isEditMode() const { return mEditMode; }

    protected:
        void _finishedLoadingWidgets(void* result);

    private:
        void _requestListing();
        void _buildLists();
        void _addEntryButton(int index, const std::string& text, const Kelvane::SharedPtr<Kelvane::Texture>& texture,
                             const Kelvane::Color& tint);
        void _showTextList(bool show);
        void _choose(int levelIndex);
        void _launch();
        /// The properties of another browser on `folders`.
        Kelvane::PropertyList _browserProperties(const std::vector<std::string>& folders) const;
        bool _playChosen() const;

        std::vector<std::string> mFolders;
        std::vector<std::string> mFolderButtons;
        bool mEditMode;
        bool mListMode;
        bool mLaunchPending;
        bool mBackPressed;
        bool mWidgetsLoaded;
        Kelvane::SharedPtr<Kelvane::Texture> mFolderTexture;
        Kelvane::SharedPtr<Kelvane::Texture> mFileTexture;
    };
}
