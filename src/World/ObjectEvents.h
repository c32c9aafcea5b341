#pragma once

#include <Kelvane/Core/Vector2.h>
#include <Pondle/World/LevelObjects.h>

namespace Pondle
{
    class Effects;
    class FluidParticle;
    class GameState;
    class InteractiveObject;
    class LevelSeams;
    class WorldSounds;

    /// The world's answers to what level objects report: splashes, rings and bursts of effect particles, sounds,
    /// achievement and player counters, the running switches, the collectible ring and notice, and the reports to
    /// the level's rules. The objects report through the world's callbacks, which hand the reports on here.
    /// Owned by the world; main thread.
    class ObjectEvents
    {
    public:
        /// The parts the answers act on, all outliving it; seams is read at every report (null: none).
        ObjectEvents(LevelObjects& objects, Effects& effects, WorldSounds& sounds, LevelSeams* const& seams);
        ObjectEvents(const ObjectEvents&) = delete;
        ObjectEvents& operator=(const ObjectEvents&) = delete;

        /// The rules told of spout activity and switch changes (not owned).
        void setGameState(GameState* rules) { mGameState = rules; }

        /// A spout's SpoutStateChangeParameters: a splash and the pour sound, once the level has loaded.
        void spoutStateChanged(void* parameters);
        /// A switch's SwitchStateChangeParameters: the switches running, their pulses and loop sound.
        void switchStateChanged(void* parameters);
        /// A star seed's StarSeedStateChangeParameters: the reports a player should see and hear.
        void starSeedStateChanged(void* parameters);
        /// A collectible's CollectibleFoundParameters.
        void collectibleFound(void* parameters);
        /// A wind generator's WindGeneratorStateChangeParameters.
        void windGeneratorStateChanged(void* parameters);

        /// A star seed reports `state` (4 full, 5 killed, other values other changes) at `position`.
        void starSeedChanged(InteractiveObject* seed, int state, const Kelvane::Vector2& position, int gnomeType);
        /// A collectible was picked up; the notice goes to the collectible callback.
        void collectibleCollected(InteractiveObject* collectible, const LevelObjects::CollectibleNotice& notice);
        /// A wind generator reports `state` (3: destroyed by acid); `vacuum` for a vacuum.
        void windGeneratorChanged(InteractiveObject* generator, int state, bool vacuum);
        /// What an object did with the fluid it was offered, shown: the contamination spark, and for fluid it
        /// consumed a seed's acid smoke, a vacuum's spray, a switch's spray or its death by acid, a plant's splash
        /// or burn; a vacuum offered a cloud it did not take wants its collision sound.
        void fluidOffered(const LevelObjects::Offer& offer);

    private:
        void _consumedEffects(InteractiveObject& object, FluidParticle& particle, const Kelvane::Vector2& p,
                              int fluid);
        /// Acid killed the switch: smoke and crackles over it and every object it drives, and its death sounds.
        void _switchKill(InteractiveObject& object, const Kelvane::Vector2& position);

        LevelObjects& mObjects;
        Effects& mEffects;
        WorldSounds& mSounds;
        LevelSeams* const& mLevelSeams;
        GameState* mGameState = nullptr;
    };
}
