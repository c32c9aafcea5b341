// How a star seed looks: its faces react to fluid nearby through the timeline, it looks at an arriving drop,
// bobs and spins, fades when full or dead, and draws its rising fill with a second texture straight to GL.

#include <Pondle/Interactive/StarSeed.h>

#include <algorithm>
#include <cmath>

#include <GLES/gl.h>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Interactive/ObjectMath.h>
#include <Pondle/Interactive/ObjectSpriteActions.h>
#include <Pondle/Interactive/ObjectWorld.h>

using Kelvane::GraphicsGL;
using Kelvane::Sprite;
using Kelvane::Vector2;
using Kelvane::gl;

namespace Pondle
{
    namespace
    {
        // Shared by the pauses between face animations and by the rearming of the look, so a new
        // value shifts both.
        const float REACTION_DELAY = 2.0f;
        const float REARM_PAUSE = 0.5f;
        const float LOOK_STEP = 0.45f;
        // Tied to the factor 4 in _stepFade: 4 * 0.25 = 1, so the fade reaches its end exactly at
        // this time. Change the two together.
        const float FADE_TIME = 0.25f;
        const float BOB_HEIGHT = 2.0f;
        const float VORTEX_TIME = 2.5f;
        const float VORTEX_TURNS = -12.566371f;
        const int FILL_LAYER = 2;

        // Arriving and leaving moods (1, 3, 6) are passing ones that _dispatchPassingMood turns
        // into the settled moods 2, 4 and 5. At 7 _stepMood returns early, so fluid nearby no
        // longer changes the faces.
        enum Mood
        {
            MOOD_WATER_ARRIVING = 1,
            MOOD_WATER_NEAR = 2,
            MOOD_WATER_LEAVING = 3,
            MOOD_IDLE = 4,
            MOOD_AFRAID = 5,
            MOOD_ACID_ARRIVING = 6,
            MOOD_ABANDONED = 7
        };

        // Dry clouds count neither as company for the moods nor as something to look at. With no
        // current world the water cannot be looked up, and a cloud is then taken as dry.
        bool isDryCloud(FluidParticle& particle, ObjectWorld* world)
        {
            return particle.mFluidType == PondleConstants::FT_Cloud && (!world || !world->cloudHoldsWater(particle));
        }

        /// 255 for f <= 0, 0 for f >= 1, 255 + trunc(-255 f) between.
        int fadeAlpha(float f)
        {
            if (f <= 0.0f)
                return 255;
            if (f >= 1.0f)
                return 0;
            return 255 + static_cast<int>(-255.0f * f);
        }
    }

    // Gives null for an index outside the foreground list, so callers can pass the index of an
    // optional sprite and test the result.
    Sprite* StarSeed::_sprite(int index) const
    {
        if (index < 0 || index >= static_cast<int>(mForegroundSprites.size()))
            return nullptr;
        return mForegroundSprites[static_cast<size_t>(index)].sprite;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Moods

    void StarSeed::_clearFaceTracks()
    {
        // Only the face tracks are emptied. TRACK_REARM keeps running, so a mood change does not
        // cancel the pending rearming of the look.
        mTimeline.mTracks[TRACK_FACE_A]->clear();
        mTimeline.mTracks[TRACK_FACE_B]->clear();
    }

    // Appends behind whatever the track already holds. Callers that want an immediate change must
    // call _clearFaceTracks first; without it the animation waits its turn.
    void StarSeed::_playAndWait(int track, const char* animation)
    {
        mTimeline.addActionToTrack(track, new Action_PlaySpriteAnimAndWaitForState(track == TRACK_FACE_A ? mFaceSpriteA : mFaceSpriteB,
                                                                       animation));
    }

    // Setting mood 7 is what makes the change last: _stepMood tests for it before anything else
    // and would otherwise replace these animations as soon as fluid came near.
    void StarSeed::wasAbandoned()
    {
        _clearFaceTracks();
        mMood = MOOD_ABANDONED;
        _playAndWait(TRACK_FACE_A, "Abandoned");
        _playAndWait(TRACK_FACE_B, "Vudad Nearby");
    }

    // Neither mMood nor mCollecting changes here, so on a seed that is not decorative the next
    // mood change in _stepMood can clear these animations again.
    void StarSeed::makeHappy()
    {
        _clearFaceTracks();
        _playAndWait(TRACK_FACE_A, "Collecting (transition from Vudad Nearby)");
        _playAndWait(TRACK_FACE_B, "Collecting (transition from Vudad Nearby)");
    }

    void StarSeed::makeAfraid()
    {
        _acidNearbyActions();
    }

    // The mood becomes idle at once, while the animations are still queued. Water near a seed that
    // is not decorative can therefore cut them short through _waterNearbyActions.
    void StarSeed::makeSad()
    {
        _clearFaceTracks();
        _playAndWait(TRACK_FACE_A, "Vudad No longer Nearby");
        _playAndWait(TRACK_FACE_B, "Vudad No Longer Nearby");
        mMood = MOOD_IDLE;
    }

    void StarSeed::setColor(const Kelvane::Color& color)
    {
        // mColor is kept as well because _buildQuad takes its vertex colours from it; the sprites'
        // own colours do not reach the quads drawn straight to GL.
        mColor = color;
        for (const SpriteInfo& info : mForegroundSprites)
            info.sprite->setColor(color);
    }

    void StarSeed::_acidNearbyActions()
    {
        _clearFaceTracks();
        _playAndWait(TRACK_FACE_A, "Acid Nearby");
        _playAndWait(TRACK_FACE_B, "Vudad Nearby");
        mMood = MOOD_AFRAID;
    }

    void StarSeed::_waterNearbyActions()
    {
        _clearFaceTracks();
        _playAndWait(TRACK_FACE_A, "Vudad Nearby");
        _playAndWait(TRACK_FACE_B, "Vudad Nearby");
        mMood = MOOD_WATER_NEAR;
    }

    // Face A plays its leaving animation, pauses, then returns to idle, and face B runs in
    // parallel with the same pause. The mood is idle from the start, so water that returns during
    // the pause is answered at once by _waterNearbyActions, which clears the rest of the queue.
    void StarSeed::_noLongerNearbyActions()
    {
        _clearFaceTracks();
        _playAndWait(TRACK_FACE_A, "Vudad No longer Nearby");
        mTimeline.addActionToTrack(TRACK_FACE_A, new Kelvane::Action_Delay(REACTION_DELAY));
        _playAndWait(TRACK_FACE_A, "WNLN to Idle");
        _playAndWait(TRACK_FACE_B, "Vudad No Longer Nearby");
        mTimeline.addActionToTrack(TRACK_FACE_B, new Kelvane::Action_Delay(REACTION_DELAY));
        _playAndWait(TRACK_FACE_B, "Vudad No Longer Nearby");
        mMood = MOOD_IDLE;
    }

    // Each handler leaves a settled mood behind, and settled moods match no branch here. Calling
    // this on every step therefore queues a reaction once instead of restarting it.
    void StarSeed::_dispatchPassingMood()
    {
        if (mMood == MOOD_ACID_ARRIVING)
            _acidNearbyActions();
        else if (mMood == MOOD_WATER_LEAVING)
            _noLongerNearbyActions();
        else if (mMood == MOOD_WATER_ARRIVING)
            _waterNearbyActions();
    }

    // Sorts what is near into nothing, danger or harmless fluid, with danger winning, and starts
    // animations only when the mood has to change. While a collecting reaction runs it does
    // nothing, which keeps that queue from being cleared halfway.
    void StarSeed::_stepMood()
    {
        if (mCollecting || mMood == MOOD_ABANDONED || mDecorative)
            return;
        ObjectWorld* world = ObjectWorld::current();
        bool nothingNear = true;
        bool dangerNear = false;
        // The set holds bare pointers that are read here, so particles that have gone must be
        // dropped by _forgetDistantParticles before their memory is released.
        for (FluidParticle* particle : mNearbyParticles)
        {
            if (isDryCloud(*particle, world))
                continue;
            nothingNear = false;
            const int type = particle->mFluidType;
            // A cloud that holds water counts as near but not as danger. Other fluids are harmless
            // only if they are the allowed or the ignored one; a single particle of another type
            // is enough to frighten the seed.
            if (type != PondleConstants::FT_Cloud && type != mAllowedFluid && type != mIgnoredFluid)
                dangerNear = true;
        }
        if (nothingNear)
        {
            // With nothing near, the look ends and is armed at once, without waiting for the delay
            // on TRACK_REARM.
            mLooking = false;
            mReactionArmed = true;
            if (mMood == MOOD_AFRAID)
            {
                // Appended: the afraid animations finish first.
                _playAndWait(TRACK_FACE_A, "Acid to Idle");
                _playAndWait(TRACK_FACE_B, "Acid to Idle");
                mMood = MOOD_IDLE;
            }
            else if (mMood == MOOD_WATER_NEAR)
            {
                _noLongerNearbyActions();
            }
            else
            {
                _dispatchPassingMood();
            }
        }
        else if (dangerNear)
        {
            // An already frightened seed falls through the dispatch unchanged, so its animations
            // are not restarted on each step while the danger stays.
            if (mMood == MOOD_AFRAID || mMood == MOOD_ACID_ARRIVING)
                _dispatchPassingMood();
            else
                _acidNearbyActions();
        }
        else if (mMood == MOOD_IDLE || mMood == MOOD_AFRAID)
        {
            _waterNearbyActions();
        }
        else
        {
            _dispatchPassingMood();
        }
    }

    // Queues the whole arc from collecting through disappointment to idle. The mCollecting guard
    // means that further calls during the arc neither restart nor lengthen it. mMood is left
    // alone, so _stepMood later resumes from the mood the seed had before.
    void StarSeed::_startCollectingReaction()
    {
        if (mCollecting)
            return;
        mCollecting = true;
        _clearFaceTracks();
        _playAndWait(TRACK_FACE_A, "Collecting (transition from Vudad Nearby)");
        mTimeline.addActionToTrack(TRACK_FACE_A, new Kelvane::Action_Delay(REACTION_DELAY));
        _playAndWait(TRACK_FACE_A, "Disappointed (Transition from Collecting)");
        mTimeline.addActionToTrack(TRACK_FACE_A, new Kelvane::Action_Delay(REACTION_DELAY));
        mTimeline.addActionToTrack(TRACK_FACE_A, new Action_PlaySpriteAnimation(mFaceSpriteA, "Disappointed to Idle"));
        // Track A alone lowers the flag, as its last action. Until it runs, _stepMood stays out
        // and new collecting reactions are ignored, so it must remain at the end of this queue.
        mTimeline.addActionToTrack(TRACK_FACE_A, new ObjectAction_SetFlag(&mCollecting, false));
        _playAndWait(TRACK_FACE_B, "Collecting (Transition from Vudad Nearby)");
        mTimeline.addActionToTrack(TRACK_FACE_B, new Kelvane::Action_Delay(REACTION_DELAY));
        _playAndWait(TRACK_FACE_B, "Disappointed (Transition from Collecting)");
        mTimeline.addActionToTrack(TRACK_FACE_B, new Kelvane::Action_Delay(REACTION_DELAY));
        mTimeline.addActionToTrack(TRACK_FACE_B, new Action_PlaySpriteAnimation(mFaceSpriteB, "Disappointed to Idle"));
    }

    // ---------------------------------------------------------------------------------------------------------
    // The look

    void StarSeed::particleHasCollidedWithOuterRadius(FluidSimulation&, FluidParticle& particle, int)
    {
        // The particle is recorded before the other tests, so it counts for the moods even when
        // the look is not armed. The set also filters repeats: a particle that stays inside
        // triggers the look at most once, and must be forgotten before it can do so again.
        const bool added = mNearbyParticles.insert(&particle).second;
        if (!added || !mReactionArmed || isDryCloud(particle, ObjectWorld::current()))
            return;
        mLooking = true;
        // The position is taken once, so the faces keep looking at where the drop came in and do
        // not follow it.
        mLookTarget = particle.mPosition;
        mReactionArmed = false;
        // The look is armed again after REACTION_DELAY. The pause behind it holds back whatever is
        // appended to this track next.
        mTimeline.addActionToTrack(TRACK_REARM, new Kelvane::Action_Delay(REACTION_DELAY));
        mTimeline.addActionToTrack(TRACK_REARM, new ObjectAction_SetFlag(&mReactionArmed, true));
        mTimeline.addActionToTrack(TRACK_REARM, new Kelvane::Action_Delay(REARM_PAUSE));
    }

    void StarSeed::_forgetDistantParticles()
    {
        // Erasing invalidates the iterator, so the loop goes on from the one erase returns and
        // advances by itself only when the particle is kept.
        for (auto it = mNearbyParticles.begin(); it != mNearbyParticles.end();)
        {
            FluidParticle* particle = *it;
            if (!particle->mAlive || particle->mPendingDelete || !shapeContains(particle->mPosition, 1))
                it = mNearbyParticles.erase(it);
            else
                ++it;
        }
    }

    // Shifts each face by LOOK_STEP toward the target. _stepPlacement sets the local positions
    // afresh from their bases, so the look has to be applied after it; applied before, the shift
    // would be overwritten.
    void StarSeed::_stepLook()
    {
        if (!mLooking)
            return;
        for (Sprite* face : {mFaceSpriteA, mFaceSpriteB})
        {
            if (face)
                face->applyPositionOffset2D(ObjectMath::unitOrSame(mLookTarget - face->getWorldPosition2D()) * LOOK_STEP);
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // Placement, bobbing, spin and fades

    void StarSeed::_stepPlacement()
    {
        Sprite* fill = _sprite(mFillSpriteIndex);
        Sprite* overlay = _sprite(mOverlaySpriteIndex);
        if (mNumAbsorbed > 0 && mScaleCurve)
        {
            const float s = mScaleCurve->evaluate(mAbsorbTimer);
            // A curve value of 0 leaves the scale as it was instead of making the fill vanish.
            // Scaling always starts from mFillBaseScale, so the pulse does not build up from step
            // to step.
            if (s != 0.0f)
            {
                for (Sprite* sprite : {fill, overlay})
                {
                    if (sprite)
                        sprite->setLocalScale2D(mFillBaseScale * s);
                }
            }
        }
        // The curve value is multiplied by BOB_HEIGHT, so 0.5 moves the sprites by 1 along y.
        // Without a curve the seed rests at its base positions.
        const float b = mBobCurve ? mBobCurve->evaluate(mBobPhase + mBobPhaseOffset) : 0.0f;
        const Vector2 bob(0.0f, BOB_HEIGHT * b);
        for (size_t i = 0; i < mForegroundSprites.size(); ++i)
        {
            Sprite* sprite = mForegroundSprites[i].sprite;
            // Sprites 5 and 4 have base positions of their own; the other sprites share that of
            // the fill. The same bob is added to them all, so the parts move as one.
            if (i == 5)
                sprite->setLocalPosition2D(mFaceBasePositionA + bob);
            else if (i == 4)
                sprite->setLocalPosition2D(mFaceBasePositionB + bob);
            else
                sprite->setLocalPosition2D(mFillBasePosition + bob);
        }
        // With the fill at index 4, sprites 2 and 3 sit slightly off the fill's base. This has to
        // follow the loop above, which has just placed them without the shift.
        if (mFillSpriteIndex == 4)
        {
            for (int i : {2, 3})
            {
                if (Sprite* sprite = _sprite(i))
                    sprite->setLocalPosition2D(mFillBasePosition + Vector2(0.2f, 0.3f + BOB_HEIGHT * b));
            }
        }
        for (const SpriteInfo& info : mBackgroundSprites)
            info.sprite->setLocalPosition2D(mFillBasePosition + bob);
        // Comes last so that the world transforms are worked out from the finished local
        // positions.
        _updateSpriteTransforms();
    }

    // mSpin is an angle per call, not per second: the elapsed time does not enter here.
    void StarSeed::_stepSpin()
    {
        if (Sprite* first = _sprite(0))
            first->setLocalAngleZ(first->getLocalAngleZ() + mSpin);
    }

    // mAbsorbTimer serves as the fade's clock. At 0.125, f is 0.5 and the alpha 255 - 127 = 128;
    // past FADE_TIME, f stays 1, the alpha is 0 and the seed is marked for removal.
    void StarSeed::_stepFade()
    {
        float f = 1.0f;
        if (mAbsorbTimer <= FADE_TIME)
            f = 4.0f * mAbsorbTimer;
        else
            mMarkedForRemoval = true;
        const int alpha = fadeAlpha(f);
        Sprite* fill = _sprite(mFillSpriteIndex);
        Sprite* overlay = _sprite(mOverlaySpriteIndex);
        if (mState == SS_Full)
        {
            mColor = Kelvane::Color(255, 255, 255, alpha);
            // A full baby seed shrinks from its base scale to nothing, while the other kinds swell
            // from 1 to 3 times the base. At f = 0.5 that gives 0.5 and 2.
            const float grow = mStarType == STT_Baby ? 1.0f - f : 1.0f + 2.0f * f;
            for (Sprite* sprite : {fill, overlay})
            {
                if (sprite)
                    sprite->setLocalScale2D(mFillBaseScale * grow);
            }
            const float a = static_cast<float>(alpha) / 255.0f;
            for (const SpriteInfo& info : mForegroundSprites)
            {
                const Kelvane::Color tint = info.sprite->getColor();
                info.sprite->setColor(Kelvane::Color(static_cast<int>(tint.r * a), static_cast<int>(tint.g * a),
                                                     static_cast<int>(tint.b * a), alpha));
            }
            // draw returns early for an invisible seed, so this keeps the fade on screen.
            mVisible = true;
            return;
        }
        // A dead seed loses colour and alpha together, going from white to transparent black,
        // while its fill and overlay shrink. Unlike the full case, this also tints the background
        // list.
        mColor = Kelvane::Color(alpha, alpha, alpha, alpha);
        for (Sprite* sprite : {fill, overlay})
        {
            if (sprite)
                sprite->setLocalScale2D(mFillBaseScale * (1.0f - f));
        }
        for (const std::vector<SpriteInfo>* list : {&mForegroundSprites, &mBackgroundSprites})
        {
            for (const SpriteInfo& info : *list)
                info.sprite->setColor(mColor);
        }
    }

    // ---------------------------------------------------------------------------------------------------------
    // Drawing

    void StarSeed::draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool, float)
    {
        // The sprites below and the fill are used without a null test, so _descriptionUsable has
        // to be asked before any of them is touched.
        if (!mVisible || !_descriptionUsable())
            return;
        for (int i = 0; i < mFillSpriteIndex; ++i)
            _sprite(i)->draw(batch);
        _drawVortex(batch);
        // Quads drawn straight to GL bypass the batch, so its pending sprites must be flushed
        // first or they would land on top of the fill. The batch is started again on all layers,
        // so the caller gets it back running.
        batch->flush();
        batch->start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        if (layer == DL_Front)
            _drawFill();
    }

    // Announces a jump at the place where the seed will land; a next waypoint with a move time is
    // glided to and gets no vortex.
    void StarSeed::_drawVortex(Kelvane::SpriteBatch* batch)
    {
        Sprite* vortex = _sprite(mVortexSpriteIndex);
        if (!vortex || mWaypoints.empty() || _nextWaypoint().moveTime > 0.0f)
            return;
        const float window = std::min(mWaypoints[static_cast<size_t>(mWaypointIndex)].waitTime, VORTEX_TIME);
        // This also covers a wait time of 0: the window is then 0, any timer value is rejected,
        // and the division below is never reached.
        if (mTeleportTimer < 0.0f || mTeleportTimer >= window)
            return;
        // The timer counts down, so k falls from 1 to 0. With a wait of 4 the window is 2.5; at
        // 1.25 left, k is 0.5 and the vortex has half its size, reaching full size as the jump
        // comes.
        const float k = mTeleportTimer / window;
        const Vector2 scale = getWorldScale2D();
        vortex->setLocalScale2D(mVortexBaseScale * (1.0f - k));
        // The offset to the landing place is in world units; dividing by the seed's world scale
        // turns it into the local units the sprite is placed in.
        vortex->setLocalPosition2D((_nextWaypoint().position - getWorldPosition2D()) / scale);
        vortex->setLocalAngleZ(VORTEX_TURNS * k);
        vortex->draw(batch);
    }

    // Fills the shared mFillQuad from the sprite's current frame. The sprite must have a current
    // animation, which _drawFill checks first, and the quad has to be drawn before the next call
    // overwrites it.
    void StarSeed::_buildQuad(Sprite* sprite, bool withFill)
    {
        Vector2 centre, size;
        float angle = 0.0f;
        Kelvane::Rect uv;
        sprite->getCurrentAnimation()->projectCurrentFrame(sprite->getWorldPosition2D(), sprite->getWorldAngleZ(),
                                                           sprite->getWorldScale2D(), centre, angle, size, uv, false);
        // Corners (u, v), (u, v + h), (u + w, v), (u + w, v + h) of the frame as the sprite's own quad maps them:
        // the frame's high v at its top. The fill's v grows toward the frame's foot, so a rising fill (offset
        // from -1 up to 0) covers the foot first and a falling one (1 down to 0) the top.
        const float su[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        const float sv[4] = {0.0f, 1.0f, 0.0f, 1.0f};
        FillVertex corners[4];
        for (int k = 0; k < 4; ++k)
        {
            const Vector2 local((su[k] - 0.5f) * size.x, (0.5f - sv[k]) * size.y);
            const Vector2 p = centre + ObjectMath::rotated(local, angle);
            corners[k] = {p.x,
                          p.y,
                          uv.x + su[k] * uv.width,
                          uv.y + (1.0f - sv[k]) * uv.height,
                          withFill ? mFillScroll + su[k] : 0.0f,
                          withFill ? mFillOffset + sv[k] : 0.0f,
                          mColor.r,
                          mColor.g,
                          mColor.b,
                          mColor.a};
        }
        // The first and last corners twice: six vertices of one strip.
        mFillQuad[0] = corners[0];
        // The strip becomes 0, 0, 1, 2, 3, 3. Its first and last triangles have no area, and the
        // two between them cover the frame.
        for (int k = 0; k < 4; ++k)
            mFillQuad[k + 1] = corners[k];
        mFillQuad[5] = corners[3];
    }

    // The GL pointers refer directly into mFillQuad and are read by DrawArrays, so the quad must
    // not change between the two. The stride steps over the whole vertex to the same field of the
    // next one.
    void StarSeed::_drawQuad(unsigned frameTexture, bool withFill)
    {
        const GLsizei stride = sizeof(FillVertex);
        GraphicsGL::setActiveTexture(0);
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::bindTexture(frameTexture);
        GraphicsGL::setTextureEnvironmentMode(Kelvane::VCBM_MODULATE);
        GraphicsGL::enableTextureClientState();
        gl().TexCoordPointer(2, GL_FLOAT, stride, &mFillQuad[0].u);
        GraphicsGL::enableVertexClientState();
        gl().VertexPointer(2, GL_FLOAT, stride, &mFillQuad[0].x);
        GraphicsGL::enableColorClientState();
        gl().ColorPointer(4, GL_UNSIGNED_BYTE, stride, &mFillQuad[0].r);
        if (withFill)
        {
            GraphicsGL::setActiveTexture(1);
            GraphicsGL::setTextureEnabled(true);
            GraphicsGL::bindTexture(mFillTexture->getName());
            // The fill slides sideways and stops at its top and foot.
            gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
            // Wrap modes belong to the bound texture, so they are set after the fill has been
            // bound.
            gl().TexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_COMBINE);
            // The colour is fill * a + frame * (1 - a), where a is the fill's alpha: at 0.25, a
            // quarter fill and three quarters frame. The vertex colour tints only the frame's
            // share, since it was multiplied in on unit 0.
            gl().TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_RGB, GL_INTERPOLATE);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC0_RGB, GL_TEXTURE);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_RGB, GL_SRC_COLOR);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC1_RGB, GL_PREVIOUS);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND1_RGB, GL_SRC_COLOR);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC2_RGB, GL_TEXTURE);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND2_RGB, GL_SRC_ALPHA);
            // The alpha is taken from unit 0 alone. The frame's outline thus cuts the fill to
            // shape, and the vertex alpha fades both together.
            gl().TexEnvi(GL_TEXTURE_ENV, GL_COMBINE_ALPHA, GL_REPLACE);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_SRC0_ALPHA, GL_PREVIOUS);
            gl().TexEnvi(GL_TEXTURE_ENV, GL_OPERAND0_ALPHA, GL_SRC_ALPHA);
            GraphicsGL::enableTextureClientState();
            gl().TexCoordPointer(2, GL_FLOAT, stride, &mFillQuad[0].fillU);
        }
        gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 6);
        if (withFill)
        {
            // Unit 1 goes back to the plain modulation the state cache believes it has.
            gl().TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
            // These calls act on the active unit, so unit 1 is switched off before unit 0 is
            // selected again. Left enabled, it would go on affecting later draws.
            GraphicsGL::disableTextureClientState();
            GraphicsGL::setTextureEnabled(false);
            GraphicsGL::setActiveTexture(0);
        }
    }

    void StarSeed::_drawFill()
    {
        Sprite* fill = _sprite(mFillSpriteIndex);
        if (!fill->getCurrentAnimation() || !fill->getCurrentAnimation()->getTexture())
            return;
        GraphicsGL::State& state = GraphicsGL::getState();
        // The blend settings are remembered here and put back at the end. The early return above
        // comes before any change, so it has nothing to undo.
        const bool blending = state.blendingEnabled;
        const GLenum source = state.blendSourceFactor;
        const GLenum destination = state.blendDestinationFactor;
        GraphicsGL::setAlphaBlending(true, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        // The strips are flat: they go to the depth at which the batch puts its own geometry.
        gl().MatrixMode(GL_MODELVIEW);
        gl().PushMatrix();
        gl().Translatef(0.0f, 0.0f, Kelvane::SpriteBatch::VISIBLE_DEPTH);

        // The lower bound of 1 prevents a division by zero when no particles are required.
        const float fraction = static_cast<float>(mNumAbsorbed) / static_cast<float>(std::max(1, mNumParticlesToHatch));
        // At 25 of 100 particles the target is 0.75 for direction 1 and -0.75 otherwise; both
        // reach 0 when the count is complete.
        float target = mFillDirection == 1 ? 1.0f - fraction : fraction - 1.0f;
        // A full seed sends the fill past its end. At an offset of -2 the quad's fill v runs from
        // -2 to -1, where clamping leaves just the texture's edge row.
        if (mState == SS_Full)
            target = mFillDirection == 1 ? 2.0f : -2.0f;
        // Covers half the remaining distance on each draw, not per unit of time: from -1 toward
        // -0.5 it goes to -0.75, then to -0.625.
        mFillOffset += (target - mFillOffset) * 0.5f;
        _buildQuad(fill, true);
        _drawQuad(fill->getCurrentAnimation()->getTexture()->getName(), mFillTexture && mFillTexture->getName() !=
                                                                            Kelvane::Texture::NO_TEXTURE);
        // Full and dead seeds lose their overlay and faces at once; just the fill is still drawn
        // during the fade.
        if (mState < 3)
        {
            for (Sprite* sprite : {_sprite(mOverlaySpriteIndex), mFaceSpriteB, mFaceSpriteA})
            {
                if (!sprite || !sprite->isVisible() || !sprite->getCurrentAnimation() ||
                    !sprite->getCurrentAnimation()->getTexture())
                    continue;
                _buildQuad(sprite, false);
                _drawQuad(sprite->getCurrentAnimation()->getTexture()->getName(), false);
            }
        }
        gl().PopMatrix();
        GraphicsGL::setAlphaBlending(blending, source, destination);
    }
}
