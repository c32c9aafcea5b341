#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/Vector2.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/Grid.h>

namespace Pondle
{
    class FluidParticle;
    class FluidSimulation;
    class InteractiveObject;

    /// The level's objects: the object list (owned, in creation order) and its lists by class, the fluids touch
    /// and endless spouts can still give, the values the level file hands its objects, and the state the
    /// objects' events leave for the world's decorations and the gameplay screen. It offers the fluid to the
    /// objects every step and says what they can still give; what an offer comes to (effects, sounds, the delete
    /// list) it reports to its caller. Owned by the world; needs no world itself, so it can be filled and run over
    /// a fluid simulation alone. Main thread.
    class LevelObjects
    {
    public:
        /// A region of the level file: the fluid of its cells (both corners inclusive) gets a starting velocity.
        struct RegionInfo
        {
            GridCell topLeft;
            GridCell bottomRight;
            Kelvane::PropertyList properties;
        };

        /// The pulse of a thrown flip switch: seconds since it was thrown and pulses emitted.
        struct SwitchAnimInfo
        {
            float time = 0.0f;
            int count = 0;
        };

        /// What the collectible callback receives when a collectible is picked up; lives for the call only.
        struct CollectibleNotice
        {
            std::string collectibleId;
            Kelvane::Vector2 position;  ///< world units
            Kelvane::Vector2 size;      ///< world size of its first sprite
            Kelvane::Color colour;
        };

        /// What offering one particle to one object came to; reported only when it came to something.
        struct Offer
        {
            InteractiveObject& object;
            FluidParticle& particle;
            Kelvane::Vector2 position; ///< the particle's position before the object acted on it
            int fluid;                 ///< the particle's fluid before the object acted on it
            bool contaminated;         ///< the object marked the particle as contaminated
            bool consumed;             ///< the object took the particle: it leaves the level
            bool cloudAtVacuum;        ///< a vacuum was offered a cloud particle it did not take
        };
        using OfferHandler = std::function<void(const Offer&)>;

        LevelObjects() = default;
        ~LevelObjects();
        LevelObjects(const LevelObjects&) = delete;
        LevelObjects& operator=(const LevelObjects&) = delete;

        /// Forgets what the last level's objects left (spout tables, goal preset, regions, the toadstool's flag,
        /// pending loads); the level file's values stay until a level file names its own.
        void startLevel();
        /// Deletes every object, the last first, and empties the lists.
        void clear();
        /// Appends an object the caller made and loaded itself (the editor's paste), to be deleted with the rest.
        void adopt(InteractiveObject* object) { mObjects.push_back(object); }
        /// Takes `object` out of every list (it is not deleted).
        void forget(InteractiveObject* object);
        /// Moves a held object to the end of the list (front: drawn last) or its start; nothing for another one.
        void reorder(InteractiveObject* object, bool toFront);
        bool hasObjectOfType(int type) const;
        /// Whether a touch or endless spout, or an object of the level (its kind's canStillGive), can still put
        /// the fluid (0 .. 4) into the level.
        bool spoutsCanGive(int fluid) const;
        bool objectsCanGive(int fluid) const;
        /// Links every object naming a "Parent" to that object, keeping its world transform; a parent that
        /// would make the links loop is refused with a warning.
        void linkParents();

        /// Offers every particle inside an object's box to that object (doors and portals take their fluid
        /// through their generators, so they are skipped), in object order, through the neighbour-grid cells
        /// under the box only; `handler` hears every offer that came to something, as it happens.
        void collideWithFluid(FluidSimulation& simulation, const OfferHandler& handler);

        std::vector<InteractiveObject*> mObjects; ///< owned, in creation order
        std::vector<InteractiveObject*> mSpouts;
        std::vector<InteractiveObject*> mSwitches;
        std::vector<InteractiveObject*> mPortals;
        std::vector<InteractiveObject*> mStarSeeds;
        bool mTouchSpoutFluids[PondleConstants::FT_Count] = {};
        bool mInfiniteSpoutFluids[PondleConstants::FT_Count] = {};
        int mPendingLoads = 0;
        bool mToadstoolAchievementPending = true; ///< the toadstool's achievement may still advance this level play

        // What the level file and its requirement string give the objects.
        std::vector<RegionInfo> mRegions;
        std::string mGoalPreset;
        bool mSteamGnomes = false;
        bool mFlippedGnomes = false;
        std::vector<std::string> mAllowedFluids;
        float mPlantMaxWidth = 5.85f;
        float mPlantMinWidth = 3.8f;
        float mPlantSegmentGrowthTime = 0.12f;
        float mPlantSegmentDeathTime = 0.04f;
        float mPlantSegmentLength = 1.5f;
        float mPlantStartSegmentLength = 5.0f;
        float mBreezeDistance = 1.0f;
        float mBreezeSpeed = 0.3f;
        int mNumOfRays = 9;

        // What the objects' events leave for the decorations and the gameplay screen.
        std::vector<InteractiveObject*> mSwitchesOn;
        std::map<InteractiveObject*, SwitchAnimInfo> mSwitchPulses;
        Kelvane::Vector2 mCollectibleRingPosition;
        float mCollectibleRingCountdown = 0.0f;
        /// Receives a CollectibleNotice*; set by the gameplay screen.
        Kelvane::SharedPtr<Kelvane::Callback> mCollectibleCallback;
        bool mStarseedDead = false; ///< a star seed was killed (the gameplay screen reads it)

    private:
        void _collideObject(FluidSimulation& simulation, InteractiveObject& object, const OfferHandler& handler);
    };
}
