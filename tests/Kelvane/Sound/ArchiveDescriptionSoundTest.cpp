// Archive descriptions that bring downloaded sounds and music into the running sound manager.
#include <Kelvane/IO/ZipUtilities.h>

#include "SoundFixture.h"

using Kelvane::SoundManager;
using Kelvane::ZipUtilities;

// Group 1 starts with two sounds that were found and one missing, two.wav, so the refresh has to
// show up as a third entry and an empty missing list. The elements without a path must change
// nothing, which is why the exact count and the whole track list are compared.
TEST_F(SoundFixture, ADescriptionRefreshesSoundsAndPointsTracksAtTheStore)
{
    SoundManager* sound = start();
    PondleTest::TempDir store;
    const std::string downloaded = store.write("two.wav", constantWav(0.5, 0.1f));
    store.write("Music/theme9.wav", constantWav(1.0, 0.3f));
    SoundManager::SoundGroup& group = sound->mSoundGroups.at(1);
    // The missing entry takes the downloaded file's full path, so that the path in the description
    // matches it.
    group.missingSounds[0].filename = downloaded;

    const std::string description = store.write(
        "description.xml", "<ArchiveDescription><Files>"
                           "<Sounds><Sound path=\"" + downloaded + "\" reload=\"1\"/><Sound reload=\"1\"/></Sounds>"
                           "<StreamedTracks><Track path=\"/Music/theme9.wav\"/><Track/></StreamedTracks>"
                           "</Files></ArchiveDescription>");
    // The track path is taken from the store folder, so "/Music/theme9.wav" becomes store.path() +
    // "/Music/theme9.wav"; the sound path is already complete.
    ZipUtilities::LoadArchiveDescription(description, store.path(), false);

    ASSERT_EQ(group.sounds.size(), 3u);
    EXPECT_TRUE(group.missingSounds.empty());
    EXPECT_TRUE(group.sounds[2].resource) << "reload=\"1\" loads it at once";
    EXPECT_EQ(sound->mMusicGroups.at(9).tracks, std::vector<std::string>{store.path() + "/Music/theme9.wav"});
}

TEST_F(SoundFixture, ASoundWithoutReloadJoinsItsGroupUnloaded)
{
    SoundManager* sound = start();
    PondleTest::TempDir store;
    const std::string downloaded = store.write("two.wav", constantWav(0.5, 0.1f));
    SoundManager::SoundGroup& group = sound->mSoundGroups.at(1);
    group.missingSounds[0].filename = downloaded;

    const std::string description = store.write(
        "description.xml",
        "<ArchiveDescription><Files><Sounds><Sound path=\"" + downloaded + "\"/></Sounds></Files></ArchiveDescription>");
    ZipUtilities::LoadArchiveDescription(description, store.path(), false);

    ASSERT_EQ(group.sounds.size(), 3u);
    // Joining the group and loading are separate: the entry counts as found, but its resource is
    // still empty.
    EXPECT_FALSE(group.sounds[2].resource);
}
