#pragma once

#include <map>
#include <string>
#include <vector>

namespace Kelvane
{
    class SkeletonActor;

    /// Keeps skeleton actors alive across screens: actors live in named channels (one per screen family), each
    /// under an id within its channel. Singleton, main thread only; the manager owns every actor it hands out.
    class SkeletonActorManager
    {
    public:
        /// What to do when the requested id is already in the channel.
        enum CreationCollisionBehavior : int
        {
            CCB_ReturnExisting = 0, ///< hand out the existing actor
            CCB_Replace = 1         ///< delete it and put a new empty actor in its place
        };

        /// What to do with the channel's other actors when the requested id is new.
        enum ChannelBehavior : int
        {
            CB_ClearChannel = 0, ///< delete them first
            CB_Append = 1        ///< keep them
        };

        /// One actor of a channel.
        struct NamedSkeletonActor
        {
            std::string id;
            SkeletonActor* actor; ///< owned by the manager
        };

        /// The single instance, created on first use.
        static SkeletonActorManager* getInstancePtr();

        /// The actor `id` of `channel` (not owned by the caller), made as the behaviours say; null for a
        /// behaviour value that is neither of its kind's.
        SkeletonActor* getSkeletonActorWithID(const std::string& channel, const std::string& id,
                                              CreationCollisionBehavior collision, ChannelBehavior channelBehavior);
        /// Deletes every actor of `channel` and forgets it; false when there is no such channel.
        bool clearChannel(const std::string& channel);

        /// Deletes every actor of every channel.
        ~SkeletonActorManager();

        std::map<std::string, std::vector<NamedSkeletonActor>> mChannels;

    private:
        SkeletonActorManager() = default;
        SkeletonActorManager(const SkeletonActorManager&) = delete;
        SkeletonActorManager& operator=(const SkeletonActorManager&) = delete;
    };
}
