/*
 * Turns flying particles into a coarse grid of wind velocities and draws them as ribbons. Each
 * update fades the grid, checks the particles' bounds and distance and steers them round terrain
 * and objects, then integrates the particle set and last writes the new velocities into their
 * cells. Steering acts through mPreviousPosition and dying through mLifetime and mDying, which the
 * particle set carries out. The grids and the particle set are made only when a world exists at
 * construction, so the public entry points test for them first.
 */
#include <Pondle/World/WindSimulation.h>

#include <cmath>
#include <ctime>

#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/World/LevelObjectKinds.h>
#include <Pondle/World/LevelRandom.h>
#include <Pondle/World/RibbonSprite.h>
#include <Pondle/World/WindMath.h>
#include <Pondle/World/WindParticleSet.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace WindMath;

    namespace
    {
        const char* const RIBBON_TEXTURE = "/Pondle/Textures/wind_ribbon_particle.png";
        constexpr float CELLS_PER_UNIT = 0.4f;
        // Cells slower than this (squared) stop holding wind at once; faster ones lose a quarter a second.
        constexpr float STILL_SPEED_SQUARED = 0.25f;
        constexpr float DECAY_PER_SECOND = 0.25f;
        // A particle slower than 2 units a second (squared 4, within ten float steps) writes no wind and goes.
        constexpr float DEPOSIT_SPEED_SQUARED = 4.0f;
        // Must stay above zero, since a lifetime of zero or less does not age; the next
        // integration with a larger dt removes the particle.
        constexpr float DYING_SOON = 0.00001f;
        constexpr float MIN_STEER_ANGLE = 0.15f; // radians from the surface normal under which nothing steers

        float randomUnit() { return 0.0001f * LevelRandom::draw(); }

        int localSeconds()
        {
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            localtime_r(&now, &local);
            return local.tm_sec;
        }
    }

    WindSimulation::WindSimulation(const Kelvane::AABB& bounds) : mWorld(World::mInstance), mBounds(bounds)
    {
        if (!mWorld)
            return;
        // Height is signed: negative when max.y is above min.y, matching the origin at max.y
        // passed to the grid. Cell counts use the absolute size, rounded down but at least 1: 101
        // by 50 units give 40 by 20 cells.
        const float width = bounds.max.x - bounds.min.x;
        const float height = bounds.min.y - bounds.max.y;
        const int columns = std::max(1, static_cast<int>(std::floor(std::fabs(width) * CELLS_PER_UNIT)));
        const int rows = std::max(1, static_cast<int>(std::floor(std::fabs(height) * CELLS_PER_UNIT)));
        mGrid = new Grid(Vector2(bounds.min.x, bounds.max.y), width, height, columns, rows);
        // The index from mGrid addresses both the velocities and the flags, so all three need the
        // same columns and rows.
        mVelocities = new IndexGrid<Vector2>(columns, rows);
        mVacuumFlags = new VacuumFlags{columns, rows, columns * rows,
                                       std::vector<unsigned char>(static_cast<size_t>(columns * rows), 0)};
        mRibbonTexture = Kelvane::TextureManager::getManager()->getTexture(RIBBON_TEXTURE);
        mParticleSet = new WindParticleSet(PARTICLE_COUNT, mWorld);
        mRibbon = new RibbonSprite("WindRibbonSprite", WindParticle::MAX_NUM_OLD_POSITIONS, mRibbonTexture, 0.3f, 1.0f,
                                   0.3f, 0.3f, "IDLE", 0);
    }

    WindSimulation::~WindSimulation()
    {
        delete mGrid;
        delete mVelocities;
        delete mVacuumFlags;
        delete mRibbon;
        delete mParticleSet;
    }

    int WindSimulation::_cellIndex(const Vector2& position) const
    {
        return mGrid->indexOf(mGrid->getCellForPos(position));
    }

    void WindSimulation::addWindVelocityAtPosition(Vector2& position, Vector2& velocity, bool fromVacuum)
    {
        if (!mGrid)
            return;
        // The mean lets wind build up: repeated writes of (8, 0) to a still cell give 4, 6, then 7
        // along x. The flag tells of the last writer alone, and mActive makes _decay run again.
        const int cell = _cellIndex(position);
        (*mVelocities)[cell] = (velocity + (*mVelocities)[cell]) / 2.0f;
        mVacuumFlags->flags[static_cast<size_t>(cell)] = fromVacuum ? 1 : 0;
        mActive = true;
    }

    Vector2 WindSimulation::getWindVelocityAtPosition(Vector2& position) const
    {
        return mGrid ? (*mVelocities)[_cellIndex(position)] : Vector2(0.0f, 0.0f);
    }

    // _decay leaves the flags alone, so the answer may outlast the wind itself.
    bool WindSimulation::isWindAtPositionGeneratedByVacuum(Vector2& position) const
    {
        return mGrid && mVacuumFlags->flags[static_cast<size_t>(_cellIndex(position))] != 0;
    }

    void WindSimulation::update(float dt)
    {
        if (!mGrid)
            return;
        _decay(dt);
        for (int i = 0; i < mParticleSet->mCapacity; ++i)
        {
            WindParticle& p = mParticleSet->at(i);
            // Until a breeze is seen, a dying particle is no longer checked or steered, only
            // integrated; afterwards dying particles pass through the checks too.
            if (!p.mAlive || (p.mDying && !mBreezeSeen))
                continue;
            checkBounds(p);
            _checkMaxDistance(p);
            _updateTurnRestraintForParticle(p);
            mWorld->resolveWindParticleVsGrid(p, false, mBreezeSeen);
            resolveWindParticleVsObjects(p, mWorld->levelObjects().mObjects, false);
        }
        // Follows the steering because flocking reads mTurned and the pass then clears it, and
        // precedes _deposit because it sets the mVelocity read there.
        mParticleSet->updateParticles(dt);
        _deposit();
    }

    void WindSimulation::_decay(float dt)
    {
        if (!mActive)
            return;
        const float keep = 1.0f - DECAY_PER_SECOND * dt;
        bool moving = false;
        for (int i = 0; i < mVelocities->getCount(); ++i)
        {
            Vector2& v = (*mVelocities)[i];
            if (v.lengthSquared() > STILL_SPEED_SQUARED)
            {
                v *= keep;
                moving = true;
            }
            else
                v = Vector2(0.0f, 0.0f);
        }
        mActive = moving;
    }

    void WindSimulation::_deposit()
    {
        // ordered(justBelow) is one step under 4, so with the 10 added below, a square down to ten
        // steps under 4 still passes.
        const float justBelow = std::nextafter(DEPOSIT_SPEED_SQUARED, 0.0f);
        for (int i = 0; i <= mParticleSet->mHighestIndex; ++i)
        {
            WindParticle& p = mParticleSet->at(i);
            if (!p.mAlive || p.mDying)
                continue;
            // Needs a preceding updateParticles with nonzero dt: addParticle sets the velocity to
            // zero, which would remove a fresh particle here.
            if (ordered(p.mVelocity.lengthSquared()) + 10 > ordered(justBelow))
                addWindVelocityAtPosition(p.mPosition, p.mVelocity, false);
            else
                mParticleSet->removeParticle(i);
        }
    }

    WindParticle* WindSimulation::addParticle(float, const Vector2& position, const Vector2& previous,
                                              float maxDistance)
    {
        // Drawn before the exits, so a call that yields no particle still takes one random draw.
        const float spinDraw = LevelRandom::draw();
        if (!mParticleSet)
            return nullptr;
        const int index = mParticleSet->takeParticle();
        if (index < 0)
            return nullptr;
        WindParticle& p = mParticleSet->at(index);
        p.mAngle = 0.0f;
        p.mPosition = position;
        p.mPreviousPosition = previous;
        p.mVelocity = p.mAcceleration = Vector2(0.0f, 0.0f);
        p.mSize = p.mStartSize = p.mGrowToSize = Vector2(1.0f, 1.0f);
        p.mMass = p.mInverseMass = 1.0f;
        p.mLifetime = p.mTotalLifetime = -1.0f;
        p.mOmega = 0.2f + spinDraw * 0.00018f;
        p.mFadeOutTime = 0.5f;
        p.mTextureIndex = 0;
        p.mDistance = 0.0f;
        p.mTurned = p.mStartCurl = p.mCurling = p.mDying = p.mBreezeFaded = p.mSlowCurl = false;
        p.mMaxDistance = maxDistance;
        p.mOwner = nullptr;
        p.mOwnerSlot = -1;
        // A trail that starts at position keeps the ribbon and the distance measure from reaching
        // back to the slot's last place.
        for (WindParticle::PrevPosition& entry : p.mOldPositions)
            entry = WindParticle::PrevPosition{position, position};
        p.mGravity = p.mUserFlag = true;
        p.mCurlRate = 0.0f;
        p.mCurlSide = LevelRandom::draw() * 0.0000999f >= 0.5f ? 0 : 2;
        p.mRibbonLength = clampTo(speedOf(position, previous) * 140.0f, 35.0f, 65.0f);
        p.setNumOldFramePositions(WindParticle::MAX_NUM_OLD_POSITIONS);
        p.mAlpha = 0.25f + LevelRandom::draw() * 0.00006f;
        p.mSwayPhase = static_cast<float>(localSeconds());
        p.mSwayFrequency = 0.5f + randomUnit();
        p.mSwayAmplitude = 0.5f + randomUnit();
        return &p;
    }

    void WindSimulation::checkBounds(WindParticle& p)
    {
        // The tolerance differs by side: a particle exactly on min.x is inside, one exactly on
        // max.x is outside, as the max sides need ten float steps of room.
        const bool inside = atMostWithinTenSteps(mBounds.min.x, p.mPosition.x) &&
                            atMostWithinTenSteps(mBounds.min.y, p.mPosition.y) &&
                            ordered(p.mPosition.x) + 10 <= ordered(mBounds.max.x) &&
                            ordered(p.mPosition.y) + 10 <= ordered(mBounds.max.y);
        if (inside)
            return;
        p.mLifetime = DYING_SOON;
        p.mDying = true;
    }

    void WindSimulation::_checkMaxDistance(WindParticle& p)
    {
        if (p.mDistance < p.mMaxDistance || p.mDying)
            return;
        // A step of 0.1 gives 4.5 seconds, one of 0.03 is capped at 10, and 0.18 or more gives
        // 2.5.
        if (!mBreezeSeen)
        {
            // It drifts out in a slow curl: the slower, the longer.
            p.mLifetime = clampTo(0.45f / speedOf(p.mPosition, p.mPreviousPosition), 2.5f, 10.0f);
            p.mStartCurl = p.mSlowCurl = p.mDying = true;
        }
        else if (!p.mBreezeFaded)
        {
            // mDying stays unset, so the particle keeps steering and writing wind during these 1.5
            // seconds; mBreezeFaded keeps later steps from restarting the time.
            p.mLifetime = 1.5f;
            p.mBreezeFaded = true;
        }
    }

    // applyWindCorrection weighs the flight direction by this value, so a larger one bends the
    // path less: a step of 0.1 gives 12, one of 0.3 gives 4.
    void WindSimulation::_updateTurnRestraintForParticle(WindParticle& p)
    {
        // Slow particles turn hardest.
        p.mTurnRestraint = clampTo(1.2f / speedOf(p.mPosition, p.mPreviousPosition), 2.8f, 15.0f);
    }

    void WindSimulation::resolveWindParticleVsObjects(WindParticle& p, const std::vector<InteractiveObject*>& objects,
                                                      bool simulating)
    {
        const float sight = mSightMin + (mSightMax - mSightMin) * randomUnit();
        const Vector2 start = p.mPosition;
        const Vector2 look = start + unit(start - p.mPreviousPosition) * sight;
        for (InteractiveObject* object : objects)
        {
            if (object->mInteractiveType == IT_WindGenerator || !object->mWindCollision)
                continue;
            int shape = -1;
            if (object->mAABB.contains(p.mPosition) && object->contains(p.mPosition, shape))
            {
                if (simulating)
                {
                    p.mLifetime = DYING_SOON;
                    p.mSlowCurl = false;
                }
                else
                {
                    // 4.5 seconds for a slow particle, 4 from a step of 0.6. Mirroring
                    // mPreviousPosition about mPosition reverses the flight: at 10 coming from 9
                    // it becomes 11, so the next step leads back toward 9.
                    p.mLifetime = 4.5f - 0.5f * speedRamp(speedOf(p.mPosition, p.mPreviousPosition));
                    p.mStartCurl = true;
                    p.mPreviousPosition = p.mPosition * 2.0f - p.mPreviousPosition;
                }
                p.mDying = true;
            }
            if (object->mAABB.contains(look) && object->contains(look, shape))
            {
                if (object->mInteractiveType == IT_WindDecayZone)
                {
                    if (simulating)
                    {
                        p.mLifetime = DYING_SOON;
                        p.mSlowCurl = false;
                    }
                    else
                    {
                        p.mLifetime = 1.0f;
                        p.mStartCurl = p.mSlowCurl = true;
                    }
                    p.mDying = true;
                }
                else
                {
                    Vector2 closest;
                    Vector2 perpendicular;
                    object->getClosestPointOnShape(look, shape, closest, perpendicular);
                    applyWindCorrection(p, perpendicular, closest, start, look);
                }
            }
            // Runs for each plant that passed the filter above, even when look lies outside it;
            // the kind gets the point and the direction to judge by.
            if (object->mInteractiveType == IT_Plant)
                if (const LevelObjectKind* kind = LevelObjectKinds::find(IT_Plant))
                    kind->windLooksAt(*object, look, unit(look - start));
        }
    }

    void WindSimulation::applyWindCorrection(WindParticle& p, Vector2 n, Vector2, Vector2 origin, Vector2)
    {
        const Vector2 v = p.mPosition - p.mPreviousPosition;
        const float s = v.length();
        const Vector2 u = unit(v);
        if (v.dot(n) > 0.0f)
            return; // moving away from the surface
        const float lengths = n.length() * u.length();
        if (!(lengths > 0.0f))
            return;
        // Cosine of the angle between the reversed flight and the normal, clamped because rounding
        // past 1 would make acos return NaN. Under 0.15 radians flight and normal are nearly
        // opposite, and their weighted sum would hardly turn the particle.
        const float c = clampTo(-u.dot(n) / lengths, -1.0f, 1.0f);
        if (std::fabs(std::acos(c)) <= MIN_STEER_ANGLE)
            return; // flying almost straight at the surface
        // Flying along (0.6, -0.8) at a floor with normal (0, 1) and restraint 2.8 gives (1.68,
        // -1.24), about (0.80, -0.59) at length 1. Repeated steps bend it further until it moves
        // away from the surface. Speed stays s as long as origin is the particle's position.
        const Vector2 d = unit(u * p.mTurnRestraint + unit(n));
        p.mPreviousPosition = origin - d * s;
        p.mTurned = true;
    }

    void WindSimulation::createCloudRepulsionField(Vector2 position)
    {
        if (!mGrid)
            return;
        const GridCell centre = mGrid->getCellForPos(position);
        for (int x = centre.x - 2; x <= centre.x + 2; ++x)
            for (int y = centre.y - 3; y <= centre.y; ++y)
                if (mVelocities->contains(GridCell(x, y)))
                    mVelocities->at(x, y) = (mVelocities->at(x, y) + PondleConstants::DRAIN_REPULSION_FORCE) / 2.0f;
    }

    void WindSimulation::calculateCloudAttractionField(const InteractiveObject& fieldObject,
                                                       const Vector2& generatorPosition,
                                                       std::map<GridCell, Vector2>& field) const
    {
        field.clear();
        if (!mGrid)
            return;
        const float a = fieldObject.getWorldAngleZ();
        for (int x = 0; x < mGrid->getColumns(); ++x)
            for (int y = 0; y < mGrid->getRows(); ++y)
            {
                const GridCell cell(x, y);
                const Vector2 c = mGrid->getCellPos(cell);
                // Where shapes overlap the first match wins, in the order 3, 2, 4, then 1 or 5. At
                // angle 0 shape 2 gives (0, -36), shape 4 (0, 36) and shapes 1 and 5 (48, 0).
                if (fieldObject.shapeContains(c, 3))
                    field[cell] = unit(generatorPosition - c) * 12.0f; // toward the generator
                else if (fieldObject.shapeContains(c, 2))
                    field[cell] = Vector2(36.0f * std::sin(a), -36.0f * std::cos(a));
                else if (fieldObject.shapeContains(c, 4))
                    field[cell] = Vector2(-36.0f * std::sin(a), 36.0f * std::cos(a));
                else if (fieldObject.shapeContains(c, 1) || fieldObject.shapeContains(c, 5))
                    field[cell] = Vector2(48.0f * std::cos(a), 48.0f * std::sin(a));
            }
    }

    void WindSimulation::bakeCloudAttractionField(const std::map<GridCell, Vector2>& field)
    {
        if (!mGrid)
            return;
        // Repeated calls pull a cell toward its entry: from rest, (48, 0) gives 24, 36, then 42
        // along x. The vacuum flags stay as they are.
        for (const auto& entry : field)
            if (mVelocities->contains(entry.first))
            {
                mVelocities->at(entry.first) = (mVelocities->at(entry.first) + entry.second) / 2.0f;
                mActive = true;
            }
    }

    unsigned WindSimulation::_ribbonPoints(const WindParticle& p, Vector2* points) const
    {
        // 25 points leave 24 gaps, so a ribbon length of 50 spaces them 2 apart and the path
        // covers at most 48.
        const float spacing = p.mRibbonLength / static_cast<float>(WindParticle::RIBBON_POINT_COUNT);
        unsigned count = 0;
        points[count++] = p.mHead;
        Vector2 current = p.mHead;
        float sum = 0.0f;
        size_t k = 0;
        // sum is the path length walked since the last point. A segment that ends short of the
        // spacing is used up whole; a longer one yields a point and keeps k, since it may hold
        // several. A short trail returns fewer points.
        while (count < static_cast<unsigned>(WindParticle::RIBBON_POINT_COUNT) && k < p.mOldPositions.size())
        {
            const Vector2 target = p.mOldPositions[k].head;
            const float step = FastMath::quickSqrt((target - current).lengthSquared());
            if (ordered(sum + step) + 10 < ordered(spacing))
            {
                sum += step;
                current = target;
                ++k;
                continue;
            }
            // With spacing 2, sum 1.5 and step 1 the point lies halfway to target.
            current = current + (target - current) * ((spacing - sum) / step);
            points[count++] = current;
            sum = 0.0f;
        }
        return count;
    }

    void WindSimulation::draw(Kelvane::SpriteBatch& batch, Vector2, Vector2)
    {
        if (!mParticleSet)
            return;
        Vector2 points[WindParticle::RIBBON_POINT_COUNT];
        for (int i = 0; i <= mParticleSet->mHighestIndex; ++i)
        {
            const WindParticle& p = mParticleSet->at(i);
            if (!p.mAlive || !p.mUserFlag)
                continue;
            const unsigned count = _ribbonPoints(p, points);
            mRibbon->drawWithForcedAlpha(&batch, points, count, p.mAlpha);
        }
    }
}
