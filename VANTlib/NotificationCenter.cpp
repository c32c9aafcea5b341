/*
 * Keeps observers in a map by token and calls those whose name matches, on the posting thread. The
 * lock covers the map but not the calls.
 */
#include <VANTlib/NotificationCenter.h>

#include <vector>

namespace VANT
{
    NotificationCenter& NotificationCenter::defaultCenter()
    {
        static NotificationCenter* center = new NotificationCenter();
        return *center;
    }

    std::uint64_t NotificationCenter::addObserver(const std::string& name, Observer observer)
    {
        std::lock_guard<std::mutex> guard(mLock);
        // Tokens rise from 1 and the map is sorted by them, which gives the order of registration.
        const std::uint64_t token = mNextToken++;
        mObservers[token] = Registration{name, std::move(observer)};
        return token;
    }

    void NotificationCenter::removeObserver(std::uint64_t token)
    {
        std::lock_guard<std::mutex> guard(mLock);
        // An unknown or already removed token does nothing.
        mObservers.erase(token);
    }

    void NotificationCenter::post(const Notification& notification)
    {
        // Observers may register or remove observers while they are told: tell a copy.
        std::vector<Observer> told;
        {
            std::lock_guard<std::mutex> guard(mLock);
            for (const auto& entry : mObservers)
            {
                if (entry.second.name == notification.name)
                    told.push_back(entry.second.observer);
            }
        }
        // An observer removed after the copy was made still hears this notification, so what it
        // captures must outlive the call.
        for (const Observer& observer : told)
            observer(notification);
    }
}
