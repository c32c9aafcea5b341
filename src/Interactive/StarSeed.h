#pragma once

#include <set>
#include <string>
#include <vector>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Interactive/InteractiveObject.h>

namespace Kelvane
{
    class Curve;
    class Texture;
}

namespace Pondle
{
    class StarSeed;

    /// Handed to a star seed's state-change callback; lives for the call only.
    struct StarSeedStateChangeParameters
    {
        StarSeed* seed;      ///< not owned
        int event;           ///< 0 absorbed, 3 teleport, 4 full, 5 dead; otherwise the state at a teleport step
        float x, y;          ///< the seed's world position
        bool stateReport;    ///< true for absorption, full and death; false for teleport reports
        float radius;        ///< 0, or the cut radius of a teleport report (world units)
        float blastPower;
        bool cutsRock;
        float x2, y2;        ///< the same position, or for a move report the position before the step
        int allowedFluid;
        int gnomeType;
    };

    /// Handed to a star seed's goal callback; lives for the call only.
    struct StarSeedGoalParameters
    {
        StarSeed* seed;  ///< not owned
        bool succeeded;
        bool failed;
    };

    /// The level object that earns a star: it soaks up its allowed fluid one particle per absorb period until it
    /// holds NumParticlesToHatch and reports itself full; any fluid but its allowed and ignored ones kills it.
    /// Its two face sprites react to fluid nearby on an action timeline; the fill rises in a second texture drawn
    /// straight to GL. Screens also build seeds as characters and drive their moods.
    /// Sprites (of the description, foreground list): those below the fill index are its background, then the
    /// fill and overlay (2 and 3, or 4 and 5 for "sludge"), 4 and 5 the faces B and A.
    class StarSeed : public InteractiveObject
    {
    public:
        enum State
        {
            SS_Collecting = 0,
            SS_Asleep = 1,     ///< not drawn and absorbs nothing: a seed that cannot be used
            SS_Digesting = 2,  ///< a mega or baby seed between two absorptions
            SS_Full = 4,
            SS_Dead = 5
        };

        enum StarType
        {
            STT_Ordinary = 0,
            STT_Mega = 1,
            STT_Baby = 2,
            STT_Teleport = 3
        };

        enum GnomeType
        {
            GT_Water = 0,
            GT_Steam = 1,
            GT_Tarbo = 2
        };

        /// One place of a teleport seed's cycle.
        struct TeleportWaypoint
        {
            Kelvane::Vector2 position;  ///< world units
            float waitTime;             ///< seconds
            float moveTime;             ///< seconds; 0 or less jumps
            int moveEase;               ///< MoveEase
            bool cutsRock;
        };

        /// A collecting seed at `position`, `angle` radians, `scale`; draws three random numbers (bob phase, spin).
        StarSeed(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale);
        ~StarSeed() override;

        /// The base keys, then the seed's own (fluids, kind, count, fill, teleport, sponge).
        void setProperties(const Kelvane::PropertyList& properties) override;
        /// Timers, timeline, moods, the state step, spin, sponge release and the look.
        void update(float dt) override;
        /// The background sprites and vortex into `batch`; on DL_Front also the fill, overlay and faces straight
        /// to GL (the batch is flushed first and restarted).
        void draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;

        /// A particle inside shape 1 (outer radius): the look reaction.
        void particleHasCollidedWithOuterRadius(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex);
        /// A particle inside shape 0: absorption, death or nothing; `consumed` true has the world delete it.
        void particleHasCollided(FluidParticle& particle, bool& consumed);
        using InteractiveObject::particleHasCollided;

        /// The world's touch handling follows a finger near the seed; no other effect.
        void trackPlayerFinger(const Kelvane::Vector2& position);
        void untrackPlayerFinger();

        /// The level was won while the seed still collected: mood 7 for good.
        void wasAbandoned();
        /// Both faces play the collecting animation; the mood stays.
        void makeHappy();
        /// The faces turn afraid (mood 5).
        void makeAfraid();
        /// The faces turn sad and idle (mood 4).
        void makeSad();
        /// Tints every sprite of the foreground list with `color`.
        void setColor(const Kelvane::Color& color);

        /// The waypoint before the current one (the last when the current is the first).
        Kelvane::Vector2 getPreviousTeleportPos() const;

        /// "mega" 1, "baby" 2, "teleport" 3, anything else 0 (case-blind).
        static int strToStarType(const std::string& text);
        /// "vudad" 0, "steam" 1, "tarbo" 2, anything else 0 (case-blind).
        static int strToGnomeType(const std::string& text);

        /// The callback (may be empty) that receives StarSeedStateChangeParameters.
        void setStateChangeCallback(Kelvane::SharedPtr<Kelvane::Callback> callback) { mStateChangeCallback = callback; }
        /// The callback (may be empty) that receives StarSeedGoalParameters.
        void setGoalCallback(Kelvane::SharedPtr<Kelvane::Callback> callback) { mGoalCallback = callback; }

        int mState;
        int mStarType;
        int mGnomeType;
        float mCutRadius;
        int mNumParticlesToHatch;
        int mNumAbsorbed;
        Kelvane::SharedPtr<Kelvane::Callback> mStateChangeCallback;
        Kelvane::SharedPtr<Kelvane::Callback> mGoalCallback;
        float mAbsorbTimer;
        Kelvane::SharedPtr<Kelvane::Curve> mBobCurve;
        Kelvane::SharedPtr<Kelvane::Curve> mScaleCurve;
        float mSpin;
        Kelvane::Color mColor;
        float mBobPhase;
        Kelvane::Vector2 mFillBaseScale;
        PondleConstants::FluidType mAllowedFluid;
        PondleConstants::FluidType mIgnoredFluid;
        float mBlastPower;
        float mBlastRadius;
        bool mVisible;
        Kelvane::SharedPtr<Kelvane::Texture> mFillTexture;
        int mFillDirection;
        /// One vertex of the fill strip: position, frame texture coordinates, fill texture coordinates, colour.
        struct FillVertex
        {
            float x, y;
            float u, v;
            float fillU, fillV;
            unsigned char r, g, b, a;
        };
        FillVertex mFillQuad[6];
        float mFillScroll;
        float mFillOffset;
        Kelvane::Vector2 mFillBasePosition;
        int mTeleportID;
        std::vector<TeleportWaypoint> mWaypoints;
        float mTeleportWaitTime;
        float mTeleportTimer;
        int mWaypointIndex;
        float mLastCutRadius;
        int mVortexSpriteIndex;
        Kelvane::Vector2 mVortexBaseScale;
        float mTeleportMoveTime;
        int mTeleportMoveEase;
        Kelvane::Vector2 mLastPosition;
        bool mCutsRock;
        bool mMoveReported;
        bool mIsSponge;
        int mSpongeCount;
        bool mSpongeClean;
        int mTemperatureMode;
        int mFillSpriteIndex;
        int mOverlaySpriteIndex;
        bool mTrackingFinger;
        Kelvane::Vector2 mFingerPosition;
        Kelvane::ActionTimeline mTimeline;
        std::set<FluidParticle*> mNearbyParticles;
        Kelvane::Vector2 mLookTarget;
        bool mCollecting;
        bool mReactionArmed;
        Kelvane::Sprite* mFaceSpriteA;
        Kelvane::Sprite* mFaceSpriteB;
        Kelvane::Vector2 mFaceBasePositionA;
        Kelvane::Vector2 mFaceBasePositionB;
        bool mLooking;
        int mMood;
        bool mDecorative;
        float mBobPhaseOffset;

        /// Timeline tracks.
        static constexpr int TRACK_FACE_A = 0;
        static constexpr int TRACK_FACE_B = 1;
        static constexpr int TRACK_REARM = 2;

    protected:
        void _initFinished() override;
        /// The bob curve arrived: it cycles.
        void _curveLoadCallback(void* params);

    private:
        // ---- collecting (StarSeed.cpp) ----
        float _absorbPeriod() const;
        bool _passesTemperature(const FluidParticle& particle) const;
        bool _spongeCoolDown(FluidParticle& particle, bool& consumed);
        void _absorb(FluidParticle& particle, bool& consumed);
        void _die();
        void _becomeFull();
        void _closeShapes();
        void _afterAbsorption();
        void _stepSponge();
        void _stepAwakening();
        void _report(int event, bool stateReport, float radius, bool cutsRock, const Kelvane::Vector2& second);
        void _reportState(int event);
        void _reportGoal(bool succeeded, bool failed);
        void _readTeleportWaypoints(const ObjectProperties& keys);
        bool _descriptionUsable() const;

        // ---- teleport (StarSeedTeleport.cpp) ----
        void _stepTeleport(float dt);
        const TeleportWaypoint& _nextWaypoint() const;

        // ---- presentation (StarSeedPresentation.cpp) ----
        Kelvane::Sprite* _sprite(int index) const;
        void _stepMood();
        void _forgetDistantParticles();
        void _stepFade();
        void _stepPlacement();
        void _stepSpin();
        void _stepLook();
        void _startCollectingReaction();
        void _acidNearbyActions();
        void _waterNearbyActions();
        void _noLongerNearbyActions();
        void _dispatchPassingMood();
        void _clearFaceTracks();
        void _playAndWait(int track, const char* animation);
        void _drawVortex(Kelvane::SpriteBatch* batch);
        void _drawFill();
        void _buildQuad(Kelvane::Sprite* sprite, bool withFill);
        void _drawQuad(unsigned frameTexture, bool withFill);
    };
}
