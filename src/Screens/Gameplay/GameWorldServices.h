#pragma once

#include <string>

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class SpriteBatch;
}

namespace Pondle
{
    class World;

    /// What the gameplay screen reads of the level's game state: whether it is decided, and the goals.
    struct GameStateView
    {
        bool exists = false;      ///< false while the level has no rules to decide it
        bool gameOver = false;
        bool gameWon = false;
        int goalOverflow = 0;     ///< drops delivered beyond the goal's quota
        int secondaryGoals = 0;   ///< at most 3
        int secondaryGoalsByType[4] = {};
        int secondarySuccesses = 0;
        int secondaryFailures = 0;
        int lossReason = 0;       ///< 0 none; 1, 2, 4, 5, 6, 7 once lost
        int preset = 0;           ///< 0 main storyline, 1 second storyline, 2 bonus
    };

    /// The gameplay screen's way into the level world for its finger input, drawing, game state and a few level
    /// facts. The default services hand fingers and drawing to the world itself and answer the game state and
    /// the level facts from the world and the level's rules. The tests of the screen answer through doubles.
    class GameWorldServices
    {
    public:
        /// Seconds after allowTouches before touches count.
        static constexpr float TOUCH_DELAY = 1.0f;

        virtual ~GameWorldServices() = default;

        /// Queues a finger for the world's next pre-update; ignored while touches are not accepted. World units.
        virtual void touchDown(World& world, int id, const Kelvane::Vector2& position);
        virtual void touchMoved(World& world, int id, const Kelvane::Vector2& position,
                                const Kelvane::Vector2& previousPosition);
        virtual void touchUp(World& world, int id, const Kelvane::Vector2& position);
        /// Drops held and queued fingers; touches count again TOUCH_DELAY seconds later.
        virtual void allowTouches(World& world);
        /// Sets whether touches count at once.
        virtual void setAcceptsTouches(World& world, bool accepts);
        bool acceptsTouches(const World& world) const;
        /// The world's pre-update (which turns the queued fingers into digging, rain and object moves), after
        /// the touch delay's count; dt in seconds.
        virtual void preUpdate(World& world, float dt);
        /// Queues the level into `batch` (started) seen through the camera; world units.
        virtual void draw(World& world, Kelvane::SpriteBatch& batch, const Kelvane::Vector2& cameraPosition,
                          const Kelvane::Vector2& initialCameraPosition, const Kelvane::Vector2& cameraSize);
        /// The level's game state.
        virtual GameStateView gameState(const World& world) const;
        /// Where the level's rain cloud sits; world units.
        virtual Kelvane::Vector2 cloudPosition(const World& world) const;
        /// Seconds within which a bonus level earns three stars.
        virtual float bonusTristarTime(const World& world) const;
        /// The level's location tag for the results: its level file's "LevelTag", or empty.
        virtual std::string locationTag(const World& world) const;
        /// Whether the tutorial's cloud still holds fluid.
        virtual bool fluidInTutorialCloud(const World& world) const;
        /// Whether a finger has acted on the level (dug, rained, or reached an interactive object) since it began.
        virtual bool objectTouched(const World& world) const;

    protected:
        float mTouchDelay = -1.0f; ///< seconds until touches count again; below 0 when not waiting
    };
}
