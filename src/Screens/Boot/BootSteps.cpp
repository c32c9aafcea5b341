/*
 * Splits the boot work into calls that a loader repeats or makes once. upgradeDatabase and
 * loadAtlases do one slice per call and return true when finished, keeping their progress in the
 * caller's variables, which must survive between calls. The other functions do their whole job in
 * a single call. loadAchievements reads the save database under the same key that upgradeDatabase
 * brings up to date and opens, so it belongs after that step.
 */
#include <Pondle/Screens/Boot/BootSteps.h>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/Notifications/NotificationSingleton.h>
#include <Pondle/Screens/Gameplay/VoiceController.h>

namespace Pondle
{
    namespace BootSteps
    {
        namespace
        {
            const int kSaveKey = PondleGame::SAVE_DATABASE_KEY;
            const unsigned int kSoundSampleRate = 16000;
            const char* const kPromotionCollectibles = "/Pondle/Textures/collectibles_promo.imagelist";
            const char* const kCollectibles = "/Pondle/Textures/collectibles.imagelist";

            /// Voice lines of a location type speak once per this many events (a range the controller draws
            /// from): intros, wins and losses now and then, the barks and bonus lines every time.
            struct VoiceThreshold
            {
                int locationType;
                int low;
                int high;
            };
            // The row {0, 3, 6} gives type 0 a range from 3 to 6, while {3, 1, 1} leaves type 3 no
            // spread at all.
            const VoiceThreshold kVoiceThresholds[] = {{0, 3, 6}, {1, 2, 4}, {2, 4, 8}, {3, 1, 1},
                                                       {4, 1, 1}, {5, 1, 1}, {6, 1, 1}};
        }

        // With 2 updates due it takes four calls: one to ask, two to update and one to open, and
        // `count` grows by 2.
        bool upgradeDatabase(bool& gotNumUpdateSteps, int& numUpdateSteps, int& count)
        {
            PondleGame* game = PondleGame::getInstance();
            if (!gotNumUpdateSteps)
            {
                // Without a game the number is 0, so the update branch, which uses `game`
                // unchecked, is not entered on the next call.
                numUpdateSteps = game ? game->getNumberOfDatabaseUpdateSteps(kSaveKey) : 0;
                gotNumUpdateSteps = true;
                return false;
            }
            if (numUpdateSteps > 0)
            {
                game->updateDatabase(kSaveKey);
                --numUpdateSteps;
                ++count;
                return false;
            }
            // A failure still ends the step with true, so the boot carries on instead of retrying.
            if (!game || !game->openUserDatabase(kSaveKey))
                Kelvane::Logger::printf("PQX", Kelvane::Logger::ERROR, "the save database could not be opened\n");
            return true;
        }

        bool loadAtlases(int& current, int atlasCount, const std::function<const char*(int)>& pathAt,
                         const Kelvane::SharedPtr<Kelvane::Callback>& loaded, int& count)
        {
            // Counts the finishing call too. With 3 atlases starting from 0, the third call loads
            // the last atlas and the collectibles, the fourth returns true, and `count` has grown
            // by 4.
            ++count;
            if (current > atlasCount)
                return true;
            Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
            if (current < atlasCount)
                textures->loadTextureAtlas(pathAt(current++), loaded);
            // Not an else: `current` may just have reached the end above, and with no atlases at
            // all the first call comes straight here.
            if (current == atlasCount)
            {
                // The collectibles of the running promotion, or the plain ones asked for again.
                textures->loadTextureAtlas(GameSettings::promotionSuffix.empty() ? kCollectibles : kPromotionCollectibles,
                                           loaded);
                // Steps past atlasCount so that the next call finishes; otherwise the collectibles
                // would be requested on every call without end.
                ++current;
            }
            return false;
        }

        void loadAchievements()
        {
            Kelvane::Logger::printf("GVK", Kelvane::Logger::DEBUG, "Loading Achievements\n");
            Kelvane::AchievementManager* achievements = Kelvane::AchievementManager::getInstancePtr();
            achievements->mImagePath = "/Pondle/Textures/Achievements/";
            achievements->loadAchievements(kSaveKey, "Achievements");
        }

        void startSounds()
        {
            Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
            // The mute state and default subtitles are applied only if the sound list loads; the
            // subtitle hook and the voice folder request below happen either way.
            if (sound->init("/Pondle/Audio/sounds.xml", kSoundSampleRate))
            {
                sound->updateMusicMuteStatus();
                sound->initDefaultSubtitleText();
            }
            NotificationSingleton::getInstancePtr()->registerForSubtitles();
            broadcastMessage(MID_RequestLocalizedVoiceFolder);
        }

        void startVoiceLines()
        {
            VoiceController* voice = VoiceController::getInstancePtr();
            voice->init("VoiceInfo");
            // A location type without a row in the table gets no call here.
            for (const VoiceThreshold& threshold : kVoiceThresholds)
                voice->setEventThresholdRange(threshold.locationType, threshold.low, threshold.high);
        }
    }
}
