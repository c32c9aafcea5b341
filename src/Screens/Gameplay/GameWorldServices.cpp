/*
 * Passes the gameplay screen's fingers and drawing on to the world and gathers its answers about
 * the level. Fingers go straight to the world, whose touch input decides whether they count. The
 * one state kept here is the touch delay: allowTouches closes the input and starts it, and
 * preUpdate counts it down and opens the input again before running the world's pre-update.
 */
#include <Pondle/Screens/Gameplay/GameWorldServices.h>

#include <Kelvane/Graphics/SpriteBatch.h>
#include <Pondle/World/GameState.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    void GameWorldServices::touchDown(World& world, int id, const Kelvane::Vector2& position)
    {
        world.handleTouchDown(id, position);
    }

    void GameWorldServices::touchMoved(World& world, int id, const Kelvane::Vector2& position,
                                       const Kelvane::Vector2& previousPosition)
    {
        world.handleTouchMoved(id, position, previousPosition);
    }

    void GameWorldServices::touchUp(World& world, int id, const Kelvane::Vector2& position)
    {
        world.handleTouchUp(id, position);
    }

    void GameWorldServices::allowTouches(World& world)
    {
        // Fingers already held are dropped too, so none of them carries on once the input opens
        // again.
        world.touchInput().dropTouches();
        world.touchInput().setAcceptsTouches(false);
        mTouchDelay = TOUCH_DELAY;
    }

    void GameWorldServices::setAcceptsTouches(World& world, bool accepts)
    {
        world.touchInput().setAcceptsTouches(accepts);
    }

    bool GameWorldServices::acceptsTouches(const World& world) const { return world.touchInput().acceptsTouches(); }

    void GameWorldServices::preUpdate(World& world, float dt)
    {
        // A negative value means no delay is running. From 1.0 with steps of 0.25 s the fourth
        // call reaches exactly 0 and still waits; the fifth goes below and opens the input.
        if (mTouchDelay >= 0.0f)
        {
            mTouchDelay -= dt;
            if (mTouchDelay < 0.0f)
                world.touchInput().setAcceptsTouches(true);
        }
        world.preUpdate(dt);
    }

    void GameWorldServices::draw(World& world, Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraPosition,
                                 const Kelvane::Vector2& initialCameraPosition, const Kelvane::Vector2& cameraSize)
    {
        Kelvane::Vector2 centre = cameraPosition;
        Kelvane::Vector2 size = cameraSize;
        batch.setCameraProjectionMatrix(centre, size);
        world.draw(&batch, cameraPosition, initialCameraPosition, cameraSize, World::DM_All);
    }

    GameStateView GameWorldServices::gameState(const World& world) const
    {
        GameStateView view;
        GameState* state = world.getGameState();
        // A level without rules gives the default view, whose exists flag is false; callers must
        // check it before trusting the zeros.
        if (state == nullptr)
            return view;
        view.exists = true;
        view.gameOver = state->isGameOver();
        view.gameWon = state->isGameWon();
        view.goalOverflow = state->getGoalOverflow();
        // -1 asks for the goals of all types together; the loop below fills the four single types.
        view.secondaryGoals = state->getNumSecondaryGoalsOfType(-1);
        for (int fluid = 0; fluid < 4; ++fluid)
            view.secondaryGoalsByType[fluid] = state->getNumSecondaryGoalsOfType(fluid);
        view.secondarySuccesses = state->getNumSecondaryGoalSuccesses(-1);
        view.secondaryFailures = state->getNumSecondaryGoalFailures(-1);
        // The result code is passed on only once the game is over, so an undecided level reports
        // 0.
        view.lossReason = view.gameOver ? state->mResultCode : 0;
        view.preset = state->mPreset;
        return view;
    }

    Kelvane::Vector2 GameWorldServices::cloudPosition(const World& world) const { return world.getCloudPos(0); }

    float GameWorldServices::bonusTristarTime(const World& world) const
    {
        // The par time of the level's row: a bonus level is timed against it for its stars.
        return static_cast<float>(const_cast<World&>(world).getBonusTristarTimeReq());
    }

    std::string GameWorldServices::locationTag(const World& world) const { return world.getWorldlocationTag(); }

    bool GameWorldServices::fluidInTutorialCloud(const World& world) const
    {
        // The world's method is not const, hence the cast.
        return const_cast<World&>(world).hasFluidInTutorialCloud();
    }

    bool GameWorldServices::objectTouched(const World& world) const { return world.touchInput().wasTouched(); }
}
