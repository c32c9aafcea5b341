/*
 * Shows one folder of levels as rows of buttons and as icons, and turns a click into a new screen.
 * Entering loads the layout, its callback asks for a file listing by broadcast, and the answering
 * message fills the level and folder lists from which both views are built. Folder rows come
 * before level rows, so widget ids, row numbers and level indexes are converted into each other by
 * the folder count. Picking a level just records it in GameSettings and sets a flag; the next
 * update replaces the screens with the game or the editor. Going into a folder or back starts
 * another browser with its path in the properties.
 */
#include <Pondle/Screens/Editor/Screen_EditorLevelSelect.h>

#include <algorithm>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_IconList.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/Graphics/Textures/ProgrammaticTexture2D.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/ScreenManagement/TransitionLoader.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/Editor/EditorFileService.h>
#include <Pondle/Screens/Editor/EditorLayout.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    using Kelvane::Color;
    using Kelvane::Vector2;

    const char* const Screen_EditorLevelSelect::LAYOUT_PATH = "/Pondle/Data/SN_EditorLevelSelect.xml";

    namespace
    {
        const char* const LOG_CHANNEL = "EditorLevelSelect";
        // The listing request uses this root and adds "/" before a folder, while LEVEL_FOLDER ends
        // in a slash and prefixes the game paths kept in the level list. The two slash conventions
        // must not be mixed.
        const char* const LISTED_FOLDER = "/Content/Pondle/Levels";
        const char* const LEVEL_FOLDER = "/Pondle/Levels/";
        const char* const BUTTON_FONT = "normal";
        const char* const IRIS_TEXTURE = "/Pondle/Textures/black.webp";
        // Rows of the text list, in shares of the screen height.
        const float ROW_STEP = 0.075f;
        const float LAUNCH_SECONDS = 0.5f;
        const Color FOLDER_TINT(173, 212, 243, 255);
        const Color CHOSEN_TINT(255, 220, 85, 255);
        const Color EDITED_TINT(170, 230, 160, 255);
        const Color NO_TINT(255, 255, 255, 255);
        const char* const EDITED_MARK = " (edited)";
    }

    Screen_EditorLevelSelect::Screen_EditorLevelSelect()
        : RWScreen(ST_EDITOR_LEVEL_SELECT), Kelvane::MessageReceiver(16), mEditMode(false), mListMode(false),
          mLaunchPending(false), mBackPressed(false), mWidgetsLoaded(false)
    {
    }

    Screen_EditorLevelSelect::~Screen_EditorLevelSelect() = default;

    // Just the presence of the EditMode key counts, not its value: a key set to false would still
    // turn edit mode on. _browserProperties therefore leaves the key out when play is chosen.
    void Screen_EditorLevelSelect::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        mFolders = EditorLayout::readFolders(properties);
        mEditMode = properties.keyExists("EditMode");
    }

    // The listing is not requested here but in the layout callback, because the answer needs the
    // list widgets to exist.
    void Screen_EditorLevelSelect::enter()
    {
        AnalyticsEvents::send(AnalyticsEvents::pageView("screen_editor_level_select"));
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT_PATH, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_EditorLevelSelect::_finishedLoadingWidgets));
    }

    void Screen_EditorLevelSelect::exit() {}

    void Screen_EditorLevelSelect::_finishedLoadingWidgets(void* result)
    {
        // Without a built layout no listing is requested, so the lists stay unbuilt.
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR, "no layout %s\n", LAYOUT_PATH);
            return;
        }
        mWidgetsLoaded = true;
        // Both textures must exist before the listing is requested, since the answer builds
        // buttons that use them. They are plain colours, and a row's tint is set on the button
        // itself.
        mFolderTexture = Kelvane::createProgrammaticSolidColorTexture2D("FOLDER_TEX", 8, 8, Color(142, 195, 225, 255),
                                                                        Kelvane::TIMC_R8G8B8A8);
        mFileTexture = Kelvane::createProgrammaticSolidColorTexture2D("FILE_TEX", 8, 8, Color(255, 215, 130, 255),
                                                                      Kelvane::TIMC_R8G8B8A8);
        _requestListing();
        // The toggle is switched off for edit mode and otherwise keeps the state the layout gave
        // it.
        if (auto* toggle = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(W_PLAY_TOGGLE)))
            if (mEditMode)
                toggle->mOn = false;
        auto* label = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_PATH_LABEL));
        if (label && !mFolders.empty())
        {
            // The folders "A" and "B" are shown as "A/B/". At the top folder the label keeps the
            // text from the layout.
            std::string path;
            for (const std::string& folder : mFolders)
                path += folder + "/";
            label->setText(path);
        }
    }

    // For the folders "A" and "B" the request names "/Content/Pondle/Levels/A/B". It asks for png
    // files, so the level list is a list of images; the .xml beside an image is derived from its
    // name when needed.
    void Screen_EditorLevelSelect::_requestListing()
    {
        std::string dir = LISTED_FOLDER;
        for (const std::string& folder : mFolders)
            dir += "/" + folder;
        Kelvane::Message request(16, MID_RequestFileList);
        request.setValueForKey("dir", Kelvane::Property(dir));
        request.setValueForKey("extension", Kelvane::Property("png"));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(request);
    }

    // Other messages are left to other receivers by returning false. A listing replaces both the
    // shared level list and the folder names, so level indexes and row numbers hold for the latest
    // listing alone.
    bool Screen_EditorLevelSelect::messageRx(const Kelvane::Message& message)
    {
        if (message.mID != MID_NotifyFileList)
            return false;
        using Kelvane::Logger;
        Logger::printf(LOG_CHANNEL, Logger::DEBUG, "Screen_LevelSelect::messageRx - got level file list...\n");
        GameSettings::mLevelList.clear();
        mFolderButtons.clear();
        std::string prefix = LEVEL_FOLDER;
        for (const std::string& folder : mFolders)
            prefix += folder + "/";
        // Entries are stored under "0", "1" and so on. A missing count is treated as 0, and a
        // number without an entry is skipped without ending the loop.
        const Kelvane::Property* count = message.mProperties.getValueForKey("count");
        for (int i = 0, listed = count ? count->asInt() : 0; i < listed; ++i)
        {
            const Kelvane::Property* entry = message.mProperties.getValueForKey(std::to_string(i));
            if (!entry)
                continue;
            Logger::printf(LOG_CHANNEL, Logger::DEBUG, " --> extension getted: %s\n", entry->asString().c_str());
            const std::string name = Kelvane::StringHelper::removePath(entry->asString());
            // A dot anywhere in the name makes the entry a level; a name without one is taken for
            // a folder. Inside folder "A", "pond.png" is stored as "/Pondle/Levels/A/pond.png".
            if (name.find('.') != std::string::npos)
            {
                GameSettings::mLevelList.push_back(prefix + name);
                Logger::printf(LOG_CHANNEL, Logger::DEBUG, " --> %s\n", GameSettings::mLevelList.back().c_str());
                continue;
            }
            Logger::printf(LOG_CHANNEL, Logger::DEBUG, " --> DIRECTORY: %s\n", name.c_str());
            // A folder of the path itself, or a nested "Levels", would lead round in a circle.
            if (name != "Levels" && std::find(mFolders.begin(), mFolders.end(), name) == mFolders.end())
                mFolderButtons.push_back(name);
        }
        Logger::printf(LOG_CHANNEL, Logger::DEBUG, "------- end of list.\n");
        _buildLists();
        return true;
    }

    void Screen_EditorLevelSelect::_buildLists()
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        auto* group = dynamic_cast<Kelvane::Widget_Group*>(mWidgetManager->getWidget(W_TEXT_LIST));
        auto* icons = dynamic_cast<Kelvane::Widget_IconList*>(mWidgetManager->getWidget(W_ICON_LIST));
        // Without both list widgets nothing is built, though the level and folder names are
        // already stored.
        if (!group || !icons)
            return;
        const int folders = static_cast<int>(mFolderButtons.size());
        const int entries = folders + static_cast<int>(GameSettings::mLevelList.size());
        // The group's place and height grow with the number of rows. For 10 entries its centre
        // lies at (-0.15 + 0.75 + 0.05) / 2 = 0.325 of the screen height, and its height is 0.75 +
        // 0.3 = 1.05 screens.
        group->setLocalPosition2D(Vector2(screen.x / 2.0f, (-0.15f * screen.y + (ROW_STEP * entries + 0.05f) * screen.y) / 2.0f));
        group->setBaseSize(Vector2(group->mBaseSize.x, screen.y * (ROW_STEP * entries + 0.3f)));
        for (int i = 0; i < folders; ++i)
            _addEntryButton(i, mFolderButtons[i], mFolderTexture, FOLDER_TINT);
        const EditorFileService* files = EditorFileService::instance();
        for (int j = 0; j < static_cast<int>(GameSettings::mLevelList.size()); ++j)
        {
            const std::string& level = GameSettings::mLevelList[j];
            // Folders get no icon, so an icon carries the bare level index j. handleEvent passes
            // an icon's value straight to _choose, with no folder count taken off.
            icons->addIcon(level, j);
            // A level saved in the editor is read from the user's content tree: the list says so.
            const bool edited = files && files->holdsCopyOf(Kelvane::StringHelper::changeExtension(level, ".xml"));
            std::string text = Kelvane::StringHelper::removeExtension(Kelvane::StringHelper::removePath(level));
            if (edited)
                text += EDITED_MARK;
            // Levels follow the folders, so the row is folders + j. The chosen tint wins over the
            // edited one, but the mark in the text still shows the edit.
            _addEntryButton(folders + j, text, mFileTexture,
                            j == GameSettings::currentLevelIndex ? CHOSEN_TINT : edited ? EDITED_TINT : NO_TINT);
        }
        auto* scroller = new Kelvane::Widget_ScrollableGroup(W_SCROLLER, screen * 0.5f, screen);
        scroller->setGroup(group);
        scroller->setDirectionMask(Vector2(0.0f, 1.0f));
        mWidgetManager->addWidget(scroller, 2);
        scroller->snapTo(Vector2(0.0f, -1.0f));
        scroller->setVisible(false);
        // With 3 folders and level 5 the widget is 401 + 3 + 5 = 409. The test for -1 is needed
        // because no choice would otherwise give 403, the last folder's row. This snap comes after
        // the general one so that it has the last word.
        const int chosen = W_FIRST_ENTRY + folders + GameSettings::currentLevelIndex;
        if (GameSettings::currentLevelIndex != -1 && chosen <= W_LAST_ENTRY && mWidgetManager->getWidget(chosen))
            scroller->snapTo(chosen);
        icons->setVisible(false);
        if (auto* mode = dynamic_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(W_LIST_MODE)))
        {
            mode->setEnabled(true);
            // The button names the view a press leads to, not the one on show: the text list is
            // visible, so it reads "ICONS".
            mode->mText = "ICONS";
            mode->_resizeFont();
        }
        _showTextList(true);
        mListMode = true;
    }

    void Screen_EditorLevelSelect::_addEntryButton(int index, const std::string& text,
                                                   const Kelvane::SharedPtr<Kelvane::Texture>& texture,
                                                   const Color& tint)
    {
        // Ids run from 401 to 1401, which leaves room for 1001 rows. Entries beyond that get no
        // button, but levels among them still have their icon.
        const int id = W_FIRST_ENTRY + index;
        if (id > W_LAST_ENTRY)
            return;
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // The unchecked cast relies on _buildLists having tested this widget's type before it adds
        // rows.
        auto* group = static_cast<Kelvane::Widget_Group*>(mWidgetManager->getWidget(W_TEXT_LIST));
        auto* button = new Kelvane::Widget_PushButton(id, Vector2(screen.x / 2.0f, ROW_STEP * index * screen.y),
                                                      Vector2(0.8f * screen.x, 0.05f * screen.y), texture, false, text,
                                                      BUTTON_FONT);
        button->mNormalColor = tint;
        button->setLayer(group->getLayer());
        button->setVisible(false);
        // The manager needs the button so that getWidget finds it by id; the group needs it so
        // that it scrolls with the list. It starts hidden until _showTextList runs.
        mWidgetManager->addWidget(button, 2);
        group->addWidget(button);
    }

    // Shows one view and hides the other. It does not touch mListMode, so a caller must bring that
    // flag into line itself.
    void Screen_EditorLevelSelect::_showTextList(bool show)
    {
        for (int id : {static_cast<int>(W_TEXT_LIST), static_cast<int>(W_SCROLLER)})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(show);
        for (int id = W_FIRST_ENTRY; id <= W_LAST_ENTRY; ++id)
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(show);
        if (Kelvane::Widget* icons = mWidgetManager->getWidget(W_ICON_LIST))
            icons->setVisible(!show);
    }

    void Screen_EditorLevelSelect::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret,
                                               Kelvane::Widget*)
    {
        if (widgetId == W_LIST_MODE)
        {
            _showTextList(!mListMode);
            if (auto* mode = dynamic_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(W_LIST_MODE)))
            {
                // mListMode still holds the view being left, so leaving the text list gives
                // "TEXT". The flag has to be flipped after this.
                mode->mText = mListMode ? "TEXT" : "ICONS";
                mode->_resizeFont();
            }
            mListMode = !mListMode;
        }
        else if (widgetId == W_ICON_LIST)
            _choose(ret.valInt);
        else if (widgetId == W_BACK)
            backKeyPressed();
        else if (widgetId >= W_FIRST_ENTRY && widgetId <= W_LAST_ENTRY)
        {
            // Undoes the row numbering of _buildLists. With 3 folders, widget 406 is row 5 and
            // thus level 2, while widget 402 is folder 1.
            const int b = widgetId - W_FIRST_ENTRY;
            const int folders = static_cast<int>(mFolderButtons.size());
            if (b >= folders)
            {
                _choose(b - folders);
                return;
            }
            // The index belongs to this folder's list; kept, it would mark an unrelated level in
            // the next one.
            GameSettings::currentLevelIndex = -1;
            std::vector<std::string> deeper = mFolders;
            deeper.push_back(mFolderButtons[b]);
            ScreenSettings::goEditorLevelSelect(_browserProperties(deeper));
        }
    }

    // The launch is left to update, so that the screens are not popped in the middle of a widget
    // event.
    void Screen_EditorLevelSelect::_choose(int levelIndex)
    {
        if (levelIndex < 0 || levelIndex >= static_cast<int>(GameSettings::mLevelList.size()))
            return;
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        if (sound->isMusicPlaying())
            sound->stopMusic();
        GameSettings::currentLevelIndex = levelIndex;
        mLaunchPending = true;
    }

    bool Screen_EditorLevelSelect::_playChosen() const
    {
        auto* toggle = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(W_PLAY_TOGGLE));
        // A missing toggle counts as edit, so the level then opens in the editor.
        return toggle && toggle->mOn;
    }

    Kelvane::PropertyList Screen_EditorLevelSelect::_browserProperties(const std::vector<std::string>& folders) const
    {
        Kelvane::PropertyList properties = EditorLayout::folderProperties(folders);
        // The toggle's present state is passed on, not mEditMode, so a change made here carries
        // over to the next browser.
        if (!_playChosen())
            properties.setValueForKey("EditMode", Kelvane::Property(true));
        return properties;
    }

    void Screen_EditorLevelSelect::update(float dt, bool)
    {
        if (mLaunchPending)
            _launch();
        mWidgetManager->update(dt);
    }

    void Screen_EditorLevelSelect::_launch()
    {
        // The flag is cleared first, so one choice makes one launch attempt. The index is checked
        // again because a new listing may have replaced the level list since the choice.
        mLaunchPending = false;
        const int index = GameSettings::currentLevelIndex;
        if (index < 0 || index >= static_cast<int>(GameSettings::mLevelList.size()))
            return;
        Kelvane::PropertyList properties = EditorLayout::folderProperties(mFolders);
        properties.setValueForKey("Level", Kelvane::Property(GameSettings::mLevelList[index]));
        properties.setValueForKey("CameraSize", Kelvane::Property(Vector2(64.0f, 96.0f)));
        properties.setValueForKey("CameraPos", Kelvane::Property(Vector2(0.0f, 0.0f)));
        GameSettings::currentLevelIsBonus = false;
        GameSettings::currentLevelIsSecret = false;
        // This is the text "NULL", not a null pointer.
        GameSettings::currentLevelName = "NULL";
        Kelvane::ScreenManager::popAllScreens();
        Kelvane::ScreenManager::pushScreen(_playChosen() ? ST_GAME : ST_EDITOR, properties);
        Kelvane::PropertyList transition;
        transition.setValueForKey(Kelvane::Transition::tk_pauseLength, Kelvane::Property(0.1f));
        transition.setValueForKey(Kelvane::Transition::tk_irisTextureName, Kelvane::Property(IRIS_TEXTURE));
        Kelvane::ScreenManager::commitScreenChanges(Kelvane::TransitionLoader::TT_Iris, LAUNCH_SECONDS, transition);
    }

    void Screen_EditorLevelSelect::backKeyPressed()
    {
        if (mBackPressed)
            return;
        // The flag is not reset in this class, so a second press during the transition cannot ask
        // for another screen change.
        mBackPressed = true;
        GameSettings::currentLevelIndex = -1;
        if (mFolders.empty())
        {
            ScreenSettings::goMainMenu(false);
            return;
        }
        ScreenSettings::goEditorLevelSelect(
            _browserProperties(std::vector<std::string>(mFolders.begin(), mFolders.end() - 1)));
    }

    void Screen_EditorLevelSelect::draw(int pass)
    {
        // Pass 0 draws nothing; the widgets belong to the other passes.
        if (pass != 0)
            _drawWidgets();
    }
}
