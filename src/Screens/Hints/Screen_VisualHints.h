#pragma once

#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Screens/Common/RWScreen.h>

namespace Kelvane
{
    class Widget_Canvas;
}

namespace Pondle
{
    class VisualHint;

    /// The hint overlay (id 551): plays the visual hint of the running level over the paused game, one step at
    /// a time with previous and next buttons, draws the strokes and the numbered labels with depth and shadows,
    /// and closes back to play while the hint stays faintly visible (the gameplay screen draws it through
    /// drawHints while the overlay is inactive). In the level editor it also carries the stroke editor's buttons
    /// and canvas gestures. Main thread only.
    class Screen_VisualHints : public RWScreen, public Kelvane::MessageReceiver
    {
    public:
        // Widget ids of "SN_VisualHints.xml".
        enum WidgetIds
        {
            W_CANVAS = 0,
            W_BACKDROP = 10,
            W_PREVIOUS = 502,
            W_NEXT = 503,
            W_CLOSE = 511,
            W_NUMBER_TEMPLATE = 600, ///< the icon templates of the stroke types follow: 601 to 605
            W_EDITOR_SELECT = 700,
            W_EDITOR_ADD_POINT = 701,
            W_EDITOR_REMOVE_POINT = 702,
            W_EDITOR_REDUCE = 703,
            W_EDITOR_SAVE = 704
        };
        /// The first id of the hint labels made in the label manager (two per stroke).
        static constexpr int FIRST_LABEL_ID = 1000;
        static constexpr const char* LAYOUT_PATH = "/Pondle/Data/SN_VisualHints.xml";

        Screen_VisualHints();
        /// Destroys the hint labels; the hint itself belongs to whoever pushed the screen.
        ~Screen_VisualHints() override;

        /// "Hints": the VisualHint to show (a pointer, not owned).
        void loadPropertyList(const Kelvane::PropertyList& properties) override;
        /// Loads the layout, pauses the game and loads the hint (its first step shows).
        void enter() override;
        void exit() override {}
        /// Pauses the game again while active.
        void regainedTop() override;
        void update(float dt, bool isTop) override;
        void draw(int layer) override;
        /// While active the overlay takes the touches.
        bool consumesInput() override { return mActive; }
        void handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget* widget) override;

        /// Draws the hint for draw pass `pass` (0 or 1): the backdrop, strokes and labels.
        void drawHints(int pass);
        /// Active again after closing: pauses the game and shows the next step (or stays on the last).
        void reEnter();
        /// Closes the overlay for good: labels gone, game resumed, the screen popped.
        void removeScreen();
        void showHints(bool show) { mShowing = show; }
        /// Whether a step of the hint is shown.
        bool showingHints() const;
        bool isShowing() const { return mShowing; }
        bool isActive() const { return mActive; }
        void resetHints() {}

    protected:
        void _finishedLoadingWidgets(void* result);
        void _onHintsLoaded(void* unused);
        void _pauseGame(bool paused);
        /// One layer of `manager` in screen points, at eye depth `z`, with the given near and far planes.
        void _drawWidgets(Kelvane::WidgetManager* manager, int layer, float z, float nearPlane, float farPlane);
        /// The label layers of the steps in the hint's render order, at each step's depth, then their shadows.
        void _drawLayerWidgets();
        void _handleCanvasEvent(Kelvane::Widget_Canvas* canvas, const Kelvane::Widget::WidgetActionRet& ret);
        /// Back to play: the overlay goes inactive but stays stacked, the hint faded.
        void _onLeaveVisualHintsActive();
        void _showEditorButtons(bool select, bool addPoint, bool removePoint, bool reduce);
        void _showButtons(bool visible);
        void _show(int id, bool visible);
        void _showStepButtons();

        bool mActive;
        bool mShowing;
        VisualHint* mHint;
        Kelvane::WidgetManager* mLabelManager;
        Kelvane::Vector2 mDragAnchor;
        Kelvane::Vector2 mDragOffset;
        bool mAddPointMode;
    };
}
