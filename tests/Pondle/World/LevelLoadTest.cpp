// A level's load on its own, without a world: its clock runs only while it does, and its end is heard once, by a
// callback the load no longer holds.

#include <gtest/gtest.h>

#include <Pondle/World/LevelLoad.h>

using Pondle::LevelLoad;

namespace
{
    // The tests only hand this in and compare pointers, so it has nothing to do.
    void ignore(void*) {}
}

TEST(LevelLoad, OverrunsOnlyWhileRunningAndEachLoadStartsItsClockAfresh)
{
    LevelLoad load;
    EXPECT_FALSE(load.overrun(60.0f, 10.0f)) << "no load runs";
    load.start("level.png", "level.xml", Kelvane::CreateCallbackPtr(&ignore));
    // The idle 60 above must not have been counted, or this 4 would already pass the limit of 10.
    EXPECT_FALSE(load.overrun(4.0f, 10.0f));
    // Each call adds its time to the clock: 4 + 6 makes 10, and reaching the limit already counts
    // as overrun.
    EXPECT_TRUE(load.overrun(6.0f, 10.0f));
    load.finish(false);
    EXPECT_FALSE(load.overrun(60.0f, 10.0f)) << "a finished load runs no more";
    load.start("next.png", "next.xml", Kelvane::CreateCallbackPtr(&ignore));
    // 9.9 stays under 10 only if nothing is left over from the first load's 10.
    EXPECT_FALSE(load.overrun(9.9f, 10.0f));
    EXPECT_EQ(load.levelFilePath(), "next.xml");
}

TEST(LevelLoad, FinishHandsOverTheCallbackOnceAndANewLoadForgetsTheLastOnesMarks)
{
    LevelLoad load;
    const Kelvane::SharedPtr<Kelvane::Callback> loaded = Kelvane::CreateCallbackPtr(&ignore);
    load.start("level.png", "level.xml", loaded);
    // Set by hand so that the second start has marks to clear.
    load.mLevelFileRead = load.mLevelFileReadable = true;
    EXPECT_TRUE(load.isRunning());
    EXPECT_EQ(load.finish(true).get(), loaded.get());
    EXPECT_TRUE(load.isLoaded());
    EXPECT_FALSE(load.isRunning());
    EXPECT_FALSE(load.finish(true)) << "the end is heard once";

    load.start("next.png", "next.xml", loaded);
    EXPECT_FALSE(load.isLoaded());
    EXPECT_FALSE(load.mLevelFileRead);
    EXPECT_FALSE(load.mLevelFileReadable);
    // A failed load hands its callback over too, so failure can also be reported.
    EXPECT_EQ(load.finish(false).get(), loaded.get());
    EXPECT_FALSE(load.isLoaded()) << "a failed load leaves the world unloaded";
}
