#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Core/Vector2.h>

namespace Pondle
{
    class FluidParticle;
    class FluidSimulation;
    class InteractiveObject;
    class World;

    /// The plant growth values a level gives its plants.
    struct PlantParameters
    {
        float maxWidth;
        float minWidth;
        float segmentGrowthTime; ///< seconds
        float segmentDeathTime;  ///< seconds
        float segmentLength;
        float startSegmentLength;
    };

    /// What the world needs of one class of level object beyond the base class: how to make one, how to hand
    /// it the world's and the rules' callbacks, and the few class-specific calls the world makes. Each class
    /// has its kind under its type number (InteractiveType); a type without a kind makes a plain object.
    class LevelObjectKind
    {
    public:
        virtual ~LevelObjectKind();
        /// A new object at `position` (world units), `angle` radians and `scale`; the caller owns it.
        virtual InteractiveObject* create(World& world, const Kelvane::Vector2& position, float angle,
                                          const Kelvane::Vector2& scale) const = 0;
        /// Installs the world's and the rules' callbacks on a new object of this kind.
        virtual void connect(World& world, InteractiveObject& object) const;
        /// Offers a particle that lies in the object's box; `consumed` says the object took it. The base asks
        /// the object's particleHasCollided with the shape that holds the particle, when one does.
        virtual void collide(FluidSimulation& simulation, InteractiveObject& object, FluidParticle& particle,
                             bool& consumed) const;
        /// After the object was offered every particle of its box in a step; nothing in the base.
        virtual void collisionsDone(InteractiveObject& object) const;
        /// True once when the object marked a particle as contaminated since the last call; false in the base.
        virtual bool takeContaminationMark(InteractiveObject& object) const;
        /// The level's plant values; nothing in the base.
        virtual void setPlantParameters(InteractiveObject& object, const PlantParameters& parameters) const;
        /// Lays a track object along `points` (the track's own units); nothing in the base.
        virtual void followPath(InteractiveObject& track, const std::vector<Kelvane::Vector2>& points) const;
        /// Whether the object is a vacuum, which gets a cloud attraction field; false in the base.
        virtual bool isVacuum(const InteractiveObject& object) const;
        /// Gives a vacuum its attraction field (owned by the world); nothing in the base.
        virtual void setAttractionField(InteractiveObject& vacuum, InteractiveObject* field) const;
        /// Pairs `object` with `partner` ("ConnectedFan"), both ways; nothing in the base.
        virtual void linkFan(InteractiveObject& object, InteractiveObject& partner) const;
        /// Whether the object can still put `fluid` (0 .. 4) into the level; false in the base.
        virtual bool canStillGive(const InteractiveObject& object, int fluid) const;
        /// A wind particle looks ahead to `look` (world units) moving along `direction` (unit): the object's
        /// leaves within reach of it flap; nothing in the base.
        virtual void windLooksAt(InteractiveObject& object, const Kelvane::Vector2& look,
                                 const Kelvane::Vector2& direction) const;
    };

    /// The kinds by type number; every class of the game's level objects is registered from the start.
    class LevelObjectKinds
    {
    public:
        /// Registers `kind` for `type` (null: none) and returns the kind it replaces.
        static std::shared_ptr<const LevelObjectKind> set(int type, std::shared_ptr<const LevelObjectKind> kind);
        /// The kind of `type`; null when none is registered.
        static const LevelObjectKind* find(int type);
        /// The type number of a level file's "Type" text (compared in lower case); 0 for none or an unknown one.
        static int typeForName(const std::string& name);
    };
}
