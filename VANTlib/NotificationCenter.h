#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <string>

#include <Kelvane/Core/PropertyList.h>

namespace VANT
{
    /// A named notification with its sender and details.
    struct Notification
    {
        std::string name;
        const void* object = nullptr;
        Kelvane::PropertyList userInfo;
    };

    /// The program's notification centre: observers register for a name and hear every notification of that
    /// name, synchronously, on the thread that posts it.
    class NotificationCenter
    {
    public:
        using Observer = std::function<void(const Notification&)>;

        /// The process-wide centre.
        static NotificationCenter& defaultCenter();

        /// Registers `observer` for `name`; the token removes it again.
        std::uint64_t addObserver(const std::string& name, Observer observer);
        void removeObserver(std::uint64_t token);
        /// Tells every observer of the notification's name, in the order they registered.
        void post(const Notification& notification);

    private:
        struct Registration
        {
            std::string name;
            Observer observer;
        };

        std::mutex mLock;
        std::map<std::uint64_t, Registration> mObservers;
        std::uint64_t mNextToken = 1;
    };
}
