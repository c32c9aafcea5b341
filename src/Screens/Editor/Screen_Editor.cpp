// The editor screen's frame: focus, messages, the toolbar's dispatch and the end of a creation queue.
#include <Pondle/Screens/Editor/Screen_Editor.h>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Screens/Editor/Screen_EditorObjectEditor.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Hints/VisualHint.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;

    const char* const Screen_Editor::LAYOUT_PATH = "/Pondle/Data/SN_Editor.xml";
    const char* const Screen_Editor::DEFAULT_LEVEL = "/Pondle/Levels/test.png";

    namespace
    {
        const char* const BACKGROUND_TEXTURE = "/Pondle/Textures/bg.png";
        const char* const LINE_TEXTURE = "/Pondle/Textures/editor_line.webp";
        // Every category of message the engine and the game send.
        const int ALL_CATEGORIES = 63;
    }

    // mQueueIndex starts at -1, the value that tells _queueArrived that a track's first piece has
    // yet to come. mWorld starts null and the loading flags false, so code that can run before a
    // level is there, such as accelerometerChanged, has to check mWorld.
    Screen_Editor::Screen_Editor()
        : RWScreen(ST_EDITOR), Kelvane::MessageReceiver(ALL_CATEGORIES), mWorld(nullptr), mCameraPos(0.0f, 0.0f),
          mCameraSize(64.0f, 96.0f), mHintViewSize(64.0f, 96.0f),
          mGroupColors{Kelvane::Color(0, 255, 255, 255), Kelvane::Color(255, 0, 255, 255),
                       Kelvane::Color(188, 69, 238, 255), Kelvane::Color(225, 155, 64, 255)},
          mQueueMode(QM_Idle), mQueueIndex(-1), mQueueFinished(false), mTrackAngle(0.0f), mTrackKind("locking"),
          mRotationAccumulator(0.0f), mRotating(false), mSnap(false), mNextNameNumber(1), mMenuPage(1),
          mMenuTimer(0.0f), mMenuDirection(1.0f), mMenuPageHeight(0.0f), mMenuPreviousPage(1), mIsTop(true),
          mHideWhenCovered(true), mHintsActive(false), mBackPressed(false), mVisualHint(new VisualHint()),
          mWidgetsLoaded(false), mLevelLoaded(false), mHintsLoaded(false), mEditorDataLoaded(false), mReady(false)
    {
        mWidgetManager->mAllowMultipleFingers = true;
    }

    Screen_Editor::~Screen_Editor()
    {
        delete mWorld;
        // The folder is static state of GameSettings and would outlive this screen, so it is
        // emptied by hand.
        GameSettings::currentDropboxFolder.clear();
        delete mVisualHint;
    }

    void Screen_Editor::enter()
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // The height is kept and the width follows the screen's shape: 768 x 1024 points with a
        // height of 96 give 0.75 * 96 = 72 units. The check avoids dividing by a height of zero,
        // in which case the width stays as it was.
        if (screen.y > 0.0f)
            mCameraSize.x = screen.x / screen.y * mCameraSize.y;
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        mBackgroundTexture = textures->getTexture(BACKGROUND_TEXTURE);
        mLineTexture = textures->getTexture(LINE_TEXTURE);
        const auto loaded = Kelvane::CreateMemberCallbackPtr(*this, &Screen_Editor::_finishedLoadingWidgets);
        Kelvane::WidgetHelper::loadWidgetsXML(LAYOUT_PATH, mWidgetManager, loaded);
    }

    void Screen_Editor::exit() {}

    void Screen_Editor::beingStacked()
    {
        RWScreen::beingStacked();
        // From here on update() stops running the widgets, unless the hints are active, and takes
        // its camera from a stacked object editor.
        mIsTop = false;
    }

    void Screen_Editor::regainedTop()
    {
        mIsTop = true;
        // _hideHints switched this button off when another screen was opened, so its state is
        // worked out again from whether a hint file exists.
        _setVisible(W_HINTS, mVisualHint->hintFileExists());
    }

    void Screen_Editor::update(float dt, bool)
    {
        // The last position of a track belongs to the end piece that already exists, so the index
        // stops at size - 1 there, while a paste runs on to size; the comparison covers both. The
        // cast to int comes before the subtraction because an unsigned size of 0 would wrap around
        // instead of giving -1.
        if (mQueueFinished && mQueueIndex >= static_cast<int>(mQueuePositions.size()) - 1)
        {
            mQueueFinished = false;
            mQueueMode = QM_Idle;
        }
        _updateMenuSlide(dt);
        // While the object editor is stacked over the level it shows the same place: follow its camera.
        if (!mIsTop)
            if (auto* objectEditor = dynamic_cast<Screen_EditorObjectEditor*>(
                    Kelvane::ScreenManager::getScreenWithName(ST_EDITOR_OBJECT_EDITOR)))
            {
                mCameraPos = objectEditor->getCameraPosition();
                mCameraSize = objectEditor->getCameraSize();
            }
        // With the hint overlay stacked above, mIsTop is false; mHintsActive keeps the toolbar's
        // widgets running all the same.
        if (mIsTop || mHintsActive)
            mWidgetManager->update(dt);
    }

    void Screen_Editor::touchDown(int id, Vector2 position) { RWScreen::touchDown(id, position); }

    void Screen_Editor::touchMoved(int id, Vector2 position, Vector2 previousPosition)
    {
        RWScreen::touchMoved(id, position, previousPosition);
    }

    void Screen_Editor::touchUp(int id, Vector2 position) { RWScreen::touchUp(id, position); }

    void Screen_Editor::accelerometerChanged(float x, float, float)
    {
        // The y part is fixed at -1, so tilting the device shifts the pull sideways but never
        // turns it upwards.
        if (mWorld)
            mWorld->setAccelerometer(Vector2(x, -1.0f));
    }

    bool Screen_Editor::messageRx(const Kelvane::Message& message)
    {
        if (message.mID == MID_ShowTopMenuBar)
        {
            const Kelvane::Property* persist = message.mProperties.getValueForKey("persist");
            const bool keep = persist && persist->asBool();
            // A missing "persist" counts as false. The message can end mHintsActive but not start
            // it; only _showHints sets it to true in the editor's command code.
            mHideWhenCovered = !keep;
            if (mHintsActive)
                mHintsActive = keep;
            return false;
        }
        if (message.mID == MID_EditorZoom)
        {
            const Kelvane::Property* zoom = message.mProperties.getValueForKey("zoom");
            const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
            if (zoom && screen.x > 0.0f)
            {
                // The zoom value is a fraction of the present width: 0.1 turns 64 into 70.4. The
                // height is then derived from the new width, 105.6 on a 640 x 960 screen, so the
                // picture is not stretched. The order matters, as the height reads the updated
                // width.
                mCameraSize.x += zoom->asFloat() * mCameraSize.x;
                mCameraSize.y = mCameraSize.x * screen.y / screen.x;
            }
            return true;
        }
        return false;
    }

    void Screen_Editor::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget)
    {
        switch (widgetId)
        {
        case W_CANVAS:
            _canvasEvent(ret, widget);
            break;
        case W_BACK:
            backKeyPressed();
            break;
        case W_PLAY:
            _playTest();
            break;
        case W_PAGE_NEXT:
            _changeMenuPage(1);
            break;
        case W_PAGE_PREVIOUS:
            _changeMenuPage(-1);
            break;
        case W_ADD:
            _openPalette();
            break;
        case W_DELETE:
            _deleteSelection();
            break;
        case W_FRONT:
        case W_BACKWARD:
            _reorder(widgetId == W_FRONT);
            break;
        case W_SAVE:
            _save();
            break;
        case W_RELOAD:
            _reload();
            break;
        case W_LINK:
            _toggleLink();
            break;
        case W_PASTE:
            _startPaste();
            break;
        case W_SNAP:
            _toggleSnap();
            break;
        case W_GHOST:
            _toggleGhost();
            break;
        case W_GROUP:
            _toggleGroup();
            break;
        case W_SELECT_ALL:
            // The old selection is emptied first, then the map is filled directly, without a
            // selectObject call per object. Each entry therefore needs its start angle set here,
            // and the label has to be refreshed afterwards. Ghosted objects are left out, since
            // they cannot be picked either.
            selectObject(nullptr, false);
            for (const ObjectData& data : mObjects)
                if (data.visible)
                    mSelection[data.object] = SelectedObjData{Vector2(), Vector2(), data.object->getWorldAngleZ()};
            _refreshLabel();
            break;
        case W_TRACK:
            _startTrack();
            break;
        case W_EDIT:
            // Only one object is edited. The map is ordered by pointer, so with several selected
            // it is the first by address, not the one picked first.
            if (!mSelection.empty())
                _editObject(mSelection.begin()->first);
            break;
        case W_RANDOM_SEED:
            _newRandomSeed();
            break;
        case W_HINTS:
            _showHints();
            break;
        default:
            break;
        }
    }

    Kelvane::Widget* Screen_Editor::_widget(int id) const { return mWidgetManager->getWidget(id); }

    void Screen_Editor::_setEnabled(int widgetId, bool enabled)
    {
        // The lookup can yield null, for instance for an id the layout does not hold, and the call
        // then has no effect.
        if (Kelvane::Widget* widget = _widget(widgetId))
            widget->setEnabled(enabled);
    }

    void Screen_Editor::_setVisible(int widgetId, bool visible)
    {
        if (Kelvane::Widget* widget = _widget(widgetId))
            widget->setVisible(visible);
    }
}
