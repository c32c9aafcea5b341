// A plant's foliage: leaves along the stem that unfold as it grows, sway about a rest angle and flap in the
// wind; flowers that open at full length; both falling, spinning and fading once the plant dies.

#include <Pondle/Interactive/Plant.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Pondle/Interactive/FastMath.h>
#include <Pondle/Interactive/ObjectSpriteActions.h>
#include <Pondle/Interactive/SceneLinks.h>

using Kelvane::Sprite;
using Kelvane::Vector2;
using Kelvane::MathConstants::TWO_PI;

namespace Pondle
{
    namespace
    {
        const Vector2 FOLIAGE_SCALE(0.14f, -0.14f);
        const Vector2 FLOWER_SWELL(0.165f, -0.165f);
        // _spawnFlowers divides by this spacing through the factor 0.12987013, which is 1 / 7.7,
        // so the two must change together.
        const float FLOWER_SPACING = 7.7f;
        const float LEAF_SIDE_OFFSET = 0.7f;
        const float SWAY_LIMIT = 0.72f;
        const float SWAY_TOLERANCE = 0.1f;
        const float WIND_PUSH = 7.0f;
        // A factor on the leaf's maxSwaySpeed and not a speed: with 0.089 to 0.13 there, wind
        // allows 0.89 to 1.3 radians per second.
        const float WIND_SPEED_LIMIT = 10.0f;
        const float GONE_ALPHA = 35.0f;

        float random10000()
        {
            return static_cast<float>(std::rand() % 10001);
        }

        /// (0, 1) turned counter-clockwise by `angle`.
        Vector2 upTurnedBy(float angle)
        {
            return Vector2(-std::sin(angle), std::cos(angle));
        }

        /// The signed angle from (0, 1) to `v`; `negateWhen` decides the sign from `v`.
        float angleFromUp(const Vector2& v, bool negate)
        {
            // `v` must not be zero, since its length divides. The clamp keeps a quotient rounded
            // to just above 1 from making acos return NaN.
            const float cosine = std::max(-1.0f, std::min(1.0f, v.y / v.length()));
            return negate ? -std::acos(cosine) : std::acos(cosine);
        }

        /// The random values of a falling piece, drawn in their fixed order.
        template <class T>
        void drawFallValues(T& piece)
        {
            // Drift comes out at 0 to 8, the top fall speed at 7.905 to 15.5, spin at 1.95 to 5
            // and fade at 60.8 to 80 per second; drift and spin then get a random sign.
            piece.driftSpeed = static_cast<float>(std::rand() % 101) * 0.08f;
            piece.maxFallSpeed = static_cast<float>(std::rand() % 50 + 51) * 0.155f;
            if (std::rand() % 2 == 1)
                piece.driftSpeed = -piece.driftSpeed;
            piece.spinSpeed = static_cast<float>(std::rand() % 62 + 39) * 0.05f;
            if (std::rand() % 2 == 1)
                piece.spinSpeed = -piece.spinSpeed;
            piece.fadeSpeed = static_cast<float>(std::rand() % 25 + 76) * 0.8f;
            piece.fallVelocityX = piece.fallVelocityY = 0.0f;
            piece.alpha = 255.0f;
            piece.isDying = false;
        }

        /// `target`, or its equivalent a whole turn across zero when that is nearer to `angle` (a positive
        /// target also takes it when both are as near).
        float nearerTarget(float target, float angle)
        {
            // On an upside-down stem a left leaf has the target -1.57 and an angle near 3.53. The
            // other form, 4.71, is only 1.18 away instead of 5.1, so it is returned and the leaf
            // does not unfold the long way round. A zero target comes back unchanged.
            float other = target;
            if (target < 0.0f)
                while (other < 0.0f)
                    other += TWO_PI;
            else if (target > 0.0f)
                while (other > 0.0f)
                    other -= TWO_PI;
            const float now = std::fabs(target - angle);
            const float then = std::fabs(other - angle);
            return then < now || (target > 0.0f && then == now) ? other : target;
        }
    }

    // The caller places, scales and turns the result. Once detached, the sprite's local values are
    // its world values, which is why the foliage code sets world positions with
    // setLocalPosition2D. The sprite list keeps the pointer, so callers must not delete it.
    Sprite* Plant::_makeDetachedSprite(const char* name, const char* file, const Vector2& size, bool foreground)
    {
        Sprite* sprite = new Sprite(name, Vector2::Zero, 0.0f, Vector2::One, 0);
        sprite->loadFromXML(file, Kelvane::SharedPtr<Kelvane::Callback>());
        sprite->playAnimation("IDLE");
        addSprite(sprite, Vector2::Zero, 0.0f, size, foreground, DL_Back);
        (foreground ? mForegroundSprites : mBackgroundSprites).back().loaded = true;
        // Placed in world coordinates from now on, while the plant still draws and frees it.
        SceneLinks::detach(sprite);
        return sprite;
    }

    // ---------------------------------------------------------------------------------------------------------
    // Leaves

    void Plant::_initLeaves()
    {
        // Makes one leaf per 8 segments of maximum length, alternating left and right from the
        // bottom, plus a top leaf. A maximum of 40 gives left, right, left, right, left and top;
        // with a maximum of 0 to 7 there is only the top leaf.
        const int maxLength = mMaxLength;
        const int start = mStartLength;
        const Vector2 up = mUpDirection;
        const int count = maxLength / 8;
        const int half = maxLength / 16;
        const Vector2 leftSide(-up.y, up.x);
        const Vector2 rightSide(up.y, -up.x);
        const float stemAngle = angleFromUp(up, up.x > 0.0f);
        int left = 0;
        int right = 0;
        for (int i = 0; i <= count; ++i)
        {
            LeafInfo leaf = {};
            leaf.sprite = _makeDetachedSprite("Leaf", LEAF_SPRITE_FILENAME, FOLIAGE_SCALE, false);
            leaf.windAnimation = leaf.sprite->setAnimation("WIND");
            if (const Kelvane::SharedPtr<Kelvane::SpriteAnimation>& current = leaf.sprite->getCurrentAnimation())
                current->setFrameOffset(Vector2(0.0f, -0.5f * leaf.sprite->getCurrentSize().y));
            Vector2 anchor = mStepStartTop + up * 0.4f;
            Vector2 scale = FOLIAGE_SCALE;
            float angle = stemAngle;
            const float spread = 8.0f * static_cast<float>(i) + 8.0f;
            if (i == count)
            {
                leaf.type = 2;
                leaf.targetAngle = stemAngle;
                anchor += up * 0.8f;
            }
            else if (i % 2 == 1)
            {
                leaf.type = 1;
                // Lower leaves start wider: with a maximum of 40, half is 2, so the right leaves
                // begin two steps and then one step of 0.39 to 0.5 radians from the stem.
                angle = stemAngle - static_cast<float>(half - right) * (0.39f + random10000() * 0.000011f);
                scale.x = -scale.x;
                leaf.targetAngle = angleFromUp(rightSide, up.y >= 0.0f);
                ++right;
                angle -= static_cast<float>(start) * std::fabs(std::fabs(leaf.targetAngle) - std::fabs(angle)) / spread;
                leaf.sideDirection = rightSide;
            }
            else
            {
                leaf.type = 0;
                // count % 2 allows for the extra left leaf of an odd count: for 40 the left leaves
                // begin 3, 2 and 1 steps out.
                angle = stemAngle + static_cast<float>(count % 2 + half - left) * (0.39f + random10000() * 0.000011f);
                leaf.targetAngle = angleFromUp(leftSide, up.y < 0.0f);
                ++left;
                // Credits the segments the stem starts with. Upright, with maximum 40 and start 4,
                // the lowest leaf goes from 1.17 (smallest draw) to 1.17 + 4 * 0.4 / 8 = 1.37,
                // leaving 0.2 to turn in its 4 steps to 1.57.
                angle += static_cast<float>(start) * std::fabs(std::fabs(leaf.targetAngle) - std::fabs(angle)) / spread;
                leaf.sideDirection = leftSide;
            }
            leaf.targetAngle = nearerTarget(leaf.targetAngle, angle);
            leaf.sprite->setLocalScale2D(scale);
            leaf.sprite->setLocalAngleZ(angle);
            leaf.sprite->setLocalPosition2D(anchor);
            leaf.restAngle = angle;
            // The stem length at which this leaf is fully unfolded. With a start of 10, leaf 0
            // (segment 8) is already grown and sits 2 segments lower, while leaf 1 (segment 16)
            // has 6 steps to go.
            const int segment = i == count ? maxLength : 8 * (i + 1);
            const int ahead = segment - start;
            if (ahead >= 1)
            {
                // Still above the stem's tip: it starts folded, close to the tip.
                leaf.growSteps = ahead;
                anchor += leaf.sideDirection * (LEAF_SIDE_OFFSET * static_cast<float>(start) / static_cast<float>(segment));
                leaf.sprite->setLocalPosition2D(anchor);
            }
            else
            {
                leaf.isGrown = true;
                anchor += up * (static_cast<float>(ahead) * mSegmentLength);
                leaf.sprite->setLocalAngleZ(leaf.targetAngle);
                leaf.sprite->setLocalPosition2D(anchor);
                leaf.restAngle = leaf.targetAngle;
                anchor += leaf.sideDirection * LEAF_SIDE_OFFSET;
                leaf.sprite->setLocalPosition2D(anchor);
            }
            leaf.startAngle = leaf.sprite->getLocalAngleZ();
            leaf.direction = upTurnedBy(leaf.startAngle);
            leaf.tipPosition = anchor + leaf.direction * 3.0f;
            // A squared distance: wind reaches about 2.24 units around the tip.
            leaf.windRadiusSquared = 5.0f;
            drawFallValues(leaf);
            leaf.swayAcceleration = random10000() * 0.0000011f + 0.029f;
            leaf.maxSwaySpeed = random10000() * 0.0000041f + 0.089f;
            leaf.swayDirection = (std::rand() & 1) != 0;
            if (leaf.type == 2)
                leaf.sprite->setVisible(false);
            mLeaves.push_back(leaf);
        }
    }

    // Each call gives the leaves with steps left one step of moving up and turning out. The
    // targets build on the sprite's present position and angle and on restAngle, so the previous
    // step's actions must have ended, or the part not yet covered is lost.
    void Plant::_addLeafStepActions(Kelvane::ActionConcurrent& group)
    {
        for (size_t i = 0; i < mLeaves.size(); ++i)
        {
            LeafInfo& leaf = mLeaves[i];
            if (leaf.isGrown)
                continue;
            // A leaf with 4 steps gets actions in four calls and is marked grown in the fifth.
            // growSteps is at least 1 here, because _initLeaves marks the other leaves grown, so
            // the division by it below holds.
            if (leaf.growStepsDone == leaf.growSteps)
            {
                leaf.isGrown = true;
                continue;
            }
            // Takes the leaf's place on the stem from its index, so mLeaves must keep its creation
            // order while leaves unfold. For the top leaf this is not its step count, but its sign
            // of 0 cancels the turn.
            const float ahead = static_cast<float>(8 * (static_cast<int>(i) + 1) - mStartLength);
            const Vector2 target = leaf.sprite->getLocalPosition2D() + mUpDirection * mSegmentLength +
                                   leaf.sideDirection * (LEAF_SIDE_OFFSET / static_cast<float>(leaf.growSteps));
            group.addAction(new Action_TranslateSprite(leaf.sprite, target, mSegmentGrowthTime));
            ++leaf.growStepsDone;
            const float turn = std::fabs(leaf.targetAngle - leaf.startAngle) / ahead;
            const float sign = leaf.type == 0 ? 1.0f : leaf.type == 1 ? -1.0f : 0.0f;
            const float rest = leaf.restAngle + sign * turn;
            // The sprite gets only five sixths of the turn; _swayLeaf, which swings it about
            // restAngle, makes up the rest.
            const float spriteTarget = leaf.sprite->getLocalAngleZ() + sign * 0.8333333f * turn;
            // The action writes through this address, so mLeaves must not reallocate or shift its
            // records while it runs.
            group.addAction(new Kelvane::Action_FloatLerpTo(&leaf.restAngle, rest, mSegmentGrowthTime));
            if (!leaf.isWindHit)
                group.addAction(new Action_RotateSprite(leaf.sprite, spriteTarget, mSegmentGrowthTime));
        }
    }

    void Plant::windHitLeaf(int index, const Vector2& windDirection)
    {
        // A hit lasts until the next _swayLeaf uses and clears it, so steady wind has to report
        // again for each update.
        if (index < 0 || index >= static_cast<int>(mLeaves.size()))
            return;
        LeafInfo& leaf = mLeaves[static_cast<size_t>(index)];
        leaf.isWindHit = true;
        const float a = leaf.sprite->getLocalAngleZ();
        // (cos a, sin a) points to the leaf's right. For an upright leaf and wind along (1, 0) the
        // product is 1, and _swayLeaf then pushes the angle down, which leans the leaf right, with
        // the wind.
        if (windDirection.x * std::cos(a) + windDirection.y * std::sin(a) > 0.0f)
            leaf.windFromBack = true;
    }

    void Plant::windLooksAt(const Vector2& look, const Vector2& windDirection)
    {
        if (getIsDead())
            return;
        const std::vector<LeafInfo>& leaves = getLeaves();
        for (size_t i = 0; i < leaves.size(); ++i)
            if ((look - leaves[i].tipPosition).lengthSquared() <= leaves[i].windRadiusSquared)
                windHitLeaf(static_cast<int>(i), windDirection);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Flowers

    void Plant::_spawnFlowers(bool immediate)
    {
        const float length = FastMath::quickSqrt((mStemTarget - mStemFoot).lengthSquared());
        // For a length of 24, (24 - 0.6) / 7.7 is 3.04, which gives 3 flowers, the last one 22.6
        // to 23.6 from the foot. Taking off 0.6 keeps it below the end; a short stem still gets
        // one flower.
        const int count = std::max(1, static_cast<int>((length - 0.6f) * 0.12987013f));
        const Vector2 rightSide(mUpDirection.y, -mUpDirection.x);
        const Vector2 leftSide(-mUpDirection.y, mUpDirection.x);
        // With `immediate` nothing goes on the timeline: the flowers get their resting size at
        // once, and the draws for swell and delay are left out.
        Kelvane::ActionConcurrent* opening = immediate ? nullptr : new Kelvane::ActionConcurrent();
        for (int i = 0; i < count; ++i)
        {
            Flower flower = {};
            flower.sprite = _makeDetachedSprite("Flower", FLOWER_SPRITE_FILENAME, Vector2::Zero, true);
            const float along = static_cast<float>(i + 1) * FLOWER_SPACING + random10000() * 0.0001f - 0.5f;
            flower.sprite->setLocalPosition2D(mStemFoot + mUpDirection * along + (i % 2 == 0 ? rightSide : leftSide));
            flower.sprite->setLocalAngleZ(random10000() * TWO_PI / 10000.0f);
            drawFallValues(flower);
            // mFlowers may grow while the opening is built, because the actions get the sprite and
            // not the record.
            mFlowers.push_back(flower);
            if (immediate)
            {
                flower.sprite->setLocalScale2D(FOLIAGE_SCALE);
                continue;
            }
            // Each flower waits 0 to 0.75 s, swells for 0.5 to 0.65 s and settles in 0.15 s, so
            // the bloom takes at most 1.55 s.
            const float swell = random10000() * 0.000015f + 0.5f;
            const float delay = random10000() * 0.000075f;
            Kelvane::ActionSequence* sequence = new Kelvane::ActionSequence();
            sequence->addAction(new Kelvane::Action_Delay(delay));
            sequence->addAction(new Kelvane::Action_NodeScaleTo(flower.sprite, FLOWER_SWELL, swell, true));
            sequence->addAction(new Kelvane::Action_NodeScaleTo(flower.sprite, FOLIAGE_SCALE, 0.15f, true));
            opening->addAction(sequence);
        }
        if (opening)
            mTimeline.addActionToTrack(TRACK_FLOWERS, opening);
    }

    // ---------------------------------------------------------------------------------------------------------
    // Every update

    template <class T>
    bool Plant::_fall(T& piece, float dt)
    {
        // Serves leaves and flowers alike through their common field names. It returns true once
        // alpha is under GONE_ALPHA, about 2.75 to 3.6 s after the fall began, and the caller then
        // drops the record; the sprite is only hidden, as the plant's sprite list still holds it.
        Sprite* sprite = piece.sprite;
        sprite->setLocalAngleZ(sprite->getLocalAngleZ() + piece.spinSpeed * dt);
        piece.fallVelocityY = std::min(piece.fallVelocityY + 5.5f * dt, piece.maxFallSpeed);
        piece.fallVelocityX += piece.driftSpeed >= 0.0f ? 2.5f * dt : -2.5f * dt;
        if (std::fabs(piece.fallVelocityX) >= std::fabs(piece.driftSpeed))
            piece.fallVelocityX = piece.driftSpeed;
        // The velocity is subtracted, so a positive fallVelocityY moves the piece down and a
        // positive drift moves it left.
        sprite->setLocalPosition2D(sprite->getLocalPosition2D() - Vector2(piece.fallVelocityX, piece.fallVelocityY) * dt);
        piece.alpha -= piece.fadeSpeed * dt;
        const int a = std::max(0, static_cast<int>(piece.alpha));
        sprite->setColor(Kelvane::Color(a, a, a, a));
        if (piece.alpha >= GONE_ALPHA)
            return false;
        sprite->setVisible(false);
        return true;
    }

    void Plant::_swayLeaf(LeafInfo& leaf, float dt)
    {
        if (leaf.windAnimation)
        {
            if (leaf.isWindHit)
                leaf.windAnimation->play();
            else
                leaf.windAnimation->pause();
        }
        const float a = leaf.sprite->getLocalAngleZ();
        float step = leaf.swayAcceleration * dt * (leaf.swayDirection ? 1.0f : -1.0f);
        // swayDirection is true on the side of greater angles. The push goes outwards until the
        // leaf is 0.1 from rest, then back until it crosses the rest angle, where the side flips.
        // swayReversed remembers the way back; without it the push would turn outwards again as
        // soon as the leaf came within the tolerance.
        if (std::fabs(a - leaf.restAngle) > SWAY_TOLERANCE || leaf.swayReversed)
        {
            step = -step;
            leaf.swayReversed = true;
        }
        float pushed = step;
        float limit = 1.0f;
        if (leaf.isWindHit)
        {
            pushed = step + (leaf.windFromBack ? -WIND_PUSH : WIND_PUSH) * dt;
            if ((step < 0.0f && pushed < 0.0f) || (step > 0.0f && pushed > 0.0f))
                leaf.swayReversed = true;
            limit = WIND_SPEED_LIMIT;
        }
        // Without a hit the limit is maxSwaySpeed alone, so speed left over from a gust is cut in
        // the first calm update.
        const float fastest = limit * leaf.maxSwaySpeed;
        leaf.swaySpeed = std::max(-fastest, std::min(fastest, leaf.swaySpeed + pushed));
        const float angle = std::max(leaf.restAngle - SWAY_LIMIT, std::min(leaf.restAngle + SWAY_LIMIT, a + leaf.swaySpeed * dt));
        leaf.sprite->setLocalAngleZ(angle);
        if (leaf.swayDirection && angle < leaf.restAngle)
        {
            leaf.swayDirection = false;
            leaf.swayReversed = false;
        }
        else if (!leaf.swayDirection && angle > leaf.restAngle)
        {
            leaf.swayDirection = true;
            leaf.swayReversed = false;
        }
        leaf.isWindHit = false;
    }

    void Plant::_updateLeaves(float dt)
    {
        // Tips are refreshed before anything moves, so wind tests use the angles from before this
        // update's sway. Falling comes next and removes finished records; the sway then skips
        // dying leaves, which _fall already spins.
        for (LeafInfo& leaf : mLeaves)
        {
            leaf.direction = upTurnedBy(leaf.sprite->getLocalAngleZ());
            leaf.tipPosition = leaf.sprite->getLocalPosition2D() + leaf.direction * 3.0f;
        }
        // A removed record's successor moves into its place and waits for the next update.
        for (size_t i = 0; i < mLeaves.size(); ++i)
        {
            if (mLeaves[i].isDying && _fall(mLeaves[i], dt))
                mLeaves.erase(mLeaves.begin() + static_cast<long>(i));
        }
        for (size_t i = 0; i < mFlowers.size(); ++i)
        {
            if (mFlowers[i].isDying && _fall(mFlowers[i], dt))
                mFlowers.erase(mFlowers.begin() + static_cast<long>(i));
        }
        for (LeafInfo& leaf : mLeaves)
        {
            if (!leaf.isDying)
                _swayLeaf(leaf, dt);
        }
    }
}
