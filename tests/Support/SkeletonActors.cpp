/*
 * Clears the actor manager channel by channel.
 */
#include "SkeletonActors.h"

#include <string>
#include <vector>

#include <Kelvane/SkeletalAnimation/SkeletonActorManager.h>

namespace PondleTest
{
    void resetSkeletonActors()
    {
        Kelvane::SkeletonActorManager* manager = Kelvane::SkeletonActorManager::getInstancePtr();
        // The names are copied first, because clearing a channel while walking the map could
        // invalidate the loop's iterator.
        std::vector<std::string> channels;
        for (const auto& channel : manager->mChannels)
            channels.push_back(channel.first);
        for (const std::string& channel : channels)
            manager->clearChannel(channel);
    }
}
