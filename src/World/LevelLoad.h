#pragma once

#include <string>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>

namespace Pondle
{
    class World;

    /// What the level-loaded callback receives (lives for the call only).
    struct LevelLoadedParameters
    {
        World* world;
        int result; ///< LevelLoad::LR_Loaded, or why the level could not be loaded
    };

    /// What the level-file reader receives inside loading (lives for the call only).
    struct LevelFileParameters
    {
        World* world;
        std::string path;
    };

    /// Where the load of a level stands between its steps, several of which arrive by callback: the two files it
    /// reads, whether it still runs and for how long, whether the level file has been read (and read as a level),
    /// and the callback that hears how it ended. The world runs the steps. Main thread.
    class LevelLoad
    {
    public:
        /// How a load ended.
        enum LoadResult
        {
            LR_Loaded = 1,
            LR_UnreadableImage = 2, ///< the grid image gave no pixels
            LR_BadImageSize = 3,    ///< zero, or beyond World::MAX_GRID_IMAGE_SIZE, pixels on a side
            LR_ObjectsTimedOut = 4  ///< objects still loading after World::LOAD_TIMEOUT seconds
        };

        /// Begins the load of the grid image and the level file; `loaded` hears its end.
        void start(const std::string& gridImagePath, const std::string& levelFilePath,
                   Kelvane::SharedPtr<Kelvane::Callback> loaded);
        /// Adds dt seconds to a running load; true once it has run timeout seconds or more.
        bool overrun(float dt, float timeout);
        /// Ends the load, as loaded only when it succeeded, and hands over the callback that hears the end: the
        /// load no longer holds it, so the callback may start the next load.
        Kelvane::SharedPtr<Kelvane::Callback> finish(bool succeeded);

        bool isRunning() const { return mRunning; }
        bool isLoaded() const { return mLoaded; }
        const std::string& gridImagePath() const { return mGridImagePath; }
        const std::string& levelFilePath() const { return mLevelFilePath; }

        bool mLevelFileRead = false; ///< objects found in the level file have all been started
        bool mLevelFileReadable = false;

    private:
        std::string mGridImagePath;
        std::string mLevelFilePath;
        Kelvane::SharedPtr<Kelvane::Callback> mLoadedCallback;
        bool mRunning = false;
        bool mLoaded = false;
        float mSeconds = 0.0f;
    };
}
