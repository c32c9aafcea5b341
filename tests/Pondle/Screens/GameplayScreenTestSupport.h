#pragma once

// The gameplay screen's test bench: a level world whose rules and input are doubles, a screen that opens its
// protected steps, and a fixture that serves a level image and a HUD layout from memory.

#include <string>
#include <vector>

#include <GLTestFixture.h>
#include <ImageFiles.h>
#include <MemoryFileHandler.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Pondle/Screens/GameWorldServices.h>
#include <Pondle/Screens/Screen_Game_PondleStory.h>
#include <Pondle/World/Materials.h>
#include <Pondle/World/World.h>

namespace PondleTest
{
    /// World services whose game state the test sets, and which write down every finger they are given.
    class ScriptedWorldServices : public Pondle::GameWorldServices
    {
    public:
        struct Touch
        {
            char kind; ///< 'd' down, 'm' moved, 'u' up
            int id;
            Kelvane::Vector2 position;
        };

        void touchDown(Pondle::World& world, int id, const Kelvane::Vector2& position) override
        {
            touches.push_back({'d', id, position});
            GameWorldServices::touchDown(world, id, position);
        }
        void touchMoved(Pondle::World& world, int id, const Kelvane::Vector2& position,
                        const Kelvane::Vector2& previous) override
        {
            touches.push_back({'m', id, position});
            GameWorldServices::touchMoved(world, id, position, previous);
        }
        void touchUp(Pondle::World& world, int id, const Kelvane::Vector2& position) override
        {
            touches.push_back({'u', id, position});
            GameWorldServices::touchUp(world, id, position);
        }
        void preUpdate(Pondle::World& world, float dt) override
        {
            ++preUpdates;
            GameWorldServices::preUpdate(world, dt);
        }
        Pondle::GameStateView gameState(const Pondle::World&) const override { return state; }
        float bonusTristarTime(const Pondle::World&) const override { return tristar; }
        bool fluidInTutorialCloud(const Pondle::World&) const override { return cloudHoldsFluid; }

        Pondle::GameStateView state;
        float tristar = 20.0f;
        bool cloudHoldsFluid = false;
        std::vector<Touch> touches;
        int preUpdates = 0; ///< frames the level's world was stepped
    };

    /// The storyline gameplay screen with its protected steps opened to the tests.
    class OpenGameScreen : public Pondle::Screen_Game_PondleStory
    {
    public:
        explicit OpenGameScreen(ScriptedWorldServices* services) : Screen_Game_PondleStory(services), rules(services)
        {
            mResultsPortalWanted = false;
        }
        void _finalLoadStep() override
        {
            ++finalSteps;
            Screen_Game_PondleStory::_finalLoadStep();
        }
        using Screen_Game::_checkOneTimeAchievements;
        using Screen_Game::_clipCameraToWorld;
        using Screen_Game::_finishedLoadingWidgets;
        using Screen_Game::_focusOnPosition;
        using Screen_Game::_loadLevelPart2;
        using Screen_Game::_onHintsLoaded;
        using Screen_Game::_setupMusic;
        using Screen_Game::_updateStarCounterBonus;
        using Screen_Game::_updateTitleWidgets;
        using Screen_Game::_widget;
        using Screen_Game::mCamera;
        using Screen_Game::mCameraController;
        using Screen_Game::mSlider;
        using Screen_Game::mWidgetManager;

        ScriptedWorldServices* rules;
        int finalSteps = 0;
    };

    /// A gameplay screen on a level served from memory, on the shared GL context.
    class GameplayScreenFixture : public GLTestFixture
    {
    protected:
        static constexpr const char* LEVEL = "/Pondle/Levels/unit_level.png";

        void SetUp() override;
        void TearDown() override;

        /// A level image of `columns` x `rows` cells: empty above, `dirtRows` of dirt at the bottom and a pool of
        /// water cells above the dirt in the middle; its level file holds a goal portal and `properties` (a
        /// "<Properties>" element, or nothing).
        void serveLevel(int columns, int rows, int dirtRows, const std::string& path = LEVEL,
                        const std::string& properties = std::string());
        /// Builds the screen on the served level and runs the load chain; null when the level did not load.
        OpenGameScreen* openLevel(const Kelvane::PropertyList& extra = Kelvane::PropertyList());
        /// One frame of `dt` seconds of the screen (widgets and world).
        void frame(float dt = 1.0f / 60.0f);
        /// Plays until the level accepts touches (input opens and the world's delay has passed).
        void playUntilTouchable();

        MemoryFileHandler files;
        std::unique_ptr<OpenGameScreen> screen;
        ScriptedWorldServices* rules = nullptr;
        Kelvane::Vector2 savedScreen;
        int savedSeverity = 0;
    };
}
