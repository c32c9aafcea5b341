#pragma once

#include <string>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/AABB.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Vector2.h>
#include <Kelvane/GUI/WidgetManager.h>

namespace Kelvane
{
    class Curve;
    class SpriteBatch;
    class Widget;
    class Widget_Label;
}

namespace Pondle
{
    /// A pop-up banner over whatever screen runs: its own widget layout with a text label, an entrance and an exit
    /// played along curves, and a four-state machine (entering, shown, leaving, idle) driven by a clock that
    /// advances by speed × dt. The notification overlay owns one per kind, starts, updates and draws it. Main
    /// thread only.
    class Notification : public Kelvane::WidgetManagerEventHandler
    {
    public:
        /// The states update() reports; a new banner is idle.
        enum State : int
        {
            NS_ENTERING = 0,
            NS_LEAVING = 1,
            NS_SHOWN = 2,
            NS_IDLE = 3
        };

        /// How the banner moves, turns, scales and fades along its curves; a curve takes part only when set.
        struct NotificationTransitionBehavior
        {
            Kelvane::SharedPtr<Kelvane::Curve> xPositionCurve; ///< offset in box widths
            Kelvane::SharedPtr<Kelvane::Curve> yPositionCurve; ///< offset in box heights
            Kelvane::SharedPtr<Kelvane::Curve> angleCurve;     ///< root angle, radians
            Kelvane::SharedPtr<Kelvane::Curve> xScaleCurve;    ///< factor on the base X scale
            Kelvane::SharedPtr<Kelvane::Curve> yScaleCurve;    ///< factor on the base Y scale
            Kelvane::SharedPtr<Kelvane::Curve> colorCurve;     ///< factor on the base colours
            Kelvane::Vector2 startPosition;                    ///< pixels
            Kelvane::Vector2 baseScale;
            Kelvane::Color backgroundColor;
            Kelvane::Color textColor;
            float length = 0.0f; ///< clock units; filled by calcTransitionLength

            /// length = the latest last-key position among the set curves, never below 0.
            void calcTransitionLength();
        };

        /// An idle banner with no layout, sized to the current screen.
        Notification();
        ~Notification() override;
        Notification(const Notification&) = delete;
        Notification& operator=(const Notification&) = delete;

        /// The widget manager, then the state step; returns the state after it.
        virtual int update(float dt);
        /// Every widget of the banner through `batch` (already started by the caller).
        virtual void draw(Kelvane::SpriteBatch& batch);
        /// Fits `text` into the label and starts the entrance; nothing without a text label. `duration` is in
        /// clock units, negative to stay until told to leave.
        virtual void goNotify(const std::string& text, float duration);
        /// The same, then the start position (pixels) becomes `position`.
        virtual void goNotify(const std::string& text, float duration, Kelvane::Vector2 position);
        /// Entering → shown → leaving → idle; idle stays.
        virtual void goToNextState();
        /// Reloads the fonts of every widget.
        virtual void reloadFonts();
        /// Destroys the widgets and builds the same layout again (nothing before buildUI).
        virtual void reloadWidgets();
        /// Touches go to the banner's widget manager unchanged.
        virtual void touchDown(int id, Kelvane::Vector2 position);
        virtual void touchMoved(int id, Kelvane::Vector2 position, Kelvane::Vector2 previous);
        virtual void touchUp(int id, Kelvane::Vector2 position);
        /// Called once a layout has loaded; subclasses read their widgets here.
        virtual void widgetsLoaded() {}

        /// Loads `layoutFile` into the banner's widget manager; a layout of exactly one widget makes it the label.
        void buildUI(const std::string& layoutFile);
        /// The joint box of the banner's top-level widgets, pixels.
        Kelvane::AABB getBoundingArea();

        int getState() const { return mState; }
        float getClock() const { return mClock; }
        float getDuration() const { return mDuration; }
        Kelvane::WidgetManager* getWidgetManager() const { return mWidgetManager; }

        /// The label the text goes to; null until a layout gives one (not owned).
        Kelvane::Widget_Label* mTextLabel = nullptr;
        NotificationTransitionBehavior mInBehavior;
        NotificationTransitionBehavior mOutBehavior;
        float mSpeed = 1.0f;
        /// What the scale curves act on while mUseScaleTarget is set (not owned).
        Kelvane::Widget* mScaleTarget = nullptr;
        bool mUseScaleTarget = false;

        /// `base` with every channel times `factor`, truncated toward zero and kept within 0..255.
        static Kelvane::Color scaledColor(const Kelvane::Color& base, float factor);

    protected:
        /// Plays `behaviour` at the current clock; `direction` is +1 or -1.
        void _applyTransitionBehavior(const NotificationTransitionBehavior& behaviour, float direction);
        /// Completion of buildUI's load (a pointer to the load result).
        void _finishedLoadingWidgets(void* result);
        /// Moves the root of the layout to `position` (pixels).
        void _moveRoot(const Kelvane::Vector2& position);
        /// Stores the duration, copies the start values of the in behaviour and moves the root there.
        void _takeStartValues(float duration);

        Kelvane::WidgetManager* mWidgetManager;
        Kelvane::Vector2 mBaseScale;
        Kelvane::Vector2 mStartPos;
        Kelvane::Color mBaseBackgroundColor;
        Kelvane::Color mBaseTextColor;
        float mClock = 0.0f;
        float mDuration = 0.0f;
        int mState = NS_IDLE;
        std::string mLayoutFile;
    };
}
