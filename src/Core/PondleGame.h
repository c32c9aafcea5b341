#pragma once

#include <string>

#include <Kelvane/KelvaneGame.h>

namespace Pondle
{
    /// The game object: the one object the platform shell creates at start-up and drives every frame. It gives the
    /// engine's game base the game's answers (the save database's name and version row, the per-frame update and
    /// draw through the screen manager, the user-database reset); everything that needs the platform lives in the
    /// platform subclass, which the shell's platform layer names through setPlatformFactory. Main thread only,
    /// except loadingThreadFunction (see KelvaneGame).
    class PondleGame : public Kelvane::KelvaneGame
    {
    public:
        /// Makes the platform's game object.
        using PlatformFactory = PondleGame* (*)();

        /// The longest frame step handed on, seconds: a slower frame is run as this much time.
        static const float MAX_FRAME_TIME;
        /// The key of the save database.
        static constexpr int SAVE_DATABASE_KEY = 1000;

        /// The one game object; on the first call without one, made by the platform factory (null without one).
        static PondleGame* getInstance();
        /// Names the function getInstance makes the game object with.
        static void setPlatformFactory(PlatformFactory factory);

        /// The single instance, set by the constructor and cleared by the destructor.
        static PondleGame* mInstance;

        /// Names the save database "brisko.db" and becomes the instance.
        PondleGame();
        ~PondleGame() override;

        /// Nothing while the loading thread runs; otherwise the screen manager and then the sound manager, both
        /// with dt limited to MAX_FRAME_TIME seconds.
        void update(float dt) override;
        /// Nothing while the loading thread runs; otherwise every draw bit of the screen manager.
        void draw() override;
        /// The integer "Value" of the Settings row 'DatabaseVersion' of the file at `path`, opened under `key`
        /// and closed again; -1 when the file cannot be opened or read, or has no such row.
        int getDatabaseVersion(int key, const std::string& path) const override;
        /// Nothing to do when the save database is up to date.
        void onDatabaseUpdatingComplete() override;
        /// Writes `version` back into the 'DatabaseVersion' row of the database open under `key`.
        void revertDatabaseVersion(int key, int version) override;
        /// The engine's reset (the initial copy replaces the player's), then cloud sync is switched off.
        bool resetUserDatabase(int key) override;

        /// Whether a movie is showing.
        virtual bool isVideoPlaying() = 0;
        /// Resumes the movie that was showing.
        virtual void resumeMovieImmediate() = 0;

    private:
        static PlatformFactory sPlatformFactory;
    };
}
