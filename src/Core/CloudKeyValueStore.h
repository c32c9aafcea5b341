#pragma once

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Pondle
{
    /// A key-value store of texts shared by the player's devices: what cloud sync needs of the platform's store.
    /// Every write, by any device, moves the store's revision, so that a writer can tell whether another device
    /// wrote since it last read. Change notices carry no payload and are delivered by pumpNotifications, which
    /// the main thread calls.
    class CloudKeyValueStore
    {
    public:
        /// The values of one upload, written together.
        using Values = std::vector<std::pair<std::string, std::string>>;

        virtual ~CloudKeyValueStore() = default;

        /// The text under `key` in `value`; false (value unchanged) when the key is absent.
        virtual bool getString(const std::string& key, std::string& value) = 0;
        /// Stores `value` (empty texts included) under `key`.
        virtual void setString(const std::string& key, const std::string& value) = 0;
        /// The store's revision as this device last saw it from the store.
        virtual long long getRevision() = 0;
        /// Writes every value at once while the store's revision still is `revision`; false, writing nothing, when
        /// another device wrote since.
        virtual bool setStringsIfRevision(const Values& values, long long revision) = 0;
        /// Pushes this device's writes out; the result is not reported.
        virtual void synchronize() = 0;
        /// Calls the change callback once when another device changed the store since the last call.
        virtual void pumpNotifications() = 0;

        /// Called by pumpNotifications for changes made by other devices; empty for none.
        void setChangeCallback(std::function<void()> callback) { mChangeCallback = std::move(callback); }

        /// The folder store named by the environment variable PONDLE_CLOUD_FOLDER, or null (no store) when the
        /// variable is unset or empty or the folder's store cannot be opened.
        static std::unique_ptr<CloudKeyValueStore> createFromEnvironment();

        /// The environment variable that names the cloud folder.
        static const char* const kFolderVariable;

    protected:
        void notifyChanged()
        {
            if (mChangeCallback)
                mChangeCallback();
        }

    private:
        std::function<void()> mChangeCallback;
    };
}
