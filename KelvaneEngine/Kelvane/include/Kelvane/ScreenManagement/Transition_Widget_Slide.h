#pragma once

#include <map>

#include <Kelvane/Core/AABB.h>
#include <Kelvane/ScreenManagement/Transition.h>

namespace Kelvane
{
    class Widget;

    /// Transition id 5: moves the widgets themselves. In the first half the widgets of the top screens slide off
    /// in a wave: a box as large as the area they cover sweeps across the screen and starts each widget when it
    /// reaches it. In the second half the widgets of the new top screens are placed off the other side and slide
    /// back in the same way. The common timeline, with a quarter of the duration for each sweep.
    class Transition_Widget_Slide : public Transition
    {
    public:
        /// Forgets the collected widgets without touching them.
        ~Transition_Widget_Slide() override;

        /// Timing reset, default directions (leaving downward, arriving from above), nothing collected.
        void setup(float duration) override;
        /// The base keys, "highestWidgetIndex", "numScreensInStack", "slideDirection" (Vector2 v: leaving
        /// towards v, arriving from -v), "slideDirectionIn", "slideDirectionOut", "slideStagger",
        /// "widgetSlideIn", "widgetSlideOut"; then, when sliding in, collects the leaving widgets.
        void setup(float duration, const PropertyList& properties) override;
        unsigned int update(float dt) override;
        /// Only the caption (blending one, one-minus-source-alpha): the widgets are drawn by their screens.
        void draw() override;

        /// Collects the widgets of the top screens that take part and places the sweep for the current half.
        void _populateWidgetManagerMap();

        bool mIntro = true;        ///< first half running
        bool mOutroReady = false;  ///< the second half's widgets are collected
        Vector2 mStartPos;         ///< sweep centre off one side
        Vector2 mRestPos;          ///< at rest
        Vector2 mEndPos;           ///< off the other side
        Vector2 mDirectionIn = Vector2(0.0f, 1.0f);   ///< where leaving widgets go, in swept-area sizes
        Vector2 mDirectionOut = Vector2(0.0f, -1.0f); ///< where arriving widgets come from
        Vector2 mCurrent;          ///< sweep centre of the current frame
        AABB mSweepBox;
        int mHighestWidgetIndex = -1; ///< collect ids up to at least this
        int mNumScreensInStack = -1;  ///< screens below the top that take part
        bool mStagger = true;         ///< each widget's own slide lasts a quarter of the duration (else a half)
        std::map<Widget*, float> mWidgetTimes; ///< -1 while waiting, else the remaining time of its slide

    private:
        /// The box of every collected widget joined with the screen: start, rest and end positions, the sweep.
        void _setPositionsByDirection(AABB box);
        /// Moves the sweep's centre to `centre`, starts the widgets it reaches and advances every moving one.
        void _moveSweepTo(const Vector2& centre, float dt);
        /// Starts every waiting widget whose position lies inside the sweep.
        void _findWidgetsInAABB();
        /// Moves every started widget along its own eased path by `dt` seconds.
        void _updateWidgetManagers(float dt);
        /// Collects the arriving widgets once and places them off screen, ready to slide in.
        void _prepareOutro();
        /// Length of one widget's own slide, seconds.
        float _widgetSlideLength() const;
        /// A widget's point on its path with `remaining` seconds of its slide left.
        Vector2 _pathPoint(float remaining) const;
    };
}
