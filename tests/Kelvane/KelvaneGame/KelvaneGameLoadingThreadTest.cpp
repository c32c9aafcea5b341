/*
 * Runs screen loads on a second thread and checks the two static flags that the launching thread
 * and the loading thread share. A test launches a load with a screen and a property list, may hold
 * the loading thread at a gate, and polls the running flag before it checks what the screen
 * recorded. Small game subclasses replace the loading work to force orderings such as a flag
 * cleared early or a late read of the properties. The last test stands apart and sends messages to
 * a game.
 */
#include <Kelvane/KelvaneGame.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <type_traits>

#include <gtest/gtest.h>

#include <Kelvane/ScreenManagement/GameScreen.h>
#include "TestGame.h"
#include "ThreadGate.h"
#include <Kelvane/Utilities/Message.h>

using Kelvane::KelvaneGame;
using Kelvane::PropertyList;

namespace
{
    // decltype of an unparenthesised member gives its declared type, so turning either flag into a
    // plain bool stops the build instead of leaving a data race.
    static_assert(std::is_same<decltype(KelvaneGame::mLoadingThreadIsRunning), std::atomic<bool>>::value,
                  "the running flag is shared by two threads");
    static_assert(std::is_same<decltype(KelvaneGame::mLoadingThreadShouldTerminate), std::atomic<bool>>::value,
                  "the terminate flag is shared by two threads");

    /// The loading thread waits at one until the test opens it.
    using Latch = PondleTest::ThreadGate;

    /// Records what the loading thread gave it; waits at `latch` inside enter when one is set.
    class LoadedScreen : public Kelvane::GameScreen
    {
    public:
        explicit LoadedScreen(Latch* latch = nullptr) : GameScreen(518), mLatch(latch) {}
        void loadPropertyList(const PropertyList& properties) override
        {
            // An absent key gives an empty string, so a test may launch with an empty list.
            mLevel = properties.keyExists("level") ? properties["level"].asString() : "";
        }
        void enter() override
        {
            mThread = std::this_thread::get_id();
            if (mLatch)
                mLatch->waitOpen();
            // Set after the wait, so false means the screen is still held at its latch or has not
            // been entered yet.
            mEntered = true;
        }
        void exit() override {}
        void update(float, bool) override {}
        void draw(int) override {}

        // Not owned: the test's latch has to outlive the load. With null, enter does not block.
        Latch* mLatch;
        std::string mLevel;
        std::thread::id mThread;
        // Atomic because a test reads it while the load is still running. The plain members above
        // are read only after the running flag has been seen clear.
        std::atomic<bool> mEntered{false};
    };

    // Polls the running flag each millisecond and gives up after ten seconds, so a stuck load
    // fails the test instead of hanging it. True means the flag is clear, not that the thread has
    // returned; the tests with a lingering thread depend on that difference.
    bool waitUntilIdle()
    {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (KelvaneGame::mLoadingThreadIsRunning)
        {
            if (std::chrono::steady_clock::now() > deadline)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    TEST(KelvaneGameLoadingThread, TheFlagIsSetAtLaunchAndClearedOnceTheScreenIsEntered)
    {
        PondleTest::TestGame game;
        Latch latch;
        LoadedScreen screen(&latch);
        {
            PropertyList properties;
            properties.setValueForKey("level", Kelvane::Property("pack1_03"));
            game.launchLoadingThreadForGameScreen(&screen, properties);
        } // the caller's list goes at once: the thread has its own copy
        // Holds whether or not the new thread has begun, because the closed latch keeps the load
        // from finishing.
        EXPECT_TRUE(KelvaneGame::mLoadingThreadIsRunning);

        // Called while the latch is still closed, so the request certainly arrives during the
        // load. The screen is entered all the same once the latch opens.
        game.killLoadingScreenThread();
        EXPECT_TRUE(KelvaneGame::mLoadingThreadShouldTerminate);
        latch.open();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_TRUE(screen.mEntered) << "killing does not stop the load";
        EXPECT_EQ(screen.mLevel, "pack1_03");
        EXPECT_NE(screen.mThread, std::this_thread::get_id());

        // The next launch clears the terminate request.
        LoadedScreen second;
        PropertyList none;
        // This screen has no latch and may be finished before the next line, so the terminate flag
        // is checked here and the running flag is not.
        game.launchLoadingThreadForGameScreen(&second, none);
        EXPECT_FALSE(KelvaneGame::mLoadingThreadShouldTerminate);
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_TRUE(second.mEntered);
    }

    /// A game whose loading work forgets to clear the flag: the thread's entry clears it.
    class ForgetfulGame : public PondleTest::TestGame
    {
    public:
        void loadingThreadFunction(Kelvane::GameScreen* screen, PropertyList& properties) override
        {
            screen->loadPropertyList(properties);
            screen->enter();
        }
    };

    TEST(KelvaneGameLoadingThread, TheThreadEntryClearsTheFlagAfterTheGamesWork)
    {
        ForgetfulGame game;
        LoadedScreen screen;
        PropertyList none;
        game.launchLoadingThreadForGameScreen(&screen, none);
        // The replaced loading work leaves the flag set, so this wait would time out if nothing
        // after that work cleared it.
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_TRUE(screen.mEntered);
    }

    /// A game that clears the flag and then lingers in its loading work before returning to the thread entry.
    class LingeringGame : public PondleTest::TestGame
    {
    public:
        void loadingThreadFunction(Kelvane::GameScreen* screen, PropertyList& properties) override
        {
            screen->loadPropertyList(properties);
            screen->enter();
            // The gate is taken and the member nulled before the flag is cleared. Clearing it lets
            // the test launch the next load, and that call must find null or it would wait here
            // too.
            Latch* linger = mLinger;
            mLinger = nullptr;
            mLoadingThreadIsRunning = false;
            if (linger)
                linger->waitOpen();
        }
        Latch* mLinger = nullptr;
    };

    TEST(KelvaneGameLoadingThread, AFinishingThreadDoesNotClearTheFlagOfTheNextLoad)
    {
        LingeringGame game;
        Latch linger, secondAtEnter;
        LoadedScreen first, second(&secondAtEnter);
        PropertyList none;
        game.mLinger = &linger;
        game.launchLoadingThreadForGameScreen(&first, none);
        ASSERT_TRUE(waitUntilIdle()); // the first load has cleared the flag but its thread has not returned
        game.launchLoadingThreadForGameScreen(&second, none);
        linger.open(); // the first thread now returns through its entry function
        // Gives the first thread time to leave its entry function, so a stray clear of the flag
        // would show in the next check. The second load cannot clear it, being held at
        // secondAtEnter.
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        EXPECT_TRUE(KelvaneGame::mLoadingThreadIsRunning) << "the second load is still running";
        EXPECT_FALSE(second.mEntered);
        secondAtEnter.open();
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_TRUE(second.mEntered);
    }

    /// A game whose first load clears the flag and reads its properties only after the next launch.
    class LateReadingGame : public PondleTest::TestGame
    {
    public:
        // The call that finds a gate reads its properties late; a call that finds null does the
        // ordinary load. As above, the member is nulled before the flag is cleared.
        void loadingThreadFunction(Kelvane::GameScreen* screen, PropertyList& properties) override
        {
            Latch* linger = mLinger;
            mLinger = nullptr;
            if (!linger)
            {
                TestGame::loadingThreadFunction(screen, properties);
                return;
            }
            // Lets the test start another load while this call still holds a reference to its own
            // properties.
            mLoadingThreadIsRunning = false;
            linger->waitOpen();
            mLateLevel = properties["level"].asString();
            // Set last, so a test that sees it true can read the plain string written just before.
            mLateRead = true;
        }
        Latch* mLinger = nullptr;
        std::string mLateLevel;
        std::atomic<bool> mLateRead{false};
    };

    TEST(KelvaneGameLoadingThread, EachLaunchKeepsItsOwnParametersWhileAnotherStarts)
    {
        LateReadingGame game;
        Latch linger;
        LoadedScreen first, second;
        PropertyList firstProperties, secondProperties;
        firstProperties.setValueForKey("level", Kelvane::Property("one"));
        secondProperties.setValueForKey("level", Kelvane::Property("two"));
        game.mLinger = &linger;
        game.launchLoadingThreadForGameScreen(&first, firstProperties);
        ASSERT_TRUE(waitUntilIdle());
        game.launchLoadingThreadForGameScreen(&second, secondProperties);
        // The second load completes while the first waits at its gate. If the launches shared one
        // place for their parameters, the first would then read "two".
        ASSERT_TRUE(waitUntilIdle());
        linger.open();
        // The running flag is already clear at this point, so waitUntilIdle could not tell when
        // the late read is done.
        while (!game.mLateRead)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(game.mLateLevel, "one");
        EXPECT_EQ(second.mLevel, "two");
    }

    TEST(KelvaneGame, TheAchievementMessageIsSentToThePlatformAndConsumed)
    {
        PondleTest::TestGame game;
        Kelvane::Message unlocked(16, 0);
        unlocked.mProperties.setValueForKey("ach_identifier", Kelvane::Property("first_drop"));
        // Differs from the first message in its second number and carries no identifier. It is
        // refused and adds nothing to the sent list, hence the size of one below.
        Kelvane::Message resigned(16, 1011);
        EXPECT_TRUE(game.messageRx(unlocked));
        EXPECT_FALSE(game.messageRx(resigned));
        ASSERT_EQ(game.mAchievementsSent.size(), 1u);
        EXPECT_EQ(game.mAchievementsSent[0]["ach_identifier"].asString(), "first_drop");
    }
}
