#pragma once

#include <Kelvane/Core/Vector2.h>
#include <Pondle/Screens/Gameplay/VudadMeter.h>

namespace Kelvane
{
    class SpriteBatch;
}

namespace Pondle
{
    class Screen_ResultsPortal;

    /// The circular window over the level through which the results screen's scene is seen. While a level is
    /// played it floats small over the goal with the results character inside; at the end it swings to its
    /// payoff spot while the character reacts, and on a win it grows to fill the screen; the next level brings it
    /// back through an intro pose. Every pose and duration comes from the portal settings of the current pack.
    /// It has no timeline of its own: its transitions go onto the results screen's timeline, track 1 for the
    /// portal's motion and track 2 for the character. Owned by the results screen; main thread only.
    class FloatingPortal : public VudadMeter::Portal
    {
    public:
        /// How a level ended; picks the character's reaction.
        enum GameEndState
        {
            GES_SUCCESS = 0,
            GES_FAIL_NO_LIQUID = 1,
            GES_FAIL_WRONG_LIQUID = 2
        };

        static constexpr int TRACK_MOTION = 1;
        static constexpr int TRACK_CHARACTER = 2;
        static constexpr int DISC_SEGMENTS = 16;

        /// A hidden portal (off screen, radius 0) of `results` (not owned; it owns the portal).
        explicit FloatingPortal(Screen_ResultsPortal* results);
        FloatingPortal(const FloatingPortal&) = delete;
        FloatingPortal& operator=(const FloatingPortal&) = delete;

        /// Runs the water meter; dt in seconds.
        void update(float dt);
        /// Draws the disc with the results scene and the meter in a batch of its own.
        void draw(Kelvane::SpriteBatch& batch);

        /// The radius as a fraction of the screen width.
        float getScale() const override { return mScreenScale; }
        /// The centre as of the last draw, pixels.
        Kelvane::Vector2 getPosition() const override { return mPosition; }
        float getAnimationScale() const { return mAnimationScale; }
        /// The radius fraction of the payoff pose.
        float getPayoffScale() const;

        /// Where the portal floats during play and where it goes at the end (screen fractions), set as each level
        /// loads; nothing moves.
        void setPortalScreenPositions(Kelvane::Vector2 world, float worldScale, Kelvane::Vector2 payoff);
        /// Puts the portal over the level at once; only once per placement unless forced.
        void setPortalToWorld(bool force);
        /// The end of the level: the payoff transition, once a level (later ends are ignored).
        void gameEnded(GameEndState state);
        void transitionPortalToPayoff(GameEndState state);
        void transitionPortalToFullscreen();
        void transitionPortalToWorld();
        /// The next or replayed level has loaded; `properties` is a Kelvane::PropertyList* ("Replay").
        void transitionPortalToIntro(void* properties);
        /// A level of the week is won: its results replace the stack.
        void LOTWTransitionToResults(void* unused);
        /// Asks the gameplay screen for the results, which it hands to the results screen.
        void _onSendScoreSnapshotToResultsScreen(void* unused);

        /// One delivered drop (true) or the wrong fluid's burn (false).
        void addFluidToMeter(bool drop);
        void resetVudadMeter();

        /// Each coordinate: `margin` when at or below it, else at most 1 - `margin`.
        static Kelvane::Vector2 screenClampWorldPosition(Kelvane::Vector2 p, float margin);

        bool mWorldPlacementPending;
        /// The level has ended; cleared when the next level sets the portal's positions.
        bool mLevelEnded;
        float mScreenScale;
        float mUVScale;
        Kelvane::Vector2 mUVPos;
        Kelvane::Vector2 mWorldScreenPos;
        float mWorldScreenScale;
        float mAnimationScale;
        Kelvane::Vector2 mPosition;
        Kelvane::Vector2 mScreenPos;
        Kelvane::Vector2 mPayoffScreenPos;
        VudadMeter mVudadMeter;
        Screen_ResultsPortal* mResultsScreen;
    };
}
