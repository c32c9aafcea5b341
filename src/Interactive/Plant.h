#pragma once

#include <vector>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Pondle/Interactive/InteractiveObject.h>

namespace Kelvane
{
    class ActionConcurrent;
    class ParticleSet;
    class SpriteAnimation;
}

namespace Pondle
{
    class ObjectRibbon;

    /// One leaf of a plant: where it sits and points, how it sways and unfolds, how it falls. The wind reads
    /// the leaves through Plant::getLeaves and reports hits through Plant::windHitLeaf. Angles in radians,
    /// speeds per second, alpha 0 .. 255.
    struct LeafInfo
    {
        Kelvane::Sprite* sprite;        ///< held by the plant's background sprites
        int type;                       ///< 0 left of the stem, 1 right, 2 the top leaf
        bool isGrown;
        int growSteps;
        int growStepsDone;
        float startAngle;
        Kelvane::Vector2 direction;
        float restAngle;
        float targetAngle;
        Kelvane::Vector2 sideDirection;
        bool isDying;
        float driftSpeed;
        float maxFallSpeed;
        float fallVelocityX;
        float fallVelocityY;
        float spinSpeed;
        float alpha;
        float fadeSpeed;
        bool isWindHit;
        Kelvane::SharedPtr<Kelvane::SpriteAnimation> windAnimation;
        float windRadiusSquared;
        Kelvane::Vector2 tipPosition;
        bool windFromBack;
        bool swayDirection;
        bool swayReversed;
        float swayAcceleration;
        float maxSwaySpeed;
        float swaySpeed;
    };

    /// A level object that grows a stem when water touches it, one segment per particle up to its maximum
    /// length, with leaves along it and flowers at full length; acid kills it, shrinks it one segment per
    /// particle and finally destroys it. The stem is a ribbon from its foot along the plant's up direction.
    /// Lengths are world units, times seconds, angles radians.
    class Plant : public InteractiveObject
    {
    public:
        /// One flower: its sprite (held by the plant's foreground sprites) and how it falls.
        struct Flower
        {
            Kelvane::Sprite* sprite;
            bool isDying;
            float driftSpeed;
            float maxFallSpeed;
            float fallVelocityX;
            float fallVelocityY;
            float spinSpeed;
            float alpha;
            float fadeSpeed;
            float unused1;
            float unused2;
        };

        static const char* const PLANT_SPRITE_FILENAME;
        static const char* const LEAF_SPRITE_FILENAME;
        static const char* const FLOWER_SPRITE_FILENAME;

        /// A plant at `position` growing along (0, 1) turned by `angle`; the scale is always (1, 1). Requests
        /// its grow and dying loops (sound groups 121 and 122).
        Plant(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale);
        /// Frees the stem, the particles, the sprites and the timeline.
        ~Plant() override;

        /// The base keys, then MaxLength and StartLength.
        void setProperties(const Kelvane::PropertyList& properties) override;
        /// The level's plant settings: widths of the stem at full length and at none, seconds per growth and
        /// shrink step; the two segment lengths are accepted and not applied. Valid after loading.
        void setLevelProperties(float maxWidth, float minWidth, float segmentGrowthTime, float segmentDeathTime,
                                float segmentLength, float startSegmentLength);
        /// Steps, loops, foliage, bloom, the stem's refresh, full length and the particle bursts.
        void update(float dt) override;
        /// The background sprites (leaves among them), then the stem.
        void drawBackground(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
        /// The foreground sprites, then the live burst particles.
        void draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
        /// Water grows it, acid kills and shrinks it; other fluids bounce off.
        void particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                 bool& consumed) override;
        /// Pauses the playing loops unless muted.
        void stopSounds() override;

        bool getIsDead() const { return mIsDead; }
        /// The leaves, in the order windHitLeaf indexes; valid until the plant's next update.
        const std::vector<LeafInfo>& getLeaves() const { return mLeaves; }
        /// A wind particle moving along `windDirection` (unit) hit leaf `index`; an index out of range is ignored.
        void windHitLeaf(int index, const Kelvane::Vector2& windDirection);
        /// A wind particle moving along `windDirection` (unit) looks ahead to `look` (world units): unless the
        /// plant is dead, every leaf whose tip lies within its wind radius of that point is hit.
        void windLooksAt(const Kelvane::Vector2& look, const Kelvane::Vector2& windDirection);

        ObjectRibbon* mStemRibbon;
        Kelvane::Vector2 mStemFoot;
        int mStemShapeIndex;
        float mGrowthFraction;
        float mStepStartFraction;
        float mStemWidth;
        float mStepStartWidth;
        float mWidthStep;
        Kelvane::Vector2 mStemTop;
        Kelvane::Vector2 mStemTarget;
        Kelvane::Vector2 mStepStartTop;
        Kelvane::Vector2 mUpDirection;
        int mPendingGrowthSteps;
        int mPendingDyingSteps;
        int mMaxLength;
        int mStartLength;
        int mLength;
        bool mFullyGrown;
        bool mIsDead;
        bool mRestoreOnDyingStep;
        Kelvane::SharedPtr<Kelvane::SpriteAnimation> mTipAnimation;
        bool mDestroyed;
        Kelvane::ParticleSet* mParticles;
        Kelvane::SharedPtr<Kelvane::SoundEffectInstance> mGrowSound;
        Kelvane::SharedPtr<Kelvane::SoundEffectInstance> mDyingSound;
        std::vector<LeafInfo> mLeaves;
        std::vector<Flower> mFlowers;
        float mMaxWidth;
        float mMinWidth;
        float mSegmentGrowthTime;
        float mSegmentDeathTime;
        float mSegmentLength;
        float mStartSegmentLength;
        Kelvane::ActionTimeline mTimeline;
        int mSettleFrames;
        /// False for a plant without a maximum length: it shows nothing and grows nothing.
        bool mUsable;

        static constexpr int TRACK_STEPS = 0;
        static constexpr int TRACK_FLOWERS = 1;
        static constexpr int TRACK_SOUND_TAIL = 2;

    protected:
        void _initFinished() override;
        /// Sound delivery for groups 121 (grow) and 122 (dying).
        void _gotPlantSound(void* params);

    private:
        // ---- stem and life (Plant.cpp) ----
        Kelvane::Sprite* _tipSprite() const;
        void _buildStem();
        void _refreshStem();
        void _die();
        void _destroyPlant();
        void _updatePlantGrowth();
        void _updatePlantDying();
        void _stepLoopSounds();
        void _stepParticles(float dt);
        void _burst(const Kelvane::Vector2& at, float sizeBase, float sizeScale);
        void _spawnPlantDamageParticles(const Kelvane::Vector2& at);
        void _spawnPlantDeathParticles();
        void _incrementPlantGrowthAchievement();
        void _incrementPlantDeathAchievement();
        void _setFoliageDying();

        // ---- leaves and flowers (PlantFoliage.cpp) ----
        void _initLeaves();
        void _spawnFlowers(bool immediate);
        void _updateLeaves(float dt);
        void _addLeafStepActions(Kelvane::ActionConcurrent& group);
        void _swayLeaf(LeafInfo& leaf, float dt);
        template <class T>
        static bool _fall(T& piece, float dt);
        Kelvane::Sprite* _makeDetachedSprite(const char* name, const char* file, const Kelvane::Vector2& size,
                                             bool foreground);
    };
}
