#pragma once

#include <set>
#include <vector>

#include <Pondle/Core/GameConstants.h>
#include <Pondle/Interactive/InteractiveObject.h>

namespace Pondle
{
    class Generator;

    /// The entrance of the level's goal. Each step it collects what its input generators accepted, feeds one
    /// drop per particle of its best input into the results meter and, once an input has met its quota
    /// (20 shared among the inputs), is complete; the door that completes the last of the level's goal portals
    /// starts the results' success sequence, once.
    class Door : public InteractiveObject
    {
    public:
        /// One input: its generator (not owned), what it delivered, and its quota.
        struct InputData
        {
            Generator* inputGenerator;
            int received;
            int required;
        };

        /// An incomplete, non-interactive door at `position`, `angle` radians, `scale`.
        Door(const Kelvane::Vector2& position, float angle, const Kelvane::Vector2& scale);

        /// The base step, then the inputs' counts, the meter and completion.
        void update(float dt) override;

        /// Adds an input and shares the quota of 20 evenly (integer division, at least 1) among all inputs.
        void addGenerator(Generator* generator);
        /// Removes the first input of `generator`; the other quotas stay. False when none matched.
        bool removeGenerator(Generator* generator);
        bool hasGenerator(Generator* generator) const;
        /// The inputs' generators in input order.
        std::vector<Generator*> getGenerators() const;
        /// The union of the inputs' allowed fluids.
        std::set<PondleConstants::FluidType> getAcceptableFluids() const;
        /// What the inputs delivered beyond their quotas.
        int getOverflow() const;

        /// The quota of the whole door, shared among the inputs.
        static constexpr int DOOR_QUOTA = 20;

        std::vector<InputData> mInputs;
        int mMeterCount;
        bool mGameEndSent;
    };
}
