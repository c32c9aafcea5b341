#include "MixedAudio.h"

#include <gtest/gtest.h>

#include <AudioKit/AudioKit.h>
#include <Kelvane/Sound/SoundManager.h>

namespace PondleTest
{
    std::vector<float> mixLeftChannel(double seconds)
    {
        AudioKit::System* system = Kelvane::SoundManager::getInstancePtr()->mSystem;
        EXPECT_EQ(system->advanceClock(seconds), AudioKit::RESULT_OK);
        std::vector<float> mixed;
        system->takeMixedAudio(mixed);
        std::vector<float> left;
        for (std::size_t i = 0; i < mixed.size(); i += 2)
            left.push_back(mixed[i]);
        return left;
    }
}
