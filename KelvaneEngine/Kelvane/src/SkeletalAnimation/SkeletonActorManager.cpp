/*
 * Keeps skeleton actors in named channels, each a list of id and actor pairs, and owns the actors
 * it hands out. A request returns the actor held under the id, replaces it or creates a new one,
 * as the two behaviour arguments decide. A returned pointer stays valid until that actor is
 * replaced, its channel is cleared or the manager is destroyed, so callers must not delete it.
 */
#include <Kelvane/SkeletalAnimation/SkeletonActorManager.h>

#include <Kelvane/SkeletalAnimation/SkeletonActor.h>

namespace Kelvane
{
    SkeletonActorManager* SkeletonActorManager::getInstancePtr()
    {
        // A function-local static is destroyed at exit, which deletes the actors still held.
        static SkeletonActorManager instance;
        return &instance;
    }

    SkeletonActorManager::~SkeletonActorManager()
    {
        for (auto& channel : mChannels)
            for (NamedSkeletonActor& entry : channel.second)
                delete entry.actor;
        mChannels.clear();
    }

    SkeletonActor* SkeletonActorManager::getSkeletonActorWithID(const std::string& channel, const std::string& id,
                                                                CreationCollisionBehavior collision,
                                                                ChannelBehavior channelBehavior)
    {
        auto found = mChannels.find(channel);
        // A channel that does not exist yet is created here, and neither behaviour argument
        // matters.
        if (found == mChannels.end())
        {
            SkeletonActor* actor = new SkeletonActor();
            mChannels[channel].push_back(NamedSkeletonActor{id, actor});
            return actor;
        }
        std::vector<NamedSkeletonActor>& actors = found->second;
        for (NamedSkeletonActor& entry : actors)
        {
            if (entry.id != id)
                continue;
            if (collision == CCB_ReturnExisting)
                return entry.actor;
            if (collision != CCB_Replace)
                return nullptr;
            // The entry keeps its place in the list, but pointers handed out earlier for this id
            // become invalid.
            delete entry.actor;
            entry.actor = new SkeletonActor();
            return entry.actor;
        }
        // Reached only when the channel exists and does not hold the id.
        if (channelBehavior == CB_ClearChannel)
        {
            for (NamedSkeletonActor& entry : actors)
                delete entry.actor;
            actors.clear();
        }
        else if (channelBehavior != CB_Append)
            return nullptr;
        SkeletonActor* actor = new SkeletonActor();
        actors.push_back(NamedSkeletonActor{id, actor});
        return actor;
    }

    bool SkeletonActorManager::clearChannel(const std::string& channel)
    {
        auto found = mChannels.find(channel);
        if (found == mChannels.end())
            return false;
        for (NamedSkeletonActor& entry : found->second)
            delete entry.actor;
        mChannels.erase(found);
        return true;
    }
}
