#pragma once

#include <vector>

#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Graphics/Particles/Particle.h>

namespace Pondle
{
    class WindGenerator;

    /// One gust of wind: an engine particle that flies straight, steers round what it sees ahead, flocks with
    /// its neighbours and curls up as it dies, remembering its recent path for the ribbon that draws it. The
    /// base's mUserFlag is its visible flag, mOmega its spin.
    class WindParticle : public Kelvane::Particle
    {
    public:
        /// One trail entry: where the particle and its swayed head were at a frame.
        struct PrevPosition
        {
            Kelvane::Vector2 position;
            Kelvane::Vector2 head;
        };

        static constexpr int MAX_NUM_OLD_POSITIONS = 80; ///< trail entries
        static constexpr int RIBBON_POINT_COUNT = 25;    ///< points of a drawn ribbon

        WindParticle();
        ~WindParticle() override;

        /// Resizes the trail to n entries; entries from the old last one on repeat the old last entry.
        void setNumOldFramePositions(int n);

        int mNumOldPositions = MAX_NUM_OLD_POSITIONS;
        std::vector<PrevPosition> mOldPositions; ///< entry 0 the newest
        float mCurlRate = 0.0f;                  ///< radians a frame by which the flight turns
        Kelvane::Vector2 mHead;                  ///< the swayed point the ribbon starts from
        int mCurlSide = 1;                       ///< 0 clockwise, 1 no curl, 2 counter-clockwise
        bool mTurned = false;                    ///< steered this step
        bool mStartCurl = false;
        bool mCurling = false;
        bool mDying = false;
        bool mBreezeFaded = false;
        bool mSlowCurl = false;
        float mDistance = 0.0f;                  ///< approximate distance flown, world units
        float mMaxDistance = 80.0f;
        float mRibbonLength = 0.0f;
        float mTurnRestraint = 5.0f;             ///< weight of the flight direction against a surface normal
        float mAlpha = 0.0f;                     ///< ribbon opacity
        float mSwayFrequency = 1.0f;
        float mSwayAmplitude = 1.0f;
        float mSwayPhase = 0.0f;
        int mOwnerSlot = -1;                     ///< free for the owning vacuum
        WindGenerator* mOwner = nullptr;         ///< the vacuum that emitted it, not owned
    };
}
