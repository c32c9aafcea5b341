#pragma once

#include <deque>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <Pondle/Core/GameConstants.h>
#include <Pondle/Interactive/InteractiveObject.h>

namespace Kelvane
{
    class ParticleEmitter;
}

namespace Pondle
{
    class Generator;
    class Spout;

    /// Handed to a spout's state-change callback for every unit that passes through it; lives for the call.
    struct SpoutStateChangeParameters
    {
        Spout* spout;
        int event;           ///< always 1: a unit passed through the spout
        float x, y;          ///< where, world units
        int fluidType;       ///< -1 when an intake passed the unit on
        float temperature;   ///< set for emitted particles only
        bool mute;           ///< the spout's Mute flag
    };

    /// Handed to a spout's particles-added callback, which may lower `count`; lives for the call.
    struct AddParticlesCallbackParameters
    {
        Spout* spout;
        int fluidType;
        int count;
    };

    /// Puts fluid into the level and takes it out: open spouts emit their supply while on, touch spouts while
    /// held, drains swallow what touches them, intakes pass what they swallow to connected spouts and their
    /// generator, and particlinators receive from intakes and may break apart.
    class Spout : public InteractiveObject
    {
    public:
        enum SpoutType
        {
            SPT_OpenSpout = 0,
            SPT_TouchSpout = 1,
            SPT_Drain = 2,
            SPT_Intake = 3,
            SPT_Particlinator = 4
        };

        /// One sprite of a particlinator and the animations it plays.
        struct ParticlinatorPiece
        {
            int spriteIndex;
            std::string idleAnimation;
            std::string shootAnimation;
            std::string breakAnimation;
        };

        /// One unit of supply: a fluid and its temperature.
        typedef std::pair<PondleConstants::FluidType, float> Unit;

        /// An open spout at `position`, `angle` radians, `scale`, emitting into `simulation` (not owned; may be
        /// null for a spout that is only shown).
        Spout(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale,
              FluidSimulation* simulation);
        ~Spout() override;

        /// The base keys, then the spout's own (kind, emission, supply, connections' fluids, sprites).
        void setProperties(const Kelvane::PropertyList& properties) override;
        /// The base step, timers, the mouth check, emission or use of the queue, particlinator, valve, emitter.
        void update(float dt) override;
        /// The base drawing, then the particle emitter on every call; on the back layer first a linked intake's
        /// links.
        void draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;
        /// Drains swallow, intakes pass the particle on, other kinds (and any spout that is off) are solid.
        void particleHasCollided(FluidSimulation& simulation, FluidParticle& particle, int shapeIndex,
                                 bool& consumed) override;
        /// A touch spout turns on (sound group 90).
        void handleTouchDown(const Kelvane::Vector2& pos) override;
        /// Nothing.
        void handleTouchMoved(const Kelvane::Vector2& pos, const Kelvane::Vector2& prevPos) override;
        /// A touch spout turns off (sound group 91).
        void handleTouchUp(const Kelvane::Vector2& pos) override;
        /// Keeps the touch.
        bool handleLostTouch() override;
        /// Forgets a destroyed connected spout (with its window) or generator.
        void notifyObjectDestroyed(InteractiveObject* object) override;

        /// Offers `count` units; false when refused (removed, off, full, blocked, or the callback said 0).
        bool addParticles(PondleConstants::FluidType fluid, int count, float temperature);
        /// Empties the queue; with `infinite` it holds one unit that is never used up.
        void setInfiniteParticles(PondleConstants::FluidType fluid, bool infinite, float temperature);
        /// Connects `target` (not owned) with a share of `probability` x 100 of the intake's draws.
        void addConnectedSpout(Spout* target, float probability);
        /// Links `generator` (not owned); with `configure` the spout's fluid sets configure it.
        void addGenerator(Generator* generator, bool configure);
        bool hasGenerator(Generator* generator) const;
        /// Unlinks the first occurrence; false when not linked.
        bool removeGenerator(Generator* generator);
        /// The mouth in world units, `extra` further along the mouth's direction.
        Kelvane::Vector2 getWorldMouthPosition(float extra) const;
        /// An open spout's infinite fluid, else -1.
        int getInfiniteSpoutFluidType() const;
        /// A touch spout's fluid, else -1.
        int getTouchSpoutFluidType() const;
        /// An intake that passes what it swallows on to spouts of its own, not a goal: the player sees its links.
        bool isLinkedIntake() const;
        /// Whether the spout can still put `fluid` (-1: any) into the level: an open or touch spout that holds a
        /// unit of it, can still be on (a touch spout whenever a finger holds it) and whose mouth is not shut by
        /// material no finger digs away.
        bool canStillEmit(int fluid) const;

        /// The callback (may be empty) that receives SpoutStateChangeParameters.
        void setStateChangeCallback(Kelvane::SharedPtr<Kelvane::Callback> callback) { mStateChangeCallback = callback; }

        static constexpr int RECENT_CAPACITY = 3;
        /// The most units a spout's queue holds unless its level says otherwise, and the most a level may give it
        /// to start with: some 8 MB of queue.
        static constexpr int MOST_SUPPLY = 1000000;

        Kelvane::Vector2 mMouthOffset;
        FluidParticle* mRecentParticles[RECENT_CAPACITY];
        int mRecentHead;
        int mRecentCount;
        float mOffsetVariation;
        int mSpoutType;
        FluidSimulation* mFluidSimulation;
        float mExpulsionAngle;
        float mExpulsionAngleVariation;
        float mParticleSpeed;
        float mSprinklerWidth;
        int mSprinklerSteps;
        int mSprinklerStep;
        bool mLegacySprinkler;
        bool mMouthBlocked; ///< material covers the mouth
        bool mMouthFlooded; ///< fluid the next drop would press on stands at the mouth
        int mTemperatureMode;
        int mFluidType;
        std::deque<Unit> mQueue;
        int mParticleQueueThreshold;
        int mParticlesPerSecond;
        float mEmitAccumulator;
        Kelvane::SharedPtr<Kelvane::Callback> mStateChangeCallback;
        Kelvane::SharedPtr<Kelvane::Callback> mAddParticlesCallback;
        std::vector<Spout*> mConnectedSpouts;
        std::vector<std::pair<int, int>> mConnectedSpoutWindows;
        int mValveIndex;
        std::vector<Generator*> mGenerators;
        bool mInfinite;
        bool mCutHole;
        bool mIsGoal;
        std::string mGoalPreset;
        int mDrainSpriteIndex;
        Kelvane::ParticleEmitter* mParticleEmitter;
        std::vector<ParticlinatorPiece> mParticlinatorPieces;
        bool mParticlinatorSoundPlayed;
        std::set<PondleConstants::FluidType> mAllowedFluids;
        std::set<PondleConstants::FluidType> mBlockedFluids;
        float mShootTimer;
        /// A finger let go of the spout this frame; its sound waits for the step, as the same finger held still
        /// comes back as a new touch straight after its end.
        bool mTouchEndPending = false;

    protected:
        void _initFinished() override;
        /// Animation events of the drain sprite and the particlinator pieces: the break ends the spout.
        void _particlinatorSpriteCallback(void* params);

    private:
        void _readKind(const ObjectProperties& keys);
        void _readSprinkler(const ObjectProperties& keys);
        void _readSupply(const ObjectProperties& keys);
        void _readEmitter(const ObjectProperties& keys);
        void _readParticlinator(const ObjectProperties& keys);
        Kelvane::Sprite* _spriteAt(int index) const;
        void _updateMouthBlocked();
        bool _mouthSealed() const;
        void _rebuildSpoutFluids(bool touchSpouts);
        bool _emit(const Unit& unit, float dt);
        void _clearMouth(const Kelvane::Vector2& spawn);
        void _stepParticlinator(float dt);
        void _stepValve(float dt);
        void _report(const Kelvane::Vector2& position, int fluid, float temperature);
        void _intakeTakes(FluidParticle& particle, bool& consumed);
        void _explode(const Kelvane::Vector2& centre, float radius, float force);
        void _deleteEmitter();
        /// A ring of dots round a linked intake and round each spout it feeds, and a dotted line between them,
        /// in the links' colour.
        void _drawLinks(Kelvane::SpriteBatch* batch) const;
    };
}
