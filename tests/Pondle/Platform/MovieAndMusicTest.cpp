// The movie layer and the music rules on a booted headless game and its virtual clock: a movie file's length
// read from its headers, its start, end, stop and suspension; silent movies; the route-change pause; music
// resumed or held after a return.
#include <Pondle/Platform/Shell/BriskoGameAppDelegate.h>

#include <AudioKit/System.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/MessageReceiver.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Screens/PausableGameScreen.h>

#include "HostileFiles.h"
#include "MessageLog.h"
#include "ShellFixture.h"

using Kelvane::ScreenManager;

namespace PondleTest
{
    /// One ISO media box: size, type and payload.
    std::string mediaBox(const std::string& type, const std::string& payload)
    {
        // The size field counts its own four bytes and the four of the type as well: a payload of
        // 4 bytes gives 12, written as 00 00 00 0c. The type must therefore be exactly four
        // characters.
        const std::uint32_t size = static_cast<std::uint32_t>(payload.size() + 8);
        std::string box;
        for (int shift = 24; shift >= 0; shift -= 8)
            box += static_cast<char>((size >> shift) & 0xff);
        return box + type + payload;
    }

    // Most significant byte first, as media boxes need: 600 is 0x258 and becomes 00 00 02 58.
    std::string bigEndian32(std::uint32_t value)
    {
        std::string bytes;
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes += static_cast<char>((value >> shift) & 0xff);
        return bytes;
    }

    /// A movie file's headers: `seconds` long (timescale 600), a video track and `audioTracks` sound tracks,
    /// after a "free" box of filler, as files with the headers at the end have them.
    std::string movieFile(double seconds, int audioTracks)
    {
        // The fields are version and flags, two times, the timescale and the duration, then 80
        // bytes that stay zero. The duration counts timescale units, so 2.0 seconds are stored as
        // 1200 and the reader must divide by 600 to get the length back.
        const std::string header = std::string(4, '\0') + bigEndian32(0) + bigEndian32(0) + bigEndian32(600) +
                                   bigEndian32(static_cast<std::uint32_t>(seconds * 600)) + std::string(80, '\0');
        // The handler type, "vide" or "soun", sits eight bytes into the hdlr payload and is what
        // tells a video track from a sound track.
        const auto track = [](const char* handler) {
            return mediaBox("trak", mediaBox("mdia", mediaBox("hdlr", std::string(8, '\0') + handler + std::string(12, '\0'))));
        };
        std::string moov = mediaBox("mvhd", header) + track("vide");
        for (int i = 0; i < audioTracks; ++i)
            moov += track("soun");
        // The filler box is 1008 bytes with its header, and a reader has to step over it by its
        // size to reach moov.
        return mediaBox("ftyp", "isom" + bigEndian32(0)) + mediaBox("free", std::string(1000, 'x')) + mediaBox("moov", moov);
    }

    /// The gameplay screen as the shell sees it, playing.
    class PlayingLevel : public Kelvane::GameScreen, public Pondle::PausableGameScreen
    {
    public:
        PlayingLevel() : GameScreen(Pondle::ST_GAME) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
        bool isInPlayingMode() const override { return true; }
        bool isPauseButtonEnabled() const override { return true; }
        bool hasLevelEnded() const override { return false; }
        bool finishedLoading() const override { return true; }
        int playsStarted() const override { return 1; }
    };

    // Unlike PlayingLevel, this screen is not a PausableGameScreen; a test uses it to put a chosen
    // screen id on top of the stack.
    class OtherScreen : public Kelvane::GameScreen
    {
    public:
        explicit OtherScreen(unsigned int id) : GameScreen(id) {}
        void enter() override {}
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}
    };

    class MovieAndMusicTest : public ShellFixture
    {
    protected:
        void SetUp() override
        {
            ShellFixture::SetUp();
            boot();
            ASSERT_TRUE(refreshUntilTop(Pondle::ST_AGE_GATE));
        }

        // The other-audio state is set through a free function and not on the fixture's own
        // objects, so it is put back here to keep it from reaching the next test.
        void TearDown() override
        {
            AudioKit::setOtherAudioPlaying(false);
            ShellFixture::TearDown();
        }

        /// Asks the bridge to play the movie at `path`; false when the request was consumed.
        bool playMovie(const std::string& path)
        {
            Kelvane::Message message(Kelvane::MC_Game, Pondle::MID_RequestPlayMovie);
            message.mProperties.setValueForKey("MovieURL", Kelvane::Property(path));
            return mController->messageRx(message);
        }

        void refreshFor(double seconds)
        {
            // A frame is a sixtieth of a second, and adding 0.5 rounds to the nearest whole frame:
            // 1.5 seconds give 90.5, cut to 90 frames.
            for (int frame = 0; frame < static_cast<int>(seconds * 60.0 + 0.5); ++frame)
                refreshOnce();
        }

        /// The queued pushes of the pause overlay.
        static int queuedPauseOverlays()
        {
            int count = 0;
            // The whole comparison is one bool, so a matching entry adds 1. Pushes are visible
            // here as long as no refresh has worked through the list.
            for (const auto& operation : ScreenManager::mPrepList)
                count += operation.operation == ScreenManager::SO_Push && operation.screenName == Pondle::ST_MENU_OVERLAY;
            return count;
        }
    };
}

using PondleTest::MovieAndMusicTest;

TEST_F(MovieAndMusicTest, AMovieStartsOnTheNextFrameAndReportsItsEndAfterItsLengthOnce)
{
    // The log is made after the game has booted, so it hears the messages that the game's own
    // receivers let through.
    PondleTest::MessageLog ends;
    const std::string path = mLibrary.write("intro.mp4", PondleTest::movieFile(2.0, 1));
    EXPECT_FALSE(playMovie(path)) << "the request goes on to later receivers";
    Pondle::GameMovieView& view = mController->getMovieView();
    EXPECT_TRUE(view.isHidden()) << "the movie loads first";
    refreshOnce();
    ASSERT_NE(view.player(), nullptr);
    EXPECT_FALSE(view.isHidden());
    EXPECT_TRUE(view.player()->isPlaying());
    EXPECT_EQ(view.videoFillMode(), Pondle::GameMovieView::FILL_ASPECT_FILL);
    EXPECT_FALSE(view.player()->currentItem()->isAudioMuted());
    EXPECT_TRUE(mController->isMoviePlaying());

    // The 2-second movie began on the frame above: after 1.5 more seconds it must still be
    // running, and after 2.5 it must have ended.
    refreshFor(1.5);
    EXPECT_EQ(ends.count(Pondle::MID_NotifyMovieFinished), 0);
    refreshFor(1.0);
    EXPECT_EQ(ends.count(Pondle::MID_NotifyMovieFinished), 1);
    EXPECT_TRUE(view.isHidden());
    EXPECT_FALSE(mController->isMoviePlaying());
    refreshFor(1.0);
    EXPECT_EQ(ends.count(Pondle::MID_NotifyMovieFinished), 1) << "once";

    // A stopped movie never ends.
    playMovie(path);
    // One frame is needed for the movie to start, so that the stop below meets a playing movie.
    // The three seconds that follow are longer than the movie, and the count stays at the 1 from
    // its first showing.
    refreshOnce();
    Kelvane::Message stop(Kelvane::MC_Game, Pondle::MID_RequestStopMovie);
    mController->messageRx(stop);
    EXPECT_TRUE(view.isHidden());
    refreshFor(3.0);
    EXPECT_EQ(ends.count(Pondle::MID_NotifyMovieFinished), 1);
}

TEST_F(MovieAndMusicTest, AMovieThatCannotBeReadIsLoggedAndNeverEnds)
{
    PondleTest::MessageLog ends;
    const std::string good = PondleTest::movieFile(1.0, 0);
    // The cut file lacks its last 20 bytes, so its moov box claims more than is there. The zero
    // file has sound headers but no length. In the huge file, substr(0, 0) leaves nothing of the
    // first box, so the file is just eight bytes: a size of 0xffffffff and the type moov.
    const std::string cases[] = {mLibrary.file("missing.mp4"), mLibrary.write("empty.mp4", ""),
                                 mLibrary.write("cut.mp4", good.substr(0, good.size() - 20)),
                                 mLibrary.write("zero.mp4", PondleTest::movieFile(0.0, 1)),
                                 mLibrary.write("huge.mp4", PondleTest::mediaBox("moov", "") .substr(0, 0) +
                                                                std::string("\xff\xff\xff\xffmoov", 8))};
    for (const std::string& path : cases)
    {
        playMovie(path);
        // Two seconds outlast the one second of the movie that the cut file came from, so an end
        // wrongly reported would fall within the wait.
        refreshFor(2.0);
        EXPECT_TRUE(mController->getMovieView().isHidden()) << path;
    }
    EXPECT_EQ(ends.count(Pondle::MID_NotifyMovieFinished), 0);
}

TEST_F(MovieAndMusicTest, AMoviePlaysSilentlyWithEffectsOffOrOtherAudioPlaying)
{
    const std::string path = mLibrary.write("quiet.mp4", PondleTest::movieFile(5.0, 2));
    Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
    // The volume is saved and put back before the next case, so that there the other audio is the
    // sole reason for silence.
    const float volume = sound->mSoundVolume;
    sound->setSoundVolume(0.0f);
    playMovie(path);
    refreshOnce();
    EXPECT_TRUE(mController->getMovieView().player()->currentItem()->isAudioMuted());
    sound->setSoundVolume(volume);

    AudioKit::setOtherAudioPlaying(true);
    playMovie(path);
    refreshOnce();
    EXPECT_TRUE(mController->getMovieView().player()->currentItem()->isAudioMuted());
    AudioKit::setOtherAudioPlaying(false);
    // The movie is requested again because this checks that muting is decided anew for each
    // showing and does not stick from the one before.
    playMovie(path);
    refreshOnce();
    EXPECT_FALSE(mController->getMovieView().player()->currentItem()->isAudioMuted());
}

TEST_F(MovieAndMusicTest, ASuspendedMovieResumesOneSecondEarlierAndOnlyOnce)
{
    // Thirty seconds are far more than the test plays, so the movie cannot end by itself and hide
    // the view.
    const std::string path = mLibrary.write("story.mp4", PondleTest::movieFile(30.0, 1));
    playMovie(path);
    refreshOnce();
    refreshFor(10.0);
    Pondle::MoviePlayer* player = mController->getMovieView().player();
    // 600 frames have passed since the start. The tolerance of 0.05 allows three frames of
    // difference, and later checks use the measured time, not 10, so they can be exact.
    const double stoppedAt = player->currentTime();
    EXPECT_NEAR(stoppedAt, 10.0, 0.05);

    Pondle::BriskoGameAppDelegate delegate(*mController);
    delegate.willResignActive();
    EXPECT_TRUE(mController->getMovieView().isHidden());
    EXPECT_FALSE(player->isPlaying());
    EXPECT_TRUE(mController->movieShouldBeRestarted());
    // A return to the game brings two calls, this one and didBecomeActive. Stepping back in both
    // would lose two seconds, from about 10 to 8, instead of one.
    delegate.willEnterForeground();
    EXPECT_NEAR(player->currentTime(), stoppedAt - 1.0, 1e-9);
    EXPECT_TRUE(player->isPlaying());
    EXPECT_FALSE(mController->getMovieView().isHidden());
    delegate.didBecomeActive();
    EXPECT_NEAR(player->currentTime(), stoppedAt - 1.0, 1e-9) << "the second return seeks no more";
    refreshOnce();
    EXPECT_NEAR(player->currentTime(), stoppedAt - 1.0 + 1.0 / 60.0, 1e-6) << "and the movie goes on";
}

TEST_F(MovieAndMusicTest, PullingOutHeadphonesInALevelPushesThePauseOverlayOnceAndPluggingInDoesNot)
{
    // The playing level stays on the stack for the whole test, so there is a level to pause
    // beneath each screen that the loop puts on top.
    ScreenManager::mScreenStack.push_back(new PondleTest::PlayingLevel());
    Pondle::AudioSession& session = mController->getAudioSession();
    EXPECT_EQ(session.category(), Pondle::AudioSession::CATEGORY_AMBIENT);
    EXPECT_TRUE(session.isActive());

    session.setRoute("Headphone");
    EXPECT_EQ(queuedPauseOverlays(), 0);
    // Each route change counts a speaker override, whether or not it pauses the game: one here and
    // three after the two changes to "Speaker".
    EXPECT_EQ(session.speakerOverrides(), 1);
    session.setRoute("Speaker");
    EXPECT_EQ(queuedPauseOverlays(), 1);
    session.setRoute("Speaker");
    EXPECT_EQ(queuedPauseOverlays(), 1) << "the overlay is queued already";
    EXPECT_EQ(session.speakerOverrides(), 3);
    // The queue is emptied so that the loop counts from zero; a push left over would also keep a
    // new one from being queued.
    ScreenManager::mPrepList.clear();

    // The top screens that forbid the pause on a route change; the transition and processing screens do not.
    const std::pair<unsigned int, int> tops[] = {{Pondle::ST_LEVEL_SELECT_SANDBOX, 0}, {Pondle::ST_HINTS, 0},
                                                 {Pondle::ST_GAME_TRANSITION_SCREEN, 1}, {Pondle::ST_PROCESSING, 1}};
    for (const auto& top : tops)
    {
        ScreenManager::mScreenStack.push_back(new PondleTest::OtherScreen(top.first));
        session.setRoute("Speaker");
        EXPECT_EQ(queuedPauseOverlays(), top.second) << top.first;
        ScreenManager::mPrepList.clear();
        // The stack holds plain pointers and pop_back does not free what they point to, so the
        // screen is deleted first.
        delete ScreenManager::mScreenStack.back();
        ScreenManager::mScreenStack.pop_back();
    }
}

TEST_F(MovieAndMusicTest, MusicWaitsForOtherAudioToStopAndTheEpisodeSelectLayersItsThemes)
{
    Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
    Pondle::GameSettings::musicOn = true;
    Pondle::BriskoGameAppDelegate delegate(*mController);

    // Back while another application plays music: effects resume, music waits.
    delegate.willResignActive();
    // The other audio starts between leaving and returning, so the return is the first moment at
    // which the game can notice it.
    AudioKit::setOtherAudioPlaying(true);
    delegate.willEnterForeground();
    EXPECT_TRUE(sound->mResumeWhenOtherAudioStops);
    delegate.didBecomeActive();
    refreshFor(0.5);
    EXPECT_TRUE(sound->mResumeWhenOtherAudioStops) << "the other audio still plays";
    AudioKit::setOtherAudioPlaying(false);
    // No further call comes from the delegate; the frames alone must notice that the other audio
    // has stopped.
    refreshFor(0.5);
    EXPECT_FALSE(sound->mResumeWhenOtherAudioStops) << "resumed on the frame clock once it stopped";

    // With music off nothing waits.
    Pondle::GameSettings::musicOn = false;
    // The flag is cleared by hand, so that a true afterwards could come only from
    // delayMusicResume.
    sound->mResumeWhenOtherAudioStops = false;
    mController->delayMusicResume();
    EXPECT_FALSE(sound->mResumeWhenOtherAudioStops);
    Pondle::GameSettings::musicOn = true;

    // The screen on top decides which music checkResumeMusic starts, so the world-select id has to
    // be there before the call.
    ScreenManager::mScreenStack.push_back(new PondleTest::OtherScreen(Pondle::ST_WORLD_SELECT_V2));
    mController->checkResumeMusic(false);
    EXPECT_TRUE(sound->isHubMusicPlaying());
    // Groups 0, 1 and 7 in turn: the last one started is the current one.
    EXPECT_EQ(sound->mCurrentMusicGroup, 7);
    EXPECT_EQ(sound->mHubGroupIDs, (std::vector<int>{0, 1, 7}));
}
