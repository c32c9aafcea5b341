/*
 * Shows step-by-step hints over the paused game and, in edit mode, lets their points be moved,
 * added and removed. The layout and the hint data load separately and report back through
 * callbacks; buttons live in mWidgetManager, the steps' number labels in mLabelManager. VisualHint
 * holds the steps, the selection and the camera, while this screen turns taps and drags into calls
 * on it. Closing the hints leaves the screen on the stack but inactive, reEnter wakes it again,
 * and removeScreen takes it off.
 */
#include <Pondle/Screens/Screen_VisualHints.h>

#include <cmath>

#include <GLES/gl.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Canvas.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/HintGamePause.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/VisualHint.h>

namespace Pondle
{
    using Kelvane::Vector2;

    namespace
    {
        const Kelvane::Color BACKDROP_COLOUR(35, 22, 79, 255);
        const float BACKDROP_TRANSPARENCY = 0.5f;
        /// Buttons in edit mode are this much of their layout size.
        const float EDITOR_BUTTON_SCALE = 0.8f;
        const float WIDGET_DEPTH = -0.11f;

        // Closing the hints sends true while this screen stays on the stack; removeScreen sends
        // false.
        void sendShowTopMenuBar(bool persist)
        {
            Kelvane::Message message(Kelvane::MC_Game, MID_ShowTopMenuBar);
            message.mProperties.setValueForKey("persist", Kelvane::Property(persist));
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
        }
    }

    // mActive turns false when the player closes the hints, mShowing when the screen is being
    // removed; drawing needs both. mHint stays null until loadPropertyList supplies it.
    Screen_VisualHints::Screen_VisualHints()
        : RWScreen(ST_VISUAL_HINTS), Kelvane::MessageReceiver(Kelvane::MC_Game), mActive(true), mShowing(true),
          mHint(nullptr), mLabelManager(new Kelvane::WidgetManager(this, Kelvane::ScreenCoord::sScreenSize)),
          mDragAnchor(0.0f, 0.0f), mDragOffset(0.0f, 0.0f), mAddPointMode(false)
    {
        // The pinch in _handleCanvasEvent needs a second finger.
        mWidgetManager->mAllowMultipleFingers = true;
    }

    Screen_VisualHints::~Screen_VisualHints()
    {
        // The labels sit in mLabelManager, so the hint lets go of them before the manager is
        // cleared and deleted. The hint itself is not deleted here: this screen only borrows it.
        if (mHint)
            mHint->destroyHintLabels();
        mHint = nullptr;
        mLabelManager->clearAndDestroyAllWidgets();
        delete mLabelManager;
    }

    // Takes a bare pointer to a hint that must outlive this screen, as the destructor still calls
    // it. It has to run before enter, which otherwise requests no hint data.
    void Screen_VisualHints::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        if (properties.keyExists("Hints"))
            mHint = static_cast<VisualHint*>(properties["Hints"].asPointer());
    }

    void Screen_VisualHints::enter()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT_PATH, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_VisualHints::_finishedLoadingWidgets));
        _pauseGame(true);
        if (mHint)
            mHint->checkHintFileExists(true,
                                       Kelvane::CreateMemberCallbackPtr(*this, &Screen_VisualHints::_onHintsLoaded));
    }

    void Screen_VisualHints::_onHintsLoaded(void*)
    {
        // Builds the labels before moving to a step, the same order as in reEnter. mHint needs no
        // check, because enter passes this callback only when there is a hint.
        mHint->createHintLabels(mLabelManager, mWidgetManager, W_NUMBER_TEMPLATE, FIRST_LABEL_ID);
        mHint->setNextStep(false);
    }

    void Screen_VisualHints::_finishedLoadingWidgets(void* result)
    {
        // The callback hands over a pointer to an int result. On a failed load the buttons and
        // backdrop are left untouched.
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
        {
            Kelvane::Logger::printf("VisualHint", Kelvane::Logger::ERROR, "the hint layout '%s' did not load\n",
                                    LAYOUT_PATH);
            return;
        }
        _showStepButtons();
        if (auto* backdrop = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_BACKDROP)))
        {
            backdrop->mBGColor = BACKDROP_COLOUR;
            backdrop->mTransparency = BACKDROP_TRANSPARENCY;
        }
        // Makes room for the editor's tools: a 100 by 50 button becomes 80 by 40. This belongs to
        // loading and not to reEnter, where a repeat would compound to 0.64 of the layout size.
        if (mHint && mHint->isEditMode())
            for (int id : {int(W_PREVIOUS), int(W_NEXT), int(W_CLOSE), int(W_EDITOR_SELECT), int(W_EDITOR_ADD_POINT),
                           int(W_EDITOR_REMOVE_POINT), int(W_EDITOR_REDUCE), int(W_EDITOR_SAVE)})
                if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                    widget->setBaseSize(widget->mBaseSize * EDITOR_BUTTON_SCALE);
    }

    // Sets the starting state after loading and after reEnter: step buttons on, point tools off
    // until they are called for, and the save button only in edit mode.
    void Screen_VisualHints::_showStepButtons()
    {
        _showButtons(true);
        _showEditorButtons(false, false, false, false);
        _show(W_EDITOR_SAVE, mHint && mHint->isEditMode());
    }

    void Screen_VisualHints::_pauseGame(bool paused) { pauseGameUnderHints(paused, false); }

    void Screen_VisualHints::regainedTop()
    {
        // After the hints are closed this screen is still on the stack, and pausing again would
        // stop the game the player has gone back to.
        if (mActive)
            _pauseGame(true);
    }

    void Screen_VisualHints::update(float dt, bool)
    {
        // Not tied to mActive, so the hint and both widget managers keep advancing while the hints
        // are closed.
        if (mHint)
        {
            mHint->update();
            mHint->animate(dt);
        }
        mWidgetManager->update(dt);
        mLabelManager->update(dt);
    }

    void Screen_VisualHints::draw(int layer)
    {
        if (mShowing && mActive)
            drawHints(layer);
    }

    void Screen_VisualHints::drawHints(int pass)
    {
        if (!mHint)
            return;
        if (pass == 1)
        {
            _drawWidgets(mWidgetManager, 1, WIDGET_DEPTH, 0.1f, 1.0f);
            mHint->render(1, mSpriteBatch);
            // Comes after the hint's own rendering, since the labels are depth-tested against the
            // markers drawn there.
            _drawLayerWidgets();
        }
        else if (pass == 0)
        {
            // The strokes and labels of this frame are tested against a fresh depth buffer (cleared to 1.0).
            mHint->render(0, mSpriteBatch);
            Kelvane::gl().Clear(GL_DEPTH_BUFFER_BIT);
            _drawWidgets(mWidgetManager, 0, WIDGET_DEPTH, 0.1f, 1.0f);
        }
    }

    // Draws one layer at depth z with y growing downwards. The planes bound which z is visible:
    // with 0.1 and 1.0, WIDGET_DEPTH of -0.11 lies just past the near plane, at (0.11 - 0.1) /
    // 0.9, about 0.011 of the depth range. The matrices are replaced without being saved, so later
    // drawing must load its own.
    void Screen_VisualHints::_drawWidgets(Kelvane::WidgetManager* manager, int layer, float z, float nearPlane,
                                          float farPlane)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        gl.MatrixMode(GL_PROJECTION);
        gl.LoadIdentity();
        gl.Orthof(0.0f, screen.x, screen.y, 0.0f, nearPlane, farPlane);
        gl.MatrixMode(GL_MODELVIEW);
        gl.LoadIdentity();
        gl.Translatef(0.0f, 0.0f, z);
        manager->drawLayerRange(mSpriteBatch, layer, layer);
        // Flushed before returning, so the sprites are drawn with these matrices and not with
        // those of the next step's call.
        mSpriteBatch.flush();
    }

    void Screen_VisualHints::_drawLayerWidgets()
    {
        VisualHint::RenderState saved;
        // The depth and alpha settings below are for the labels alone; the matching restore at the
        // end puts back what was saved here.
        mHint->_saveRenderState(true, true, &saved);
        const Kelvane::GLDispatch& gl = Kelvane::gl();
        gl.Enable(GL_DEPTH_TEST);
        // A label's number lies at its marker's depth: it must pass where the marker was drawn.
        gl.DepthFunc(GL_LEQUAL);
        gl.DepthMask(GL_TRUE);
        // Pixels with an alpha of 0.1 or less are dropped and write no depth, so the clear area
        // around a digit does not hide labels drawn later.
        gl.Enable(GL_ALPHA_TEST);
        gl.AlphaFunc(GL_GREATER, 0.1f);
        // Each label's layer is its step: one pass per step draws that step's labels at that step's depth.
        const std::vector<int> order = mHint->getRenderOrder();
        // Labels go first and shadows second, each at the depth getHintZDepth gives for its kind.
        // The depth test then keeps a shadow from covering a label that lies nearer.
        for (bool shadow : {false, true})
        {
            mHint->setShadowHints(shadow);
            // Walks the render order backwards: 0, 1, 2 is drawn as 2, 1, 0. The wide planes, -5
            // to 5, leave room for the depths of the different steps.
            for (auto step = order.rbegin(); step != order.rend(); ++step)
                _drawWidgets(mLabelManager, *step, mHint->getHintZDepth(*step, shadow), -5.0f, 5.0f);
        }
        // The loop ends with shadows switched on, so they are switched off for later rendering.
        mHint->setShadowHints(false);
        mHint->_restoreRenderState(&saved);
    }

    // Ignores input while the hints are closed or absent, so the methods called from here may use
    // mHint without checking it. Canvas events are passed on before the valBool test, which
    // applies to buttons.
    void Screen_VisualHints::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret,
                                         Kelvane::Widget* widget)
    {
        if (!mActive || !mHint)
            return;
        if (widgetId == W_CANVAS)
        {
            if (auto* canvas = dynamic_cast<Kelvane::Widget_Canvas*>(widget))
                _handleCanvasEvent(canvas, ret);
            return;
        }
        // A button reports its press with valBool set; a release after a press on finger down carries none.
        if (!ret.valBool)
            return;
        switch (widgetId)
        {
        case W_PREVIOUS:
            mHint->setPrevStep(true);
            break;
        case W_NEXT:
            mHint->setNextStep(true);
            break;
        case W_CLOSE:
            _onLeaveVisualHintsActive();
            break;
        case W_EDITOR_SELECT:
            mAddPointMode = false;
            _showEditorButtons(false, true, true, true);
            break;
        // Adding is a mode: each canvas tap adds a point until the select button, now the only
        // point tool showing, ends it.
        case W_EDITOR_ADD_POINT:
            mAddPointMode = true;
            _showEditorButtons(true, false, false, false);
            break;
        case W_EDITOR_REMOVE_POINT:
            mHint->editorRemoveCurSelectedPoint();
            _showEditorButtons(false, true, true, true);
            break;
        case W_EDITOR_REDUCE:
            mHint->editorReduceCurve();
            break;
        case W_EDITOR_SAVE:
            mHint->saveEditorData();
            break;
        default:
            break;
        }
    }

    void Screen_VisualHints::_handleCanvasEvent(Kelvane::Widget_Canvas* canvas,
                                                const Kelvane::Widget::WidgetActionRet& ret)
    {
        if (!mHint->isEditMode())
            return;
        switch (static_cast<int>(ret.valInt))
        {
        case Kelvane::Widget_Canvas::CE_DOWN:
            if (canvas->mFinger)
                if (const Vector2* selection = mHint->editorGetSelectedObjectPos())
                {
                    mDragAnchor = *selection;
                    // Keeps the gap between object and finger so that the object does not jump
                    // under the finger. With the object at (10, 4) and the finger at (9, 3) the
                    // gap is (1, 1); dragging the finger to (12, 5) puts the object at (13, 6).
                    mDragOffset = mDragAnchor - mHint->_screenToWorld(canvas->mFinger->position);
                }
            break;
        case Kelvane::Widget_Canvas::CE_DRAG:
            if (canvas->mFinger)
            {
                const Vector2 now = mHint->_screenToWorld(canvas->mFinger->position);
                const Vector2 before = mHint->_screenToWorld(canvas->mFinger->prevPosition);
                // With no step selected the drag pans the camera. A finger going from world x 5 to
                // 7 moves the camera by -2, which keeps the same spot under the finger.
                if (mHint->getSelectedStep() < 0)
                    mHint->_setCamPos(mHint->_getCamPos() + before - now);
                else
                    mHint->editorSetSelectedPos(now + mDragOffset);
            }
            break;
        case Kelvane::Widget_Canvas::CE_TAP:
        {
            const Vector2 at = mHint->_screenToWorld(Vector2(ret.valFloat, ret.valFloat2));
            if (mAddPointMode)
                mHint->editorAddPoint(at);
            else
            {
                mHint->editorSelectObject(at);
                // A step can be selected without one of its points; the point tools appear only
                // when both are.
                const bool point = mHint->getSelectedStep() >= 0 && mHint->getSelectedPoint() >= 0;
                _showEditorButtons(false, point, point, point);
            }
            break;
        }
        case Kelvane::Widget_Canvas::CE_PINCH:
            if (canvas->mFinger && canvas->mSecondFinger)
            {
                const Kelvane::FingerInfo& a = *canvas->mFinger;
                const Kelvane::FingerInfo& b = *canvas->mSecondFinger;
                const float before = Vector2::distance(a.prevPosition, b.prevPosition);
                const float now = Vector2::distance(a.position, b.position);
                const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
                const Vector2 size = mHint->_getCamSize();
                // Both the zoom and the aspect ratio below divide by the screen width.
                if (screen.x <= 0.0f)
                    break;
                // Spreading the fingers narrows the view and so zooms in: on a screen 1000 wide, a
                // view of 20 with fingers going from 300 to 400 apart becomes 20 + 20 * (-100) /
                // 1000 = 18. The height follows the screen's shape, so 1000 by 500 gives 9.
                const float width = size.x + size.x * (before - now) / screen.x;
                // Zooms around the fingers' midpoint: what lay under it before lies under it after.
                const Vector2 pan = mHint->_screenToWorld((a.prevPosition + b.prevPosition) / 2.0f) -
                                    mHint->_screenToWorld((a.position + b.position) / 2.0f);
                mHint->_setCamPos(mHint->_getCamPos() + pan);
                mHint->_setCamSize(Vector2(width, width * screen.y / screen.x));
            }
            break;
        default:
            break;
        }
    }

    // Closes the hints without popping the screen; reEnter undoes it. Clearing mActive stops
    // drawing and input, and the game is unpaused so that play can go on.
    void Screen_VisualHints::_onLeaveVisualHintsActive()
    {
        mActive = false;
        mHint->enableGameplayFade(true);
        mHint->editorDeselectAll();
        _pauseGame(false);
        for (int id : {int(W_PREVIOUS), int(W_NEXT), int(W_CLOSE), int(W_BACKDROP), int(W_EDITOR_SAVE)})
            _show(id, false);
        _showEditorButtons(false, false, false, false);
        mAddPointMode = false;
        sendShowTopMenuBar(true);
    }

    // Reopens the hints on the same screen object: pauses the game, rebuilds the labels, advances
    // the step and brings back the buttons and backdrop. The gameplay fade enabled on closing is
    // switched off again.
    void Screen_VisualHints::reEnter()
    {
        _pauseGame(true);
        mShowing = true;
        if (mHint)
        {
            mHint->createHintLabels(mLabelManager, mWidgetManager, W_NUMBER_TEMPLATE, FIRST_LABEL_ID);
            mHint->setNextStep(false);
        }
        _showStepButtons();
        _show(W_BACKDROP, true);
        mActive = true;
        if (mHint)
            mHint->enableGameplayFade(false);
    }

    // Unlike closing, this takes the screen off the stack. mShowing stops the drawing at once, and
    // the labels go now; the destructor asks for that again, so destroyHintLabels has to cope with
    // a second call.
    void Screen_VisualHints::removeScreen()
    {
        mShowing = false;
        if (mHint)
            mHint->destroyHintLabels();
        _pauseGame(false);
        sendShowTopMenuBar(false);
        Kelvane::ScreenManager::popScreen(true);
        Kelvane::ScreenManager::commitScreenChanges();
    }

    // A negative step means that no step is on show.
    bool Screen_VisualHints::showingHints() const { return mHint && mHint->getCurrentStep() >= 0; }

    void Screen_VisualHints::_showEditorButtons(bool select, bool addPoint, bool removePoint, bool reduce)
    {
        _show(W_EDITOR_SELECT, select);
        _show(W_EDITOR_ADD_POINT, addPoint);
        _show(W_EDITOR_REMOVE_POINT, removePoint);
        _show(W_EDITOR_REDUCE, reduce);
    }

    void Screen_VisualHints::_showButtons(bool visible)
    {
        for (int id : {int(W_PREVIOUS), int(W_NEXT), int(W_CLOSE)})
            _show(id, visible);
    }

    // An id without a widget is skipped, so calls made before the layout has loaded have no
    // effect.
    void Screen_VisualHints::_show(int id, bool visible)
    {
        if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
            widget->setVisible(visible);
    }
}
