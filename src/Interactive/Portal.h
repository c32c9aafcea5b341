#pragma once

#include <set>
#include <vector>

#include <Pondle/Core/GameConstants.h>
#include <Pondle/Interactive/InteractiveObject.h>

namespace Pondle
{
    class Door;

    /// The level's goal: it makes its doors when it has loaded, at its door-guide sprite, and is complete
    /// once every door is. The world loads, names and owns the doors.
    class Portal : public InteractiveObject
    {
    public:
        /// An incomplete, non-interactive portal at `position`, `angle` radians, `scale`.
        Portal(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale);

        /// The base keys, then NumberDoors (above 0 only), DoorGuideSpriteIndex and BeamSpriteIndex.
        void setProperties(const Kelvane::PropertyList& properties) override;
        /// The base step, then completion once every door is complete.
        void update(float dt) override;
        /// Draws nothing: the portal's foreground sprites only mark places.
        void draw(Kelvane::SpriteBatch* batch, DrawLayer layer, bool debug, float lineWidth) override;

        /// The union of the doors' acceptable fluids.
        std::set<PondleConstants::FluidType> getAcceptableFluids() const;
        /// The sum of the doors' overflow.
        int getOverflow() const;

        int mNumberDoors;
        /// The doors in creation order; made here, owned by the world once it takes them.
        std::vector<Door*> mDoors;
        int mDoorGuideSpriteIndex;
        int mBeamSpriteIndex;

    protected:
        /// Makes the doors.
        void _initFinished() override;
    };
}
