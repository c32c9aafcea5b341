/*
 * Implements a key-value store over a backing that several stores can share. Each write that goes
 * through raises the shared revision by one and flags the other stores, and a flagged store
 * reports the change when it is pumped. A conditional write succeeds only while the revision still
 * matches the one passed in.
 */
#include <Pondle/Core/InMemoryCloudStore.h>

#include <algorithm>

namespace Pondle
{
    InMemoryCloudStore::InMemoryCloudStore(std::shared_ptr<InMemoryCloudBacking> backing) : mBacking(std::move(backing))
    {
        // A raw pointer: the destructor must take it out again, or _wrote would reach a destroyed
        // store.
        mBacking->devices.push_back(this);
    }

    InMemoryCloudStore::~InMemoryCloudStore()
    {
        auto& devices = mBacking->devices;
        devices.erase(std::remove(devices.begin(), devices.end(), this), devices.end());
    }

    bool InMemoryCloudStore::getString(const std::string& key, std::string& value)
    {
        auto found = mBacking->values.find(key);
        if (found == mBacking->values.end())
            return false;
        value = found->second;
        return true;
    }

    void InMemoryCloudStore::setString(const std::string& key, const std::string& value)
    {
        mBacking->values[key] = value;
        _wrote();
    }

    long long InMemoryCloudStore::getRevision()
    {
        return mBacking->revision;
    }

    bool InMemoryCloudStore::setStringsIfRevision(const Values& values, long long revision)
    {
        if (mBeforeConditionalWrite)
        {
            // Taken out and cleared before it runs, so a conditional write inside the hook does
            // not start it again.
            std::function<void()> hook = std::move(mBeforeConditionalWrite);
            mBeforeConditionalWrite = nullptr;
            hook();
        }
        // Checked after the hook, so a write made there is noticed: if 4 was read and the hook's
        // write makes it 5, nothing is stored.
        if (mBacking->revision != revision)
            return false;
        for (const auto& entry : values)
            mBacking->values[entry.first] = entry.second;
        _wrote();
        return true;
    }

    void InMemoryCloudStore::synchronize()
    {
        // Writes land in the shared backing at once; there is nothing to flush.
    }

    void InMemoryCloudStore::pumpNotifications()
    {
        if (!mPendingNotice)
            return;
        // Cleared first, so a notice queued during the callback survives until the next pump.
        mPendingNotice = false;
        notifyChanged();
    }

    void InMemoryCloudStore::_wrote()
    {
        ++mBacking->revision;
        for (InMemoryCloudStore* device : mBacking->devices)
        {
            if (device != this)
                device->mPendingNotice = true;
        }
    }
}
