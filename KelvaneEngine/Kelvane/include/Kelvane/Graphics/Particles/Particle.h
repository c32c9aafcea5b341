#pragma once

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// The particle record the Verlet step moves. Screens, level objects and the fluid simulation fill these
    /// fields directly (the fluid's own record derives from it), so their order and meaning are fixed.
    struct BaseParticle
    {
        virtual ~BaseParticle();

        Vector2 mPosition;              ///< current position
        Vector2 mPreviousPosition;      ///< position before the last step
        Vector2 mVelocity;              ///< (position - previous position) / dt of the last step; output only
        Vector2 mAcceleration;          ///< accumulated force for the next step; cleared by every step
        Vector2 mSize = Vector2(1, 1);  ///< quad size (an emitter particle's apex size)
        float mMass = 0.0f;
        float mInverseMass = 0.0f;      ///< multiplies the acceleration in the step; 0 for a massless particle
        float mLifetime = -1.0f;        ///< seconds left; counts down only while above 0; -1 is endless
        bool mAlive = false;
        bool mGravity = false;          ///< the emitter adds its gravity to this particle
        bool mUserFlag = true;          ///< set at spawn, never read by the engine; free for a set's owner
    };

    /// An emitter particle: a BaseParticle that also grows, turns and fades over its life.
    struct Particle : public BaseParticle
    {
        ~Particle() override;

        Vector2 mDrawOffset;            ///< rotated by the angle and added to the position when drawn
        Vector2 mStartSize;             ///< size at birth
        Vector2 mGrowToSize;            ///< size at death
        float mAngle = 0.0f;            ///< degrees
        float mAlphaFactor = 1.0f;      ///< colour multiplier
        float mTotalLifetime = -1.0f;   ///< lifetime at birth, seconds
        float mOmega = 0.0f;            ///< degrees per step
        float mFadeOutTime = 0.1f;      ///< seconds
        float mFadeInTime = 0.0f;       ///< seconds
        int mTextureIndex = 0;          ///< index into the texture list given to ParticleSet::drawParticles
        float mApexStart = 0.0f;        ///< seconds of age: end of the growth from start size to size
        float mApexEnd = 0.0f;          ///< seconds of age: start of the growth from size to grow-to size
        bool mEaseIntoApex = false;     ///< sine easing of the first growth
        bool mEaseOutOfApex = false;    ///< one-minus-cosine easing of the last growth
    };
}
