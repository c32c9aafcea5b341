/*
 * Connects a screen to its own widget manager in both directions: touches go down to the manager,
 * and focus changes come back through handleFocus, which turns them into button sounds. Drawing is
 * a fixed sequence of projection, batch start, widgets and flush, and anything queued between
 * start and flush shares that pass. Entering either goes to the game object's loading thread or,
 * when there is no game object, runs straight through on the calling thread.
 */
#include <Pondle/Screens/RWScreen.h>

#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widget.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        // The depth every screen draws its widgets at, between the projection's near and far planes.
        const float kWidgetDepth = -0.11f;
    }

    RWScreen::RWScreen(unsigned int screenId) : Kelvane::GameScreen(screenId)
    {
        mWidgetManager = new Kelvane::WidgetManager(this, Kelvane::ScreenCoord::sScreenSize);
    }

    RWScreen::~RWScreen()
    {
        // The widgets go first, while the manager that reaches them still exists.
        mWidgetManager->clearAndDestroyAllWidgets();
        delete mWidgetManager;
        mWidgetManager = nullptr;
    }

    void RWScreen::beingStacked()
    {
        mWidgetManager->_clearFingers();
    }

    void RWScreen::touchDown(int id, Kelvane::Vector2 position)
    {
        mWidgetManager->touchDown(id, position);
    }

    void RWScreen::touchMoved(int id, Kelvane::Vector2 position, Kelvane::Vector2 previousPosition)
    {
        mWidgetManager->touchMoved(id, position, previousPosition);
    }

    void RWScreen::touchUp(int id, Kelvane::Vector2 position)
    {
        mWidgetManager->touchUp(id, position);
    }

    int RWScreen::buttonSoundGroup(const Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        // The type test must come before the cast below, which is only valid for a push button.
        // Null and disabled widgets stay silent.
        if (!widget || widget->mType != Kelvane::WT_PUSH_BUTTON || !widget->mEnabled)
            return -1;
        // A button that fires on finger down gives its own feedback.
        if (static_cast<const Kelvane::Widget_PushButton*>(widget)->mReactOnDown)
            return -1;
        if (event == Kelvane::FE_FINGER_DOWN)
            return BUTTON_DOWN_SOUND_GROUP;
        if (event == Kelvane::FE_FINGER_LEFT || event == Kelvane::FE_FINGER_UP)
            return BUTTON_UP_SOUND_GROUP;
        return -1;
    }

    void RWScreen::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        const int group = buttonSoundGroup(widget, event);
        if (group >= 0)
            Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
    }

    void RWScreen::_enterOnLoadingThread(Kelvane::PropertyList& properties)
    {
        // Set up before the branch, so both ways of entering have it.
        Kelvane::ScreenManager::initLoadingOverlay(ST_LOADING_OVERLAY);
        if (PondleGame* game = PondleGame::getInstance())
            game->launchLoadingThreadForGameScreen(this, properties);
        else
        {
            // Properties are loaded before enter so that enter can use them.
            loadPropertyList(properties);
            enter();
        }
    }

    void RWScreen::_startScreenPass()
    {
        loadScreenProjection();
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
    }

    void RWScreen::loadScreenProjection()
    {
        const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        // Bottom and top are swapped, so y grows downwards and one unit is one pixel. With near
        // 0.1 and far 1, visible depths run from -0.1 to -1, which is why widgets at -0.11 are not
        // clipped.
        gl.Orthof(0.0f, size.x, size.y, 0.0f, 0.1f, 1.0f);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        gl.Translatef(0.0f, 0.0f, kWidgetDepth);
    }

    void RWScreen::_drawWidgets()
    {
        _startScreenPass();
        mWidgetManager->drawAll(mSpriteBatch);
        // Nothing queued is sure to reach the screen before this.
        mSpriteBatch.flush();
    }
}
