#include <Pondle/Interactive/Door.h>

#include <algorithm>

#include <Pondle/Interactive/Generator.h>
#include <Pondle/Interactive/GoalScreens.h>
#include <Pondle/Interactive/ObjectWorld.h>
#include <Pondle/Interactive/Portal.h>

namespace Pondle
{
    namespace
    {
        const int GAME_END_SUCCESS = 0;

        /// Whether a door of the running level other than `self` has told the results portal already: of the
        /// doors that complete the goals in one step only one tells it.
        bool anotherDoorTold(const Door* self)
        {
            ObjectWorld* world = ObjectWorld::current();
            if (!world)
                return false;
            for (InteractiveObject* object : world->levelObjects())
                if (object->mInteractiveType == IT_Portal)
                    for (const Door* door : static_cast<const Portal*>(object)->mDoors)
                        if (door != self && door->mGameEndSent)
                            return true;
            return false;
        }
    }

    Door::Door(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale)
        : InteractiveObject(position, angle, scale, false, false), mMeterCount(0), mGameEndSent(false)
    {
        mInteractiveType = IT_Door;
    }

    void Door::addGenerator(Generator* generator)
    {
        mInputs.push_back({generator, 0, 0});
        generator->addDoor(this);
        // Never a quota of 0: a door with more inputs than its quota would otherwise be won with no fluid at all.
        const int share = std::max(1, DOOR_QUOTA / static_cast<int>(mInputs.size()));
        for (InputData& input : mInputs)
            input.required = share;
    }

    bool Door::removeGenerator(Generator* generator)
    {
        auto found = std::find_if(mInputs.begin(), mInputs.end(),
                                  [generator](const InputData& input) { return input.inputGenerator == generator; });
        if (found == mInputs.end())
            return false;
        mInputs.erase(found);
        generator->removeDoor(this);
        return true;
    }

    bool Door::hasGenerator(Generator* generator) const
    {
        return std::any_of(mInputs.begin(), mInputs.end(),
                           [generator](const InputData& input) { return input.inputGenerator == generator; });
    }

    std::vector<Generator*> Door::getGenerators() const
    {
        std::vector<Generator*> generators;
        for (const InputData& input : mInputs)
            generators.push_back(input.inputGenerator);
        return generators;
    }

    std::set<PondleConstants::FluidType> Door::getAcceptableFluids() const
    {
        std::set<PondleConstants::FluidType> fluids;
        for (const InputData& input : mInputs)
            fluids.insert(input.inputGenerator->mAllowedFluids.begin(), input.inputGenerator->mAllowedFluids.end());
        return fluids;
    }

    int Door::getOverflow() const
    {
        int overflow = 0;
        for (const InputData& input : mInputs)
            overflow += std::max(0, input.received - input.required);
        return overflow;
    }

    void Door::update(float dt)
    {
        InteractiveObject::update(dt);
        for (InputData& input : mInputs)
            input.received += input.inputGenerator->getParticleData();

        // One meter counter for the whole door, compared with each input: the meter shows the best input.
        ResultsMeter* meter = GoalScreens::resultsMeter();
        for (const InputData& input : mInputs)
        {
            for (; meter && mMeterCount < input.received; ++mMeterCount)
                meter->addFluidToMeter(true);
            if (input.received >= input.required)
                mIsOn = true;
        }
        if (!mIsOn || !meter || mGameEndSent)
            return;
        // The results portal ends the level on the first success it is told of, so a full door waits until the
        // level's rules count every goal as complete.
        ObjectWorld* world = ObjectWorld::current();
        if (world && !world->goalsComplete())
            return;
        if (anotherDoorTold(this))
        {
            mGameEndSent = true;
            return;
        }
        for (const InputData& input : mInputs)
        {
            if (input.received >= input.required && !mGameEndSent)
            {
                meter->gameEnded(GAME_END_SUCCESS);
                mGameEndSent = true;
            }
        }
    }
}
