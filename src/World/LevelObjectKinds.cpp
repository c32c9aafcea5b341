/*
 * Lets level objects of different classes be created, wired up and driven through one interface,
 * chosen by type number. LevelObjectKinds::typeForName turns a name into a type, find gives the
 * kind registered for it, create builds the object, and connect then hooks its callbacks to the
 * world or the game state. The base class supplies defaults that do nothing or answer false, so a
 * kind overrides only what its class needs. Overrides cast the object to their class without a
 * check, so an object must be passed only to the kind that matches its class.
 */
#include <Pondle/World/LevelObjectKinds.h>

#include <map>

#include <Kelvane/Core/StringHelper.h>
// Plant.h keeps shared sprite animations by value in its leaves.
#include <Kelvane/Graphics/Sprites/SpriteAnimation.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Interactive/Collectible.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/Pipe.h>
#include <Pondle/Interactive/Plant.h>
#include <Pondle/Interactive/Portal.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/Interactive/Toadstool.h>
#include <Pondle/Interactive/WindDecayZone.h>
#include <Pondle/Interactive/WindGenerator.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    namespace
    {
        // A kind whose objects need nothing but their constructor.
        template <class T> class PlainKind : public LevelObjectKind
        {
        public:
            // The new object goes to the caller as a plain pointer and nothing here keeps it. T
            // must have a constructor that takes exactly position, angle and scale; classes that
            // need more have a kind with its own create.
            InteractiveObject* create(World&, const Kelvane::Vector2& position, float angle,
                                      const Kelvane::Vector2& scale) const override
            {
                return new T(position, angle, scale);
            }
        };

        // Plain level objects take touches.
        class BaseKind : public LevelObjectKind
        {
        public:
            // Names that typeForName does not know also end up here, since it answers IT_Base for
            // them.
            InteractiveObject* create(World&, const Kelvane::Vector2& position, float angle,
                                      const Kelvane::Vector2& scale) const override
            {
                return new InteractiveObject(position, angle, scale, true, false);
            }
        };

        class SpoutKind : public LevelObjectKind
        {
        public:
            // A spout is built with the world's fluid simulation, which the three-argument create
            // of PlainKind could not give it.
            InteractiveObject* create(World& world, const Kelvane::Vector2& position, float angle,
                                      const Kelvane::Vector2& scale) const override
            {
                return new Spout(position, angle, scale, world.getFluidSimulation());
            }
            bool canStillGive(const InteractiveObject& object, int fluid) const override
            {
                return static_cast<const Spout&>(object).canStillEmit(fluid);
            }
            void connect(World& world, InteractiveObject& object) const override
            {
                static_cast<Spout&>(object).setStateChangeCallback(
                    Kelvane::CreateMemberCallbackPtr(world, &World::_spoutStateChangeCallback));
            }
        };

        class SwitchKind : public PlainKind<Switch>
        {
        public:
            // Creation is inherited from PlainKind; only the route of state changes back to the
            // world is added.
            void connect(World& world, InteractiveObject& object) const override
            {
                static_cast<Switch&>(object).setStateCallback(
                    Kelvane::CreateMemberCallbackPtr(world, &World::_switchStateChangeCallback));
            }
        };

        // The world calls a seed's two collision operations itself: the outer shape sees fluid come near, the
        // inner one takes it.
        class StarSeedKind : public PlainKind<StarSeed>
        {
        public:
            // A seed reports to two listeners: state changes go to the world, goal results
            // straight to the game state. The game state is dereferenced here, so the world must
            // already have one when a seed is connected.
            void connect(World& world, InteractiveObject& object) const override
            {
                StarSeed& seed = static_cast<StarSeed&>(object);
                seed.setStateChangeCallback(
                    Kelvane::CreateMemberCallbackPtr(world, &World::_starSeedStateChangeCallback));
                seed.setGoalCallback(
                    Kelvane::CreateMemberCallbackPtr(*world.getGameState(), &GameState::_starChangeCallback));
            }
            void collide(FluidSimulation& simulation, InteractiveObject& object, FluidParticle& particle,
                         bool& consumed) const override
            {
                StarSeed& seed = static_cast<StarSeed&>(object);
                // Shape 1 is the outer shape and shape 0 the inner one. A particle outside shape 1
                // is never tested against shape 0, so the inner shape has effect only where the
                // outer one covers it.
                if (!seed.shapeContains(particle.mPosition, 1))
                    return;
                // The outer call comes first even when the particle is in both shapes, so such a
                // particle triggers both calls in this order. A particle in the outer shape alone
                // leaves `consumed` untouched, because only the inner call receives it.
                seed.particleHasCollidedWithOuterRadius(simulation, particle, 1);
                if (seed.shapeContains(particle.mPosition, 0))
                    seed.particleHasCollided(particle, consumed);
            }
        };

        class CollectibleKind : public PlainKind<Collectible>
        {
        public:
            void connect(World& world, InteractiveObject& object) const override
            {
                static_cast<Collectible&>(object).setFoundCallback(
                    Kelvane::CreateMemberCallbackPtr(world, &World::_collectibleCollected));
            }
        };

        class PipeKind : public PlainKind<Pipe>
        {
        public:
            // Collision and visuals are rebuilt from the same points; a change to one call without
            // the other would let the drawn pipe drift from the one that fluid meets.
            void followPath(InteractiveObject& track, const std::vector<Kelvane::Vector2>& points) const override
            {
                static_cast<Pipe&>(track).updateCollisionByPath(points);
                static_cast<Pipe&>(track).updateVisualsByPath(points);
            }
        };

        // A destroyed fan or vacuum meets fluid with its second shape.
        class WindGeneratorKind : public LevelObjectKind
        {
        public:
            InteractiveObject* create(World& world, const Kelvane::Vector2& position, float angle,
                                      const Kelvane::Vector2& scale) const override
            {
                return new WindGenerator(position, angle, scale, 0, 0, &world);
            }
            void connect(World& world, InteractiveObject& object) const override
            {
                static_cast<WindGenerator&>(object).setStateChangedCallback(
                    Kelvane::CreateMemberCallbackPtr(world, &World::_fancuumStateChangeCallback));
            }
            void collide(FluidSimulation& simulation, InteractiveObject& object, FluidParticle& particle,
                         bool& consumed) const override
            {
                // Exactly one shape is tested, picked by the state: 1 when broken, 0 in any other
                // state. The default collide would leave the choice of shape to the object's
                // contains.
                const int shape = static_cast<WindGenerator&>(object).mState == WindGenerator::WGS_Broken ? 1 : 0;
                if (object.shapeContains(particle.mPosition, shape))
                    object.particleHasCollided(simulation, particle, shape, consumed);
            }
            bool isVacuum(const InteractiveObject& object) const override
            {
                return static_cast<const WindGenerator&>(object).mGeneratorType == WindGenerator::WGT_Vacuum;
            }
            // The generator type is not tested here, so a caller must ask isVacuum first if it
            // could hold a fan.
            void setAttractionField(InteractiveObject& vacuum, InteractiveObject* field) const override
            {
                static_cast<WindGenerator&>(vacuum).mCloudAttractionField = field;
            }
            // Both objects are cast, so the partner must be a WindGenerator too. Only the first is
            // told of the link; the partner gets no call from here.
            void linkFan(InteractiveObject& object, InteractiveObject& partner) const override
            {
                static_cast<WindGenerator&>(object).connectFan(&static_cast<WindGenerator&>(partner));
            }
            bool canStillGive(const InteractiveObject& object, int fluid) const override
            {
                return static_cast<const WindGenerator&>(object).willHandBack(fluid);
            }
        };

        // A generator with a spawn point gives back what it accepted.
        class GeneratorKind : public PlainKind<Generator>
        {
        public:
            bool canStillGive(const InteractiveObject& object, int fluid) const override
            {
                return static_cast<const Generator&>(object).holdsFluid(fluid);
            }
        };

        class ToadstoolKind : public LevelObjectKind
        {
        public:
            // Like a spout, a toadstool needs the fluid simulation at construction, so it cannot
            // use PlainKind.
            InteractiveObject* create(World& world, const Kelvane::Vector2& position, float angle,
                                      const Kelvane::Vector2& scale) const override
            {
                return new Toadstool(position, angle, scale, world.getFluidSimulation());
            }
            // Reading the mark also clears it: the first call after mJustConverted was set returns
            // true, the next one false until it is set again. A second caller asking about the
            // same conversion would miss it.
            bool takeContaminationMark(InteractiveObject& object) const override
            {
                Toadstool& toadstool = static_cast<Toadstool&>(object);
                const bool marked = toadstool.mJustConverted;
                toadstool.mJustConverted = false;
                return marked;
            }
        };

        class PlantKind : public PlainKind<Plant>
        {
        public:
            // The six values are passed by position, with the maximum width before the minimum, so
            // the order must follow setLevelProperties and not the order of the struct.
            void setPlantParameters(InteractiveObject& object, const PlantParameters& p) const override
            {
                static_cast<Plant&>(object).setLevelProperties(p.maxWidth, p.minWidth, p.segmentGrowthTime,
                                                               p.segmentDeathTime, p.segmentLength,
                                                               p.startSegmentLength);
            }
            void windLooksAt(InteractiveObject& object, const Kelvane::Vector2& look,
                             const Kelvane::Vector2& direction) const override
            {
                static_cast<Plant&>(object).windLooksAt(look, direction);
            }
        };

        // The table is built on the first call, so it is ready even for code that runs during
        // static initialisation. The reference lets LevelObjectKinds::set change the one table
        // that all lookups share. C++ guards the first construction against concurrent calls, but
        // nothing here guards later changes.
        std::map<int, std::shared_ptr<const LevelObjectKind>>& registry()
        {
            // Door, Portal and WindDecayZone need no hooks of their own and use PlainKind
            // directly. A type without an entry makes LevelObjectKinds::find return null.
            static std::map<int, std::shared_ptr<const LevelObjectKind>> kinds = {
                {IT_Base, std::make_shared<BaseKind>()},
                {IT_Collectible, std::make_shared<CollectibleKind>()},
                {IT_Door, std::make_shared<PlainKind<Door>>()},
                {IT_Generator, std::make_shared<GeneratorKind>()},
                {IT_Portal, std::make_shared<PlainKind<Portal>>()},
                {IT_Spout, std::make_shared<SpoutKind>()},
                {IT_Star, std::make_shared<StarSeedKind>()},
                {IT_Switch, std::make_shared<SwitchKind>()},
                {IT_Pipe, std::make_shared<PipeKind>()},
                {IT_WindGenerator, std::make_shared<WindGeneratorKind>()},
                {IT_WindDecayZone, std::make_shared<PlainKind<WindDecayZone>>()},
                {IT_Toadstool, std::make_shared<ToadstoolKind>()},
                {IT_Plant, std::make_shared<PlantKind>()},
            };
            return kinds;
        }
    }

    LevelObjectKind::~LevelObjectKind() = default;

    void LevelObjectKind::connect(World&, InteractiveObject&) const {}

    // The index of the shape that was hit comes from contains and is passed on to the object.
    // Kinds that must choose the shape themselves, such as star seeds and wind generators, replace
    // this method.
    void LevelObjectKind::collide(FluidSimulation& simulation, InteractiveObject& object, FluidParticle& particle,
                                  bool& consumed) const
    {
        int shape = -1;
        if (object.contains(particle.mPosition, shape))
            object.particleHasCollided(simulation, particle, shape, consumed);
    }

    void LevelObjectKind::collisionsDone(InteractiveObject&) const {}

    // Toadstools override this; for the other kinds registered here there is no mark to take.
    bool LevelObjectKind::takeContaminationMark(InteractiveObject&) const
    {
        return false;
    }

    void LevelObjectKind::setPlantParameters(InteractiveObject&, const PlantParameters&) const {}

    void LevelObjectKind::followPath(InteractiveObject&, const std::vector<Kelvane::Vector2>&) const {}

    // WindGeneratorKind alone among the kinds here can answer true.
    bool LevelObjectKind::isVacuum(const InteractiveObject&) const
    {
        return false;
    }

    void LevelObjectKind::setAttractionField(InteractiveObject&, InteractiveObject*) const {}

    void LevelObjectKind::linkFan(InteractiveObject&, InteractiveObject&) const {}

    // False means the object is no further source of the fluid. Spouts, wind generators and
    // generators override this, so a new kind that can release fluid must do so too.
    bool LevelObjectKind::canStillGive(const InteractiveObject&, int) const
    {
        return false;
    }

    void LevelObjectKind::windLooksAt(InteractiveObject&, const Kelvane::Vector2&, const Kelvane::Vector2&) const {}

    // Hands back the kind that was registered before, so a caller can put it back with a second
    // call. For a type that had none, the result is null.
    std::shared_ptr<const LevelObjectKind> LevelObjectKinds::set(int type, std::shared_ptr<const LevelObjectKind> kind)
    {
        // The [] operator adds an empty entry for a new type. After the swap the entry holds the
        // new kind and `kind` holds the old one, which is returned. Registering null leaves an
        // entry that LevelObjectKinds::find reports just like a missing one.
        std::shared_ptr<const LevelObjectKind>& entry = registry()[type];
        std::swap(entry, kind);
        return kind;
    }

    // The registry keeps ownership of the kind. The pointer can dangle once set replaces the entry
    // and the old kind it returned is let go, so look it up again after a change.
    const LevelObjectKind* LevelObjectKinds::find(int type)
    {
        // Searching with find instead of [] keeps a lookup of an unknown type from adding an empty
        // entry.
        const auto found = registry().find(type);
        return found == registry().end() ? nullptr : found->second.get();
    }

    int LevelObjectKinds::typeForName(const std::string& name)
    {
        // The keys must be lower case, because the name is lowered before the search: "Spout"
        // becomes "spout" and gives IT_Spout. This table is separate from the registry, so a type
        // added through set cannot be reached by name until it is listed here as well.
        static const std::map<std::string, int> types = {{"spout", IT_Spout},
                                                         {"star", IT_Star},
                                                         {"switch", IT_Switch},
                                                         {"collectible", IT_Collectible},
                                                         {"door", IT_Door},
                                                         {"generator", IT_Generator},
                                                         {"portal", IT_Portal},
                                                         {"pipe", IT_Pipe},
                                                         {"windgenerator", IT_WindGenerator},
                                                         {"winddecayzone", IT_WindDecayZone},
                                                         {"toadstool", IT_Toadstool},
                                                         {"plant", IT_Plant}};
        const auto found = types.find(Kelvane::StringHelper::toLower(name));
        // An unknown name is not reported: it quietly becomes a plain object of type IT_Base.
        return found == types.end() ? IT_Base : found->second;
    }
}
