/*
 * Keeps the bookkeeping of one level load: start resets the clock and flags, overrun counts time
 * while it runs, and finish closes it.
 */
#include <Pondle/World/LevelLoad.h>

namespace Pondle
{
    void LevelLoad::start(const std::string& gridImagePath, const std::string& levelFilePath,
                          Kelvane::SharedPtr<Kelvane::Callback> loaded)
    {
        mGridImagePath = gridImagePath;
        mLevelFilePath = levelFilePath;
        mLoadedCallback = loaded;
        mRunning = true;
        mLoaded = false;
        mSeconds = 0.0f;
        mLevelFileRead = false;
        mLevelFileReadable = false;
    }

    bool LevelLoad::overrun(float dt, float timeout)
    {
        if (!mRunning)
            return false;
        mSeconds += dt;
        return mSeconds >= timeout;
    }

    Kelvane::SharedPtr<Kelvane::Callback> LevelLoad::finish(bool succeeded)
    {
        mRunning = false;
        mLoaded = succeeded;
        // The copy keeps the callback alive while the member is emptied, before the caller can run
        // it and start another load.
        Kelvane::SharedPtr<Kelvane::Callback> loaded = mLoadedCallback;
        mLoadedCallback = Kelvane::SharedPtr<Kelvane::Callback>();
        return loaded;
    }
}
