#pragma once

#include <deque>
#include <map>
#include <vector>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Pondle/Interactive/InteractiveObject.h>
#include <Pondle/Interactive/ObjectRibbon.h>
#include <Pondle/Interactive/ObjectWind.h>
#include <Pondle/Core/Grid.h>

namespace Kelvane
{
    class Texture;
}

namespace Pondle
{
    class WindGenerator;

    /// The most trace steps a vacuum runs per update: 100, or 20 once a generator is made on a weak device.
    extern int MAX_FRAMES_TO_SIMULATE_PER_FRAME;

    /// Handed to a wind generator's state-change callback when it breaks; lives for the call only.
    struct WindGeneratorStateChangeParameters
    {
        WindGenerator* generator;  ///< not owned
        int state;                 ///< 3 broken
    };

    /// A fan blows wind particles from a short emission line across its front; a vacuum traces four suction
    /// bands outward from its mouth, writes a suction velocity into the wind field along them, draws them as
    /// scrolling ribbons and swallows clouds and cloud water that reach its mouth, which the fan it names blows
    /// back out. Acid breaks a generator and its partner. The world also makes short breezes from this class.
    class WindGenerator : public InteractiveObject
    {
    public:
        enum GeneratorType
        {
            WGT_Fan = 0,
            WGT_Vacuum = 1
        };

        enum State
        {
            WGS_Working = 1,
            WGS_Broken = 3
        };

        static const char* const VACUUM_BAND_SPRITE_FILE;
        static constexpr int BAND_COUNT = 4;
        /// mBreezePhase of a breeze that has blown: the world removes it.
        static constexpr int BREEZE_FINISHED = 2;

        /// A working generator at `position`, `angle` radians, `scale`; the two ints and the world are not used.
        WindGenerator(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale, int, int, World*);
        /// Deletes the ribbons; unlinks its partner, which keeps no pointer to it.
        ~WindGenerator() override;

        /// The base keys, then the kind, speed, distance, emission line, breeze and legacy flag.
        void setProperties(const Kelvane::PropertyList& properties) override;
        /// Attraction field, timers, breeze clock, then (working and on) the vacuum's pass and trace, the
        /// cloud hand-back and the fan's emission.
        void update(float dt) override;
        /// Water is consumed, acid breaks the generator, a vacuum swallows clouds and cloud water.
        void particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                 bool& consumed) override;
        /// The base's background, then a working vacuum's bands.
        void drawBackground(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
        /// Forgets a destroyed partner or attraction field.
        void notifyObjectDestroyed(InteractiveObject* object) override;
        /// Once per frame; nothing.
        void postUpdate(float dt);

        /// Breaks the generator and its partner for good.
        void destroy();
        /// Whether it is working and in view.
        bool shouldCreateNoise() const;
        /// Whether the vacuum this fan serves holds swallowed clouds.
        bool getIsSpawningCloudsAtFan() const { return mCloudsWaiting; }
        /// Links this vacuum to `fan` (both not owned) in both directions, unlinking a fan it had; null unlinks.
        void connectFan(WindGenerator* fan);
        /// Places the attraction field (when it has one) on this generator and fills mCloudAttractionCells from
        /// its shapes through `wind`; without a field the cells are emptied.
        void calculateCloudAttractionField(ObjectWind& wind);
        /// The cloud particles swallowed and not yet handed back, in order (validated: none a reused slot).
        std::vector<FluidParticle*> swallowedClouds();
        /// The cloud-water particles swallowed, in order (validated).
        std::vector<FluidParticle*> swallowedCloudWater();
        /// Whether this vacuum holds swallowed `fluid` (-1: any) that its fan, working and on now or later, will
        /// hand back to the level: its clouds, and the cloud water swallowed with them.
        bool willHandBack(int fluid) const;

        /// The callback (may be empty) that receives WindGeneratorStateChangeParameters.
        void setStateChangedCallback(Kelvane::SharedPtr<Kelvane::Callback> callback) { mStateChangedCallback = callback; }

        /// A swallowed fluid particle: the pointer, and what it must still be for it to be the same one.
        struct Swallowed
        {
            FluidParticle* particle;
            int fluidType;
            int slot;
        };

        Kelvane::SharedPtr<Kelvane::Callback> mStateChangedCallback;
        int mState;
        Kelvane::Vector2 mLineStart;
        Kelvane::Vector2 mLineEnd;
        float mLineLength;
        int mLineSteps;
        float mLineStepSpacing;
        int mLineIndex;
        float mEmissionRate;
        float mEmissionTime;
        float mWindSpeed;
        float mTraceTimeFactor;
        float mWindDistance;
        float mBreezeTime;
        int mBreezePhase;
        int mIsBreeze;
        int mGeneratorType;
        WindGenerator* mConnectedVacuum;
        WindGenerator* mConnectedFan;
        int mBandIndex;
        std::vector<Kelvane::Vector2> mBandPoints[BAND_COUNT];
        ObjectRibbon* mBandRibbons[BAND_COUNT];
        std::deque<Swallowed> mSwallowedClouds;
        std::deque<Swallowed> mRecentlySwallowedClouds;
        std::deque<Swallowed> mSwallowedCloudVudad;
        int mSpawnSlot;
        float mSpawnTime;
        float mBurstTime;
        bool mSpawningClouds;
        bool mCloudsWaiting;
        Kelvane::SharedPtr<Kelvane::Texture> mBandTexture;
        Kelvane::Vector2 mLastPosition;
        float mLastAngle;
        InteractiveObject* mCloudAttractionField;
        std::map<GridCell, Kelvane::Vector2> mCloudAttractionCells;
        bool mLegacy;
        bool mBrokenConsumes;
        Kelvane::ActionTimeline mTimeline;
        bool mTraceActive;
        float mTracePointTime;
        WindTraceParticle mTraceParticle;
        int mTraceSteps;
        int mTraceStepsDone;
        float mTraceDamping;

    protected:
        /// A vacuum whose line has more points than it has bands keeps four.
        void _initFinished() override;

    private:
        void _stepAttractionField(ObjectWind* wind);
        void _stepEmission(ObjectWind* wind, const Kelvane::Vector2& direction, const Kelvane::Vector2& along);
        void _simulateWindEndPosition(ObjectWind* wind, const Kelvane::Vector2& along);
        void _setupSimulatedParticle(const Kelvane::Vector2& start, const Kelvane::Vector2& direction);
        bool _traceStep(ObjectWind* wind);
        void _finishTrace();
        void _spawnCloudParticleFromFan(float dt, const Kelvane::Vector2& direction);
        void _handBack(std::deque<Swallowed>& from, const Kelvane::Vector2& position, const Kelvane::Vector2& motion);
        void _swallow(FluidParticle& particle);
        void _swallowCloudWaterNear(const Kelvane::Vector2& contact);
        void _releaseRecentClouds();
        bool _acceptsSteps(int steps) const;
        static bool _stillSwallowed(const Swallowed& entry);
        static std::vector<FluidParticle*> _valid(const std::deque<Swallowed>& list);
    };
}
