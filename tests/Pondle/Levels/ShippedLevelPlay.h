#pragma once

// The shipped levels as the save database lists them, and a level played on the storyline gameplay screen by its
// own recorded touch script: the touches of each frame given to the screen's finger input, then the screen's
// update at the fixed step.

#include <cstddef>
#include <string>
#include <vector>

#include <GLTestFixture.h>
#include <TempDir.h>
#include <Kelvane/Core/Vector2.h>
#include <Pondle/Screens/Screen_Game_PondleStory.h>

namespace PondleTest
{
    /// A level as the save database lists it.
    struct ShippedLevel
    {
        std::string name, file, pack;
        int packIndex, indexInPack, storyline;
    };

    /// Every shipped level of the open save database, in its order.
    std::vector<ShippedLevel> shippedLevels();

    /// One line of a touch script.
    struct ScriptedTouch
    {
        int frame;
        int finger;
        char phase;               ///< 'd' down, 'm' moved, 'u' up
        Kelvane::Vector2 fraction; ///< of the view
    };

    /// The recorded winning touches of `levelFile` (a content path without its extension); empty when it has none.
    std::vector<ScriptedTouch> readWinScript(const std::string& levelFile);

    /// The storyline gameplay screen with the level's own world services and rules, played without the results
    /// screen over it, so a win writes its results at once.
    class PlayedScreen : public Pondle::Screen_Game_PondleStory
    {
    public:
        PlayedScreen();
    };

    /// A shipped level on its gameplay screen, played frame by frame by its winning script.
    class ScriptedLevelPlay
    {
    public:
        static constexpr float FRAME = 1.0f / 60.0f;

        /// Makes `level` the game's current level and loads it; false when its script is missing or it did not load.
        bool start(const ShippedLevel& level);
        /// One frame: the script's touches for it, then the screen's update of FRAME seconds.
        void frame();

        PlayedScreen& screen() { return mScreen; }
        /// The frames played so far.
        int frames() const { return mFrame; }

    private:
        PlayedScreen mScreen;
        std::vector<ScriptedTouch> mScript;
        std::size_t mNext = 0;
        int mFrame = 0;
        Kelvane::Vector2 mLast[8];
    };

    /// The game's own content and a fresh copy of its save database on a 320 x 480 view, music off.
    class ShippedLevelFixture : public GLTestFixture
    {
    protected:
        void SetUp() override;
        void TearDown() override;

        /// The copy of the save database.
        std::string save() const { return mDir.file("brisko.db"); }

        TempDir mDir;
        Kelvane::Vector2 mSavedScreen;
    };
}
