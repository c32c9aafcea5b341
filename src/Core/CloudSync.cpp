/*
 * Keeps the player's records level with a shared cloud store. Triggers arrive as messages through
 * handleMessage or as change notices that update pumps from the store. A fetch runs through
 * getRemotePlayerData, which reads the texts, merges them and, when that brought news, may go on
 * to an upload. The upload merges once more and writes only under the revision it read. Both paths
 * share mFetching to block nesting, and initiCloudAvailability has to run first, since fetch,
 * upload and clear do nothing until it has found a store.
 */
#include <Pondle/Core/CloudSync.h>

#include <string>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>

#include <Pondle/Core/CloudKeyValueStore.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PlayerDataSerializer.h>

namespace Pondle
{
    namespace
    {
        const char* kChannel = "CloudSync";

        // The record kinds in the order the store is read: levels, packs, collectibles, achievements,
        // challenges, and the hint tokens.
        enum Kind
        {
            K_Levels,
            K_Packs,
            K_Collectibles,
            K_Achievements,
            K_Challenges,
            K_Currency,
            // Must stay equal to the array size 6 that the header spells out for _fetch and
            // _merge; a new kind means changing both.
            K_Count
        };
        // Indexed by Kind, so the order has to match the enum; a swapped pair would hand one
        // record's text to another's parser. The names are also the keys in the shared store, so a
        // renamed one no longer finds texts already written.
        const char* const kKeys[K_Count] = {"LevelInfo",       "LevelPackInfo", "CollectibleInfo",
                                            "AchievementInfo", "ChallengeInfo", "CurrencyInfo"};

        const int kMainHubScreenID = 526;
        const int kDialogueScreenID = 509;
        const int kQuestionDialogueType = 2;
        // A store that other devices keep writing to gets a few more tries at the next trigger.
        const int kMaxUploadAttempts = 5;

        enum MessageID
        {
            MID_DialogueAccepted = 1013,
            MID_DialogueDeclined = 1014,
            MID_NotifyGameLoaded = 1035,
            MID_RequestCloudFetch = 1097,
            MID_RequestCloudAvailable = 1098,
            MID_NotifyCloudAvailable = 1099,
            MID_RequestClearCloudData = 1123,
            MID_NotifyLOTWUpdateApplied = 1160
        };

        int dialogueID(const Kelvane::Message& message)
        {
            // A message without an ID yields -1, which cannot match the cloud question's id of 17.
            const Kelvane::Property* id = message.mProperties.getValueForKey("ID");
            return id ? id->asInt() : -1;
        }

        std::string serialized(int kind)
        {
            switch (kind)
            {
                case K_Levels: return PlayerDataSerializer::serializeLevelInfo();
                case K_Packs: return PlayerDataSerializer::serializeLevelPackInfo();
                case K_Collectibles: return PlayerDataSerializer::serializeCollectibleInfo();
                case K_Achievements: return PlayerDataSerializer::serializeAchievementInfo();
                // Not a pure read: serialising the currency also records its count as
                // synchronised.
                case K_Currency: return GameSettings::currency.serialize();
                // K_Challenges lands here, as would a new kind that was given no case of its own.
                default: return PlayerDataSerializer::serializeChallengeInfo();
            }
        }
    }

    CloudSync::CloudSync(CloudKeyValueStore* store) : mStore(store)
    {
    }

    CloudSync::~CloudSync()
    {
        // The callback holds a bare pointer to this object and the store outlives it, so the
        // callback has to be dropped here.
        if (mStore != nullptr)
            mStore->setChangeCallback(nullptr);
    }

    void CloudSync::initiCloudAvailability()
    {
        // The other methods test this flag rather than the pointer, so a store passed to the
        // constructor stays idle until this runs.
        mCloudAvailable = mStore != nullptr;
        if (mCloudAvailable)
            registeriCloudNotifications();
    }

    void CloudSync::registeriCloudNotifications()
    {
        if (!mCloudAvailable)
            return;
        mStore->setChangeCallback([this] { remotePlayerDataChanged(); });
        // Counts as a write like any other, so it moves the store's revision.
        mStore->setString("testKey", "testValue");
        mStore->synchronize();
    }

    void CloudSync::unregisteriCloudNotifications()
    {
        // Only the notices stop; mCloudAvailable stays set, so fetches and uploads still work.
        if (mCloudAvailable)
            mStore->setChangeCallback(nullptr);
    }

    void CloudSync::initLocalPlayerData()
    {
        PlayerDataSerializer::initAndMergeLocalInfo();
    }

    bool CloudSync::_fetch(std::string (&texts)[K_Count])
    {
        bool any = false;
        for (int kind = 0; kind < K_Count; ++kind)
        {
            // getString leaves its output alone when the key is absent, so clearing first keeps an
            // old text from passing for a fetched one.
            texts[kind].clear();
            const bool present = mStore->getString(kKeys[kind], texts[kind]);
            // The read stands in its own statement so that a key found early does not
            // short-circuit the reads of the later ones.
            any = any || present;
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::DEBUG, "%s:%s\n", kKeys[kind], texts[kind].c_str());
        }
        return any;
    }

    bool CloudSync::_merge(const std::string (&texts)[K_Count])
    {
        const bool progress = PlayerDataSerializer::mergeRemoteInfo(
            texts[K_Packs], texts[K_Levels], texts[K_Achievements], texts[K_Collectibles], texts[K_Challenges]);
        // Evaluated before the "or" below, so the token count is applied even when the other
        // records already brought progress.
        const bool tokens = GameSettings::currency.deserialize(texts[K_Currency]);
        return progress || tokens;
    }

    void CloudSync::getRemotePlayerData()
    {
        if (!mCloudAvailable || mFetching)
            return;
        std::string texts[K_Count];
        // An empty store ends the fetch here, so the question is put only when there is cloud data
        // to merge.
        if (!_fetch(texts))
            return;
        // With the setting off nothing is merged. If the player accepts the question,
        // handleMessage turns the setting on and calls this method again, which then gets past
        // this point.
        if (!GameSettings::getCloudSyncSetting())
        {
            _askToSynchronise();
            return;
        }
        mFetching = true;
        const bool changed = _merge(texts);
        // Has to be cleared before the call below, because sendPlayerDataToCloud returns at once
        // while the flag is set.
        mFetching = false;
        if (changed)
            updateLocalPlayerDataAndSendToCloud();
    }

    void CloudSync::_askToSynchronise()
    {
        // Leaving here does not mark the question as asked, so a later fetch can still ask it once
        // the hub is up and no transition is running.
        if (Kelvane::ScreenManager::getScreenWithName(kMainHubScreenID) == nullptr ||
            GameSettings::hasPromptedForCloudSync() || Kelvane::ScreenManager::isTransitioning())
            return;
        Kelvane::PropertyList properties;
        properties.setValueForKey("DialogueType", Kelvane::Property(kQuestionDialogueType));
        properties.setValueForKey("Header", Kelvane::Property(Kelvane::TextManager::getString("CLOUD_SYNC_PROMPT_HEADER")));
        properties.setValueForKey("Body", Kelvane::Property(Kelvane::TextManager::getString("CLOUD_SYNC_PROMPT_BODY")));
        // handleMessage compares this id to tell the answer from those of other dialogues.
        properties.setValueForKey("ID", Kelvane::Property(kCloudSyncDialogueID));
        Kelvane::ScreenManager::pushScreen(kDialogueScreenID, properties);
        Kelvane::ScreenManager::commitScreenChanges();
        // Recorded at once: the question is asked once, whatever the answer.
        GameSettings::setPromptedForCloudSync(true);
    }

    void CloudSync::updateLocalPlayerDataAndSendToCloud()
    {
        if (!GameSettings::getCloudSyncSetting())
            return;
        const bool progress = PlayerDataSerializer::initAndMergeLocalInfo();
        // Tokens alone can justify an upload: with a cloud count of 5 and a local count of 3, the
        // merge records 5 as synchronised, the two differ, and 3 is sent.
        if (progress || GameSettings::currency.shouldSync())
            sendPlayerDataToCloud();
    }

    void CloudSync::sendPlayerDataToCloud()
    {
        // Nothing leaves the device while the player has not turned synchronising on.
        if (!mCloudAvailable || mFetching || !GameSettings::getCloudSyncSetting())
            return;
        // Keeps a fetch or a second upload from starting while the loop merges and writes.
        mFetching = true;
        bool uploaded = false;
        // Each pass starts from a fresh revision. Say 7 is read and another device then commits,
        // making it 8: the write expecting 7 is refused, and the next pass reads 8, merges the
        // newer texts and tries again.
        for (int attempt = 0; attempt < kMaxUploadAttempts && !uploaded; ++attempt)
        {
            // The revision is read before the texts: a write by another device after this point fails the
            // conditional write below, and the loop merges that write too.
            const long long revision = mStore->getRevision();
            std::string texts[K_Count];
            if (_fetch(texts))
                _merge(texts);
            CloudKeyValueStore::Values values;
            // Serialised after the merge and inside the loop, so each attempt sends records that
            // include what it has just read. Every kind is sent, changed or not.
            for (int kind = 0; kind < K_Count; ++kind)
                values.emplace_back(kKeys[kind], serialized(kind));
            uploaded = mStore->setStringsIfRevision(values, revision);
        }
        mFetching = false;
        if (!uploaded)
        {
            Kelvane::Logger::printf(kChannel, Kelvane::Logger::WARN, "upload gave way to other devices %d times\n",
                                    kMaxUploadAttempts);
            return;
        }
        mStore->synchronize();
    }

    void CloudSync::clearCloudData()
    {
        if (!mCloudAvailable)
            return;
        // Comes before the loop because the texts written below are serialised from the records it
        // resets.
        PlayerDataSerializer::resetAll();
        // These writes name no expected revision, so they replace what other devices stored, one
        // key at a time.
        for (int kind = 0; kind < K_Count; ++kind)
            mStore->setString(kKeys[kind], serialized(kind));
        mStore->synchronize();
    }

    void CloudSync::remotePlayerDataChanged()
    {
        Kelvane::Logger::printf(kChannel, Kelvane::Logger::INFO, "remotePlayerDataChanged notification!\n");
        // A notice that comes before loading can be dropped, because the game-loaded message
        // starts a fetch of its own.
        if (mGameHasLoaded)
            getRemotePlayerData();
    }

    bool CloudSync::handleMessage(const Kelvane::Message& message)
    {
        switch (message.mID)
        {
            case MID_DialogueAccepted:
            case MID_DialogueDeclined:
                if (dialogueID(message) != kCloudSyncDialogueID)
                    return false;
                // Stored before the fetch; with the setting still off, getRemotePlayerData would
                // turn to the question instead of merging.
                GameSettings::setCloudSyncSetting(message.mID == MID_DialogueAccepted);
                if (message.mID == MID_DialogueAccepted)
                    getRemotePlayerData();
                return true;
            case MID_NotifyGameLoaded:
                mGameHasLoaded = true;
                // The local tables go into the records first, so the cloud texts are merged into
                // records that already hold the local progress.
                initLocalPlayerData();
                getRemotePlayerData();
                return true;
            case MID_RequestCloudFetch:
                // Testing the setting here keeps a plain fetch request from bringing up the
                // question, which getRemotePlayerData would otherwise consider.
                if (GameSettings::getCloudSyncSetting())
                    getRemotePlayerData();
                return false;
            case MID_RequestCloudAvailable:
            {
                Kelvane::Message answer(Kelvane::MC_Game, MID_NotifyCloudAvailable);
                answer.setValueForKey("iCloudAvailable", Kelvane::Property(mCloudAvailable));
                // The reply travels as a broadcast of its own; the return value only says that the
                // request was consumed.
                Kelvane::BroadcastManager::getInstancePtr()->messageTx(answer);
                return true;
            }
            case MID_RequestClearCloudData:
                clearCloudData();
                return false;
            case MID_NotifyLOTWUpdateApplied:
                // Newly added weekly levels take their progress from the cloud; the banner and hub see it too.
                getRemotePlayerData();
                return false;
            default:
                return false;
        }
    }

    void CloudSync::update()
    {
        // Notices run remotePlayerDataChanged inside this call, so a whole fetch, merge and upload
        // can take place within one frame's update.
        if (mStore != nullptr)
            mStore->pumpNotifications();
    }
}
