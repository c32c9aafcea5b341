/*
 * Runs the sound manager against the sound list that start() loads and checks both its calls and
 * its internal tables. Requests are answered through a callback that receives the new instance, or
 * through instanceOf, which returns it directly. Loudness is checked by passing what run returns
 * to level or peak, so the expected figures are products of the signal in a file, its volume in
 * the list and the volumes set at run time. The group ids, indexes and counts expected here depend
 * on that list, so the two must change together.
 */
#include "SoundFixture.h"
#include "LogCapture.h"

using namespace Kelvane;

namespace
{
    // Builds the expected path as the list resolves it. Music tracks carry contentRoot() in front
    // of this as well.
    std::string content(const std::string& relative) { return "/Pondle/" + relative; }
}

TEST_F(SoundFixture, SoundListRegistersGroupsMusicAndMappings)
{
    SoundManager* sound = start();
    ASSERT_TRUE(sound->mInitialized);

    // The missing second file takes no index: the third sound is index 1.
    const SoundManager::SoundGroup& effects = sound->mSoundGroups.at(1);
    // The size is asserted, not just expected, because the lines below index the vector and would
    // read past its end.
    ASSERT_EQ(effects.sounds.size(), 2u);
    EXPECT_EQ(effects.sounds[0].filename, content("Audio/SFX/one.wav"));
    EXPECT_FLOAT_EQ(effects.sounds[0].volume, 0.5f);
    EXPECT_EQ(effects.sounds[1].filename, content("Audio/SFX/three.wav"));
    EXPECT_FLOAT_EQ(effects.sounds[1].volume, 1.0f);
    // A file that is not found is remembered here instead of being dropped, which is what later
    // lets refreshSound bring it in.
    ASSERT_EQ(effects.missingSounds.size(), 1u);
    EXPECT_EQ(effects.missingSounds[0].filename, content("Audio/SFX/two.wav"));

    EXPECT_TRUE(sound->mSoundGroups.at(2).sounds[0].loop);   // "Yes"
    EXPECT_FALSE(sound->mSoundGroups.at(3).sounds[0].loop);  // "1" is not a loop word
    // alwaysInMemory with any value keeps the group and loads it at once.
    EXPECT_EQ(sound->mAlwaysInMemoryGroups, std::set<unsigned int>{4});
    EXPECT_TRUE(sound->mSoundGroups.at(4).sounds[0].resource);
    // An ordinary group holds only file names after the start; its sounds are loaded on the first
    // request.
    EXPECT_FALSE(effects.sounds[0].resource);
    EXPECT_TRUE(sound->mSoundGroups.at(5).sounds[0].isVO);
    // A group whose sounds are all unavailable stays registered, so at(6) finds it and requests
    // for it can answer -1.
    EXPECT_TRUE(sound->mSoundGroups.at(6).sounds.empty());
    EXPECT_EQ(sound->mSoundGroups.size(), 6u);  // the group without an id is skipped

    // Tracks keep the file system's full path; missing ones the requested path.
    ASSERT_EQ(sound->mMusicGroups.size(), 4u);
    EXPECT_EQ(sound->mMusicGroups.at(7).tracks, std::vector<std::string>{contentRoot() + content("Music/theme7.wav")});
    EXPECT_TRUE(sound->mMusicGroups.at(9).tracks.empty());
    EXPECT_EQ(sound->mMusicGroups.at(9).missingTracks, std::vector<std::string>{content("Music/theme9.wav")});

    ASSERT_EQ(sound->mLocalizedFolders.size(), 1u);
    EXPECT_EQ(sound->mLocalizedFolders.at(FRENCH_NTSC), "fr");

    EXPECT_FLOAT_EQ(sound->mMusicVolume, 0.3f);
    // No music group has been chosen yet, which is shown by -1.
    EXPECT_EQ(sound->mCurrentMusicGroup, -1);
}

TEST_F(SoundFixture, ABadOrMissingListRegistersNothingButTheKitRuns)
{
    SoundManager* sound = SoundManager::getInstancePtr();
    // init returns true even when the list cannot be read, so the failure shows only in the log
    // and in the empty tables.
    const std::string log = PondleTest::loggedDuring([&] { EXPECT_TRUE(sound->init("/Pondle/Data/absent.xml", 16000)); });
    EXPECT_NE(log.find("[Kelvane] ERROR:ERROR! no root element in XML\n"), std::string::npos) << log;
    EXPECT_TRUE(sound->mInitialized);
    EXPECT_TRUE(sound->mSoundGroups.empty());
    // A failed or repeated start does not leave the old kit system behind.
    EXPECT_TRUE(sound->init("/Pondle/Data/sounds.xml", 16000));
    // The second init runs on the same manager without a shutdown in between and must still fill
    // the tables from the good list.
    EXPECT_EQ(sound->mSoundGroups.size(), 6u);
}

TEST_F(SoundFixture, RequestsByIndexAnswerFoundSoundsAndDropTheRest)
{
    SoundManager* sound = start();
    Receiver receiver;
    PropertyList userData;
    userData.setValueForKey("tag", Property("mine"));
    sound->newSoundSpecific(1, 1, CreateMemberCallbackPtr(receiver, &Receiver::got), userData);
    // The answer has arrived by the time newSoundSpecific returns. It is asserted because
    // receiver.instance is dereferenced below.
    ASSERT_EQ(receiver.calls, 1);
    EXPECT_EQ(receiver.groupID, 1);
    EXPECT_EQ(receiver.soundID, 1);
    EXPECT_EQ(receiver.tag, "mine");
    EXPECT_FLOAT_EQ(receiver.instance->getDuration(), 0.25f);

    Logger::mMinimalSeverityToLog = 0;
    testing::internal::CaptureStderr();
    sound->_loadSound(1, 2, CreateMemberCallbackPtr(receiver, &Receiver::got), PropertyList());
    sound->_loadSound(42, 0, CreateMemberCallbackPtr(receiver, &Receiver::got), PropertyList());
    // The expected text has one line for each _loadSound call and none for this one:
    // newSoundSpecific drops a bad index silently.
    sound->newSoundSpecific(1, 2, CreateMemberCallbackPtr(receiver, &Receiver::got), PropertyList());
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "[Kelvane-Sound] ERROR:_loadSound ERROR - assetID 2 not within range [0,2]\n"
              "[Kelvane-Sound] ERROR:_loadSound ERROR - no such group: 42\n");
    // A dropped request never reaches its callback, so the count is still the 1 from the good
    // request above.
    EXPECT_EQ(receiver.calls, 1);

    // A group without found sounds gives -1; a group of one always gives 0.
    EXPECT_EQ(sound->newSoundFromGroup(6, CreateMemberCallbackPtr(receiver, &Receiver::got), PropertyList()), -1);
    EXPECT_EQ(sound->newSoundFromGroup(77, CreateMemberCallbackPtr(receiver, &Receiver::got), PropertyList()), -1);
    // A fixed seed keeps the random picks repeatable.
    srand(7);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(sound->newSoundFromGroup(2, CreateMemberCallbackPtr(receiver, &Receiver::got), PropertyList()), 0);
    // One answer from the start of the test plus five from group 2; the two requests that returned
    // -1 added none.
    EXPECT_EQ(receiver.calls, 6);
}

TEST_F(SoundFixture, ARequestDuringALoadJoinsItAndIsAnsweredInTheSamePass)
{
    // Asks for the same sound again from inside its own load callback, and logs the order in which
    // the answers come.
    struct Nested
    {
        void first(void* params)
        {
            order.push_back("first");
            // Copying the shared pointer keeps the instance alive after the callback has returned.
            keep = static_cast<SoundManager::SoundInstanceLoadedParameters*>(params)->sound;
            SoundManager::getInstancePtr()->_loadSound(1, 0, CreateMemberCallbackPtr(*this, &Nested::second), PropertyList());
            order.push_back("first done");
        }
        void second(void*) { order.push_back("second"); }
        std::vector<std::string> order;
        SharedPtr<SoundEffectInstance> keep;
    } nested;
    SoundManager* sound = start();
    sound->_loadSound(1, 0, CreateMemberCallbackPtr(nested, &Nested::first), PropertyList());
    // The nested request is queued, not answered on the spot: "first done" comes before "second".
    // Both are still answered before the outer _loadSound returns.
    EXPECT_EQ(nested.order, (std::vector<std::string>{"first", "first done", "second"}));
    EXPECT_TRUE(sound->mWaitingGroupSounds.empty());
}

TEST_F(SoundFixture, LocalisedFolderIsTriedFirstThenThePlainPath)
{
    TextManager::mCurrentLanguage = FRENCH_NTSC;
    SoundManager* sound = start();
    SharedPtr<SoundEffectInstance> hello = instanceOf(5, 0);
    SharedPtr<SoundEffectInstance> plain = instanceOf(5, 1);
    // The French file is longer and quieter than the plain one.
    EXPECT_FLOAT_EQ(hello->getDuration(), 0.75f);
    EXPECT_FLOAT_EQ(plain->getDuration(), 0.25f);
    hello->play(1.0f);
    EXPECT_NEAR(level(run(0.1), 0.05), 0.2f, 1e-3f);

    // Without a mapping for the language the plain file plays.
    hello->stop();
    TextManager::mCurrentLanguage = GERMAN;
    // The folder is chosen when a sound is loaded, so the French sound must be dropped before the
    // new language can take effect. The free is forced because hello and plain still hold sounds
    // of this group.
    sound->freeGroup(5, true);
    hello = instanceOf(5, 0);
    EXPECT_FLOAT_EQ(hello->getDuration(), 0.5f);
}

TEST_F(SoundFixture, FreeingAGroupRespectsLiveInstances)
{
    SoundManager* sound = start();
    SharedPtr<SoundEffectInstance> held = instanceOf(1, 0);
    SharedPtr<SoundResource> resource = sound->mSoundGroups.at(1).sounds[0].resource;
    ASSERT_TRUE(resource);
    // This local pointer would itself count as a user of the sound. Without the reset, the checks
    // below would not show that the instance alone keeps it loaded.
    resource.reset();

    sound->freeGroup(1, false);  // an instance holds the sound
    EXPECT_TRUE(sound->mSoundGroups.at(1).sounds[0].resource);
    sound->optimize(false);
    EXPECT_TRUE(sound->mSoundGroups.at(1).sounds[0].resource);
    // Nothing holds this sound, yet optimize(false) spares it because its group is in
    // mAlwaysInMemoryGroups.
    EXPECT_TRUE(sound->mSoundGroups.at(4).sounds[0].resource);  // always in memory

    // Forced, the group lets go, but the instance keeps its sound and plays it.
    held->play(1.0f);
    sound->freeGroup(1, true);
    EXPECT_FALSE(sound->mSoundGroups.at(1).sounds[0].resource);
    EXPECT_EQ(sound->mSoundGroups.at(1).sounds.size(), 2u);
    EXPECT_NEAR(level(run(0.1), 0.05), 0.25f, 1e-3f);  // base volume 0.5 of a 0.5 signal
    EXPECT_EQ(held->getState(), SoundEffectInstance::STATE_PLAYING);

    // Once nothing holds them, a plain optimize frees them; the next request loads again.
    held.reset();
    // The returned instance dies at the end of this statement, which leaves the sound loaded but
    // unused.
    instanceOf(1, 1);
    EXPECT_TRUE(sound->mSoundGroups.at(1).sounds[1].resource);
    sound->optimize(false);
    EXPECT_FALSE(sound->mSoundGroups.at(1).sounds[1].resource);
    EXPECT_TRUE(sound->mSoundGroups.at(4).sounds[0].resource);
    // Passing true includes the groups that are kept in memory. Their entries stay listed, so the
    // next request simply loads the sound again.
    sound->optimize(true);
    EXPECT_FALSE(sound->mSoundGroups.at(4).sounds[0].resource);
    EXPECT_TRUE(instanceOf(4, 0));
    EXPECT_TRUE(sound->mSoundGroups.at(4).sounds[0].resource);

    // This forgets the sound groups themselves, not just their loaded data, while the music groups
    // stay.
    sound->unloadAllSounds();
    EXPECT_TRUE(sound->mSoundGroups.empty());
    EXPECT_TRUE(sound->mAlwaysInMemoryGroups.empty());
    EXPECT_EQ(sound->mMusicGroups.size(), 4u);
}

TEST_F(SoundFixture, RefreshBringsInADownloadedSound)
{
    SoundManager* sound = start();
    PondleTest::TempDir downloads;
    // The downloaded file is found at its own absolute path, the way the shell refreshes files.
    const std::string path = downloads.write("two.wav", constantWav(0.5, 0.1f));
    SoundManager::SoundGroup& group = sound->mSoundGroups.at(1);
    // refreshSound finds the entry by its file name, so the missing entry must carry the same path
    // that is passed in.
    group.missingSounds[0].filename = path;
    sound->refreshSound(path, true, -1);
    // The found sound goes to the end as index 2, so the indexes 0 and 1 already in use keep their
    // meaning.
    ASSERT_EQ(group.sounds.size(), 3u);
    EXPECT_TRUE(group.missingSounds.empty());
    EXPECT_TRUE(group.sounds[2].resource);
    // A path that no group lists as missing changes nothing.
    sound->refreshSound("/Pondle/Audio/SFX/none.wav", true, -1);
    EXPECT_EQ(group.sounds.size(), 3u);
}

TEST_F(SoundFixture, VolumesAreClampedAndReachTheirGroups)
{
    SoundManager* sound = start();
    struct Case { float given; float stored; };
    // NaN needs its own case because it compares false with every limit; it must end up as 0 and
    // not reach the channel group.
    for (const Case& c : {Case{2.0f, 1.0f}, Case{-0.5f, 0.0f}, Case{0.25f, 0.25f}, Case{std::nanf(""), 0.0f}})
    {
        sound->setMusicVolume(c.given);
        EXPECT_FLOAT_EQ(sound->mMusicVolume, c.stored) << c.given;
        // Starts at a value no clamped volume can have, so a getVolume call that wrote nothing
        // would be noticed.
        float applied = -1.0f;
        sound->mMusicChannelGroup->getVolume(applied);
        EXPECT_FLOAT_EQ(applied, c.stored);
    }
    sound->setSoundVolume(0.5f);
    sound->playSoundSpecific(1, 1, 1.0f);
    // List volume 1.0, play volume 1.0 and sound volume 0.5 halve the file's 0.25 signal to 0.125.
    EXPECT_NEAR(level(run(0.1), 0.05), 0.125f, 1e-3f);

    sound->setSoundsPaused(true);
    EXPECT_EQ(peak(run(0.1)), 0.0f);
    // Lifting the pause for everything also lifts the one set by setSoundsPaused, and the sound
    // goes on at its old level.
    sound->setAllPaused(false);
    EXPECT_NEAR(level(run(0.05), 0.01), 0.125f, 1e-3f);

    // Voices end with stopVoices; effects go on.
    SharedPtr<SoundEffectInstance> voice = instanceOf(5, 0);
    voice->play(1.0f);
    sound->stopVoices();
    EXPECT_EQ(voice->getState(), SoundEffectInstance::STATE_STOPPED);
}

TEST_F(SoundFixture, MemoryReportListsTheKitFigures)
{
    SoundManager* sound = start();
    Logger::mMinimalSeverityToLog = 0;
    testing::internal::CaptureStderr();
    sound->debugLogMemory();
    const std::string log = testing::internal::GetCapturedStderr();
    // rfind with position 0 matches only at the very start, so the report must open with this
    // text.
    EXPECT_EQ(log.rfind("[Kelvane-Sound] DEBUG:SoundManager::debugLogMemory--- allocated[", 0), 0u) << log;
    // The sound and stream figures are fixed numbers; for the channel group and the total only the
    // label is checked.
    for (const char* line : {"NAME\tBYTES:\n", "SOUND\t96000\n", "CHANNEL GROUP\t", "STREAM BUFFER\t0\n", "TOTAL\t"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}
