#pragma once

#include <map>
#include <memory>
#include <vector>

#include <Pondle/Core/CloudKeyValueStore.h>

namespace Pondle
{
    /// The contents shared by in-memory stores: one backing with two stores over it acts as one account on two
    /// devices.
    struct InMemoryCloudBacking
    {
        std::map<std::string, std::string> values;
        long long revision = 0;
        std::vector<class InMemoryCloudStore*> devices; ///< not owned; kept by the stores themselves
    };

    /// A store held in memory for tests. A write by one store queues a change notice for every other store over
    /// the same backing; the notice is delivered by that store's pumpNotifications.
    class InMemoryCloudStore : public CloudKeyValueStore
    {
    public:
        /// A device over `backing` (shared with the other devices).
        explicit InMemoryCloudStore(std::shared_ptr<InMemoryCloudBacking> backing);
        ~InMemoryCloudStore() override;
        InMemoryCloudStore(const InMemoryCloudStore&) = delete;
        InMemoryCloudStore& operator=(const InMemoryCloudStore&) = delete;

        bool getString(const std::string& key, std::string& value) override;
        void setString(const std::string& key, const std::string& value) override;
        long long getRevision() override;
        bool setStringsIfRevision(const Values& values, long long revision) override;
        void synchronize() override;
        void pumpNotifications() override;

        /// Runs `hook` once, at the start of the next conditional write (a test's way to let another device write
        /// in between a read and a write).
        void beforeNextConditionalWrite(std::function<void()> hook) { mBeforeConditionalWrite = std::move(hook); }

    private:
        void _wrote();

        std::shared_ptr<InMemoryCloudBacking> mBacking;
        bool mPendingNotice = false;
        std::function<void()> mBeforeConditionalWrite;
    };
}
