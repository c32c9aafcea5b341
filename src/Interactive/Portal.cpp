/*
 * Tracks a goal that is reached when a set of doors, created here, has been completed.
 * setProperties takes the door count and two sprite indices, _initFinished builds the doors from
 * them, and update then watches each door's mIsOn. The two getters combine the doors' answers, so
 * before _initFinished they return an empty set and 0.
 */
#include <Pondle/Interactive/Portal.h>

#include <algorithm>

#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Pondle/Interactive/Door.h>
#include <Pondle/Interactive/ObjectProperties.h>

namespace Pondle
{
    Portal::Portal(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale)
        : InteractiveObject(position, angle, scale, false, false), mNumberDoors(1), mDoorGuideSpriteIndex(-1),
          mBeamSpriteIndex(-1)
    {
        mInteractiveType = IT_Portal;
    }

    void Portal::setProperties(const Kelvane::PropertyList& properties)
    {
        InteractiveObject::setProperties(properties);
        ObjectProperties keys(properties);
        int doors = 0;
        // A count of 0 or less is ignored, so at least one door is made.
        if (keys.readInt("NumberDoors", doors) && doors > 0)
            mNumberDoors = doors;
        keys.readInt("DoorGuideSpriteIndex", mDoorGuideSpriteIndex);
        keys.readInt("BeamSpriteIndex", mBeamSpriteIndex);
    }

    void Portal::_initFinished()
    {
        Kelvane::Vector2 doorPosition;
        const int sprites = static_cast<int>(mForegroundSprites.size());
        // The default index of -1, or one past the list, skips the guide, and the doors then get
        // the default-constructed position.
        if (mDoorGuideSpriteIndex >= 0 && mDoorGuideSpriteIndex < sprites)
        {
            Kelvane::Sprite* guide = mForegroundSprites[mDoorGuideSpriteIndex].sprite;
            guide->setVisible(false);
            doorPosition = guide->getWorldPosition2D();
        }
        // Drops the pointers without deleting the doors, which belong to the world.
        mDoors.clear();
        for (int i = 0; i < mNumberDoors; ++i)
            mDoors.push_back(new Door(doorPosition, getWorldAngleZ(), getWorldScale2D()));
        if (mBeamSpriteIndex >= 0 && mBeamSpriteIndex < sprites)
            mForegroundSprites[mBeamSpriteIndex].sprite->playAnimation("DEFAULT");
    }

    void Portal::update(float dt)
    {
        InteractiveObject::update(dt);
        if (mIsOn)
            return;
        // all_of is true for an empty list, so the doors must exist before the first update.
        mIsOn = std::all_of(mDoors.begin(), mDoors.end(), [](const Door* door) { return door->mIsOn; });
    }

    void Portal::draw(Kelvane::SpriteBatch*, DrawLayer, bool, float)
    {
    }

    std::set<PondleConstants::FluidType> Portal::getAcceptableFluids() const
    {
        std::set<PondleConstants::FluidType> fluids;
        for (const Door* door : mDoors)
        {
            const std::set<PondleConstants::FluidType> doorFluids = door->getAcceptableFluids();
            fluids.insert(doorFluids.begin(), doorFluids.end());
        }
        return fluids;
    }

    int Portal::getOverflow() const
    {
        int overflow = 0;
        for (const Door* door : mDoors)
            overflow += door->getOverflow();
        return overflow;
    }
}
