#include <Pondle/World/LevelObjectKinds.h>

#include <map>

#include <Kelvane/Core/StringHelper.h>
#include <Pondle/Fluids/FluidParticle.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/Portal.h>
#include <Pondle/Interactive/Spout.h>
#include <Pondle/Interactive/Switch.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    namespace
    {
        // A kind whose objects need nothing but their constructor.
        template <class T> class PlainKind : public LevelObjectKind
        {
        public:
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
            InteractiveObject* create(World&, const Kelvane::Vector2& position, float angle,
                                      const Kelvane::Vector2& scale) const override
            {
                return new InteractiveObject(position, angle, scale, true, false);
            }
        };

        class SpoutKind : public LevelObjectKind
        {
        public:
            InteractiveObject* create(World& world, const Kelvane::Vector2& position, float angle,
                                      const Kelvane::Vector2& scale) const override
            {
                return new Spout(position, angle, scale, world.getFluidSimulation());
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
            void connect(World& world, InteractiveObject& object) const override
            {
                static_cast<Switch&>(object).setStateCallback(
                    Kelvane::CreateMemberCallbackPtr(world, &World::_switchStateChangeCallback));
            }
        };

        std::map<int, std::shared_ptr<const LevelObjectKind>>& registry()
        {
            static std::map<int, std::shared_ptr<const LevelObjectKind>> kinds = {
                {IT_Base, std::make_shared<BaseKind>()},
                {IT_Door, std::make_shared<PlainKind<Door>>()},
                {IT_Generator, std::make_shared<PlainKind<Generator>>()},
                {IT_Portal, std::make_shared<PlainKind<Portal>>()},
                {IT_Spout, std::make_shared<SpoutKind>()},
                {IT_Switch, std::make_shared<SwitchKind>()},
            };
            return kinds;
        }
    }

    LevelObjectKind::~LevelObjectKind() = default;

    void LevelObjectKind::connect(World&, InteractiveObject&) const {}

    void LevelObjectKind::collide(FluidSimulation& simulation, InteractiveObject& object, FluidParticle& particle,
                                  bool& consumed) const
    {
        int shape = -1;
        if (object.contains(particle.mPosition, shape))
            object.particleHasCollided(simulation, particle, shape, consumed);
    }

    void LevelObjectKind::collisionsDone(InteractiveObject&) const {}

    bool LevelObjectKind::takeContaminationMark(InteractiveObject&) const
    {
        return false;
    }

    void LevelObjectKind::setPlantParameters(InteractiveObject&, const PlantParameters&) const {}

    void LevelObjectKind::followPath(InteractiveObject&, const std::vector<Kelvane::Vector2>&) const {}

    bool LevelObjectKind::isVacuum(const InteractiveObject&) const
    {
        return false;
    }

    void LevelObjectKind::setAttractionField(InteractiveObject&, InteractiveObject*) const {}

    void LevelObjectKind::linkFan(InteractiveObject&, InteractiveObject&) const {}

    void LevelObjectKinds::set(int type, std::shared_ptr<const LevelObjectKind> kind)
    {
        registry()[type] = std::move(kind);
    }

    const LevelObjectKind* LevelObjectKinds::find(int type)
    {
        const auto found = registry().find(type);
        return found == registry().end() ? nullptr : found->second.get();
    }

    int LevelObjectKinds::typeForName(const std::string& name)
    {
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
        return found == types.end() ? IT_Base : found->second;
    }
}
