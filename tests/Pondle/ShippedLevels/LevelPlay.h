#pragma once

// One shipped level played on the storyline gameplay screen, headless and without drawing, at the fixed step:
// a recorded touch script given to the screen's finger input frame by frame, and what became of the level and its
// water.

#include <cstddef>
#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include <GLTestFixture.h>
#include <TempDir.h>
#include <TouchScript.h>
#include <Kelvane/Core/Vector2.h>
#include <Pondle/Screens/Screen_Game_PondleStory.h>
#include <Pondle/Screens/Screen_ResultsPortal.h>

namespace PondleTest
{
    /// A level as the save database lists it, or a hidden level the menus start by its path.
    struct ShippedLevel
    {
        std::string name;         ///< the level's name, its title key
        std::string file;         ///< content path without extension
        std::string pack;         ///< empty for a hidden level
        int indexInPack = 0;
        int packIndex = -1;       ///< its pack's place among its storyline's level packs; -1 outside them
        int storyline = 1000;
        bool inLevelPack = false; ///< its pack is one of its storyline's level packs (not bonus, not secret)
    };

    /// Test names and failures name a level by its name.
    inline void PrintTo(const ShippedLevel& level, std::ostream* out) { *out << level.name; }

    /// The levels of the generated content tree's save database, by storyline, pack and level, then the hidden
    /// levels beside them (those with a winning script directly under /Pondle/Levels).
    std::vector<ShippedLevel> shippedLevels();

    /// The level a player meets first: the first of the first storyline's first level pack.
    ShippedLevel firstLevel();

    /// The shipped level called `name`; an empty level (no file) when none is.
    ShippedLevel shippedLevel(const std::string& name);

    /// The storyline a level belongs to: its pack's, and the main storyline for a hidden level, which the game
    /// plays under the main storyline's rules.
    int storylineOf(const ShippedLevel& level);

    /// The level's winning script (its "_win.touches" file in the content tree).
    std::vector<ScriptedTouch> winningScript(const ShippedLevel& level);

    /// `script` played by a slower hand: each finger's touches `factor` times as far apart in time, counted from
    /// the frame it goes down, which stays; the touches again in frame order.
    std::vector<ScriptedTouch> slowed(const std::vector<ScriptedTouch>& script, float factor);

    /// What the game's boot readies before any level is drawn, as the shell and the loading screen do it: the
    /// textures' wrap and filter settings (the terrain's pictures repeat), the loading screen's atlases (the
    /// HUD's buttons), the fluids' textures and the fonts. Needs a current GL context; once per program.
    void loadBootContent();

    /// How a level went.
    struct LevelOutcome
    {
        bool loaded = false;
        int endFrame = -1;         ///< the frame the screen ended the level; -1 when it never did
        bool won = false;
        int stars = 0;             ///< the stars the screen counted at the end
        int seeds = 0;             ///< the star seeds the level holds
        int collectibles = 0;      ///< collectibles the level holds
        int found = 0;             ///< of those, found during the play
        int waterSupply = 0;       ///< water particles the level started with, and every one born since
        int waterKept = 0;         ///< water particles inside the level's bounds at the check frame
        float waterSource = 0;     ///< the highest point water started from: spout mouths and starting water
        float waterHighest = -1e9f; ///< the highest water particle after the first second
    };

    /// The storyline gameplay screen with the level's own world services and rules, played without the results
    /// screen over it, so a win writes its results at once.
    class PlayedScreen : public Pondle::Screen_Game_PondleStory
    {
    public:
        PlayedScreen();

        /// The text of the label widget `id` of the screen's layout; empty when it has none.
        std::string labelText(int id) const;
        /// The widget `id` of the screen's layout; null when it has none.
        const Kelvane::Widget* widget(int id) const { return _widget(id); }

        /// Puts this screen and a results screen above it on the screen manager's stack, as the gameplay
        /// screen's entry stacks them, with the results' portal over the goal: a win then goes on the portal.
        /// The stack owns the results screen, not this one (take it off before the stack is reset).
        Pondle::Screen_ResultsPortal& stackResults();
    };

    /// A shipped level on its gameplay screen, played frame by frame by a touch script.
    class ScriptedLevelPlay
    {
    public:
        static constexpr float FRAME = 1.0f / 60.0f;

        /// `script` shifted by `delay` frames; an empty script plays the level untouched.
        ScriptedLevelPlay(std::vector<ScriptedTouch> script, int delay);

        /// Makes `level` the game's current level the way the menus start it, and loads it; false when it did not
        /// load.
        bool start(const ShippedLevel& level);
        /// As `start`, with the level played as the bonus character's challenge `challengeID` the way the
        /// challenge list starts it: its requirements go to the level's rules.
        bool startChallenge(const ShippedLevel& level, int challengeID);
        /// Replaces the script, from the next frame on (shifted by the delay given at construction).
        void setScript(std::vector<ScriptedTouch> script);
        /// One frame: the script's touches for it, then the screen's update of FRAME seconds.
        void frame();

        PlayedScreen& screen() { return mScreen; }
        /// The frames played so far.
        int frames() const { return mFrame; }

    private:
        void _touch(const ScriptedTouch& touch);

        PlayedScreen mScreen;
        std::vector<ScriptedTouch> mScript;
        int mDelay;
        std::size_t mNext = 0;
        int mFrame = 0;
        std::map<int, Kelvane::Vector2> mLast;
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

    private:
        Kelvane::Vector2 mSavedScreen;
        int mSavedSeverity = 0;
    };

    /// Plays `level` for up to `frames` frames of 1/60 s with `script` shifted by `delay` frames (an empty script
    /// plays it untouched). The water figures are taken at `checkFrame` (or the end, when the level ends first).
    LevelOutcome playLevel(const ShippedLevel& level, const std::vector<ScriptedTouch>& script, int delay, int frames,
                           int checkFrame);

    /// Plays `level` as the challenge `challengeID` for up to `frames` frames with `script`.
    LevelOutcome playChallenge(const ShippedLevel& level, int challengeID, const std::vector<ScriptedTouch>& script,
                               int frames);

    /// A touch script made for a level once it has loaded, from what its screen and world hold.
    using PlanMaker = std::function<std::vector<ScriptedTouch>(PlayedScreen& screen)>;

    /// Plays `level` by the script `plan` makes for it, for up to `frames` frames; the play stops early once a
    /// star seed is lost, when the level can no longer be won with every star.
    LevelOutcome playLevelForEveryStar(const ShippedLevel& level, const PlanMaker& plan, int frames);
}
