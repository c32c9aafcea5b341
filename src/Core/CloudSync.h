#pragma once

#include <string>

namespace Kelvane
{
    class Message;
}

namespace Pondle
{
    class CloudKeyValueStore;

    /// Mirrors the player's progress to the cloud store and merges progress made on other devices: when to read
    /// and write the store, the one-time question whether to synchronise, and the messages the shell forwards.
    /// The shell owns one, calls its lifecycle methods and update() once a frame, and hands it the messages it
    /// bridges. Main thread only.
    ///
    /// An upload re-reads and re-merges the store until no other device wrote in between, so racing uploads
    /// lose neither device's progress; a fetch never triggers a second fetch from inside itself.
    class CloudSync
    {
    public:
        /// The dialogue id of the cloud-sync question.
        static constexpr int kCloudSyncDialogueID = 17;

        /// Works with `store` (not owned; it must outlive this object); null means this device has no store.
        explicit CloudSync(CloudKeyValueStore* store);
        ~CloudSync();
        CloudSync(const CloudSync&) = delete;
        CloudSync& operator=(const CloudSync&) = delete;

        /// Decides once whether the store exists; when it does, registers for change notices.
        void initiCloudAvailability();
        /// Observes the store's change notices and writes its test key.
        void registeriCloudNotifications();
        /// Stops observing change notices.
        void unregisteriCloudNotifications();
        /// Folds the local save tables into the in-memory records.
        void initLocalPlayerData();
        /// Fetches the cloud texts; asks the question or merges them, and uploads when the merge brought news.
        void getRemotePlayerData();
        /// Re-reads the local tables and uploads when they hold progress the records lacked (setting on only).
        void updateLocalPlayerDataAndSendToCloud();
        /// Fetches and merges, then uploads every kind of record, again until no other device wrote in between.
        void sendPlayerDataToCloud();
        /// Empties the in-memory records and the five cloud values.
        void clearCloudData();
        /// A change notice from the store: fetches once the game has loaded.
        void remotePlayerDataChanged();

        /// Acts on the messages of cloud sync (the question's answers, game loaded, fetch, availability, clear,
        /// weekly levels applied); true when the message is consumed.
        bool handleMessage(const Kelvane::Message& message);
        /// Delivers the store's change notices; call once a frame.
        void update();

        bool isCloudAvailable() const { return mCloudAvailable; }
        bool hasGameLoaded() const { return mGameHasLoaded; }

    private:
        /// Reads the five texts; false when none holds a value.
        bool _fetch(std::string (&texts)[6]);
        bool _merge(const std::string (&texts)[6]);
        void _askToSynchronise();

        CloudKeyValueStore* mStore;
        bool mCloudAvailable = false;
        bool mGameHasLoaded = false;
        bool mFetching = false;
    };
}
