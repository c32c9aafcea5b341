#include <Kelvane/KelvaneGame.h>

#include <pthread.h>

#include <mutex>

#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Utilities/Message.h>

namespace Kelvane
{
    namespace
    {
        const int kEveryCategory = 63;
        const int kAchievementUnlockedMessageID = 0;

        // Counts launches. A finished thread clears the running flag only while no newer launch has happened:
        // the game's own loadingThreadFunction clears the flag first, so the main thread may already have started
        // the next load by the time the entry function clears it again. The lock makes "no newer launch, clear"
        // one step against "set, count" of a launch.
        std::mutex sLaunchLock;
        unsigned sLoadingThreadLaunches = 0;
    }

    std::atomic<bool> KelvaneGame::mLoadingThreadIsRunning{false};
    std::atomic<bool> KelvaneGame::mLoadingThreadShouldTerminate{false};

    KelvaneGame::KelvaneGame() : MessageReceiver(kEveryCategory)
    {
        Logger::printf("Kelvane", Logger::DEBUG, "KelvaneGame::KelvaneGame()\n");
    }

    KelvaneGame::~KelvaneGame() = default;

    bool KelvaneGame::messageRx(const Message& message)
    {
        if (message.mID == kAchievementUnlockedMessageID)
        {
            sendAchievementToServer(message.mProperties);
            return true;
        }
        return false;
    }

    void KelvaneGame::launchLoadingThreadForGameScreen(GameScreen* screen, PropertyList& properties)
    {
        pthread_attr_t attributes;
        int returnVal = pthread_attr_init(&attributes);
        KELVANE_ASSERT(!returnVal);
        returnVal = pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
        KELVANE_ASSERT(!returnVal);

        // Before the thread exists, so that the frame that is running sees the flag at once.
        unsigned launch;
        {
            std::lock_guard<std::mutex> guard(sLaunchLock);
            mLoadingThreadIsRunning = true;
            launch = ++sLoadingThreadLaunches;
        }
        mLoadingThreadShouldTerminate = false;

        // Each launch has its own record, so a launch made while an earlier thread still reads its record cannot
        // change what that thread loads.
        LoadingThreadParameters* parameters = new LoadingThreadParameters{this, screen, properties, launch};

        pthread_t thread;
        const int threadError = pthread_create(&thread, &attributes, &KelvaneGame::LoadingScreenThreadEntryFunc,
                                               parameters);
        KELVANE_ASSERT(threadError == 0);
        if (threadError != 0)
            delete parameters;
        returnVal = pthread_attr_destroy(&attributes);
        KELVANE_ASSERT(!returnVal);
    }

    void* KelvaneGame::LoadingScreenThreadEntryFunc(void* parameters)
    {
        LoadingThreadParameters* record = static_cast<LoadingThreadParameters*>(parameters);
        const unsigned launch = record->launch;
        record->game->loadingThreadFunction(record->screen, record->properties);
        delete record;
        std::lock_guard<std::mutex> guard(sLaunchLock);
        if (sLoadingThreadLaunches == launch)
            mLoadingThreadIsRunning = false;
        return nullptr;
    }

    unsigned KelvaneGame::loadingThreadLaunches()
    {
        std::lock_guard<std::mutex> guard(sLaunchLock);
        return sLoadingThreadLaunches;
    }

    void KelvaneGame::killLoadingScreenThread()
    {
        mLoadingThreadShouldTerminate = true;
    }

    void KelvaneGame::_applyThreadGLContext()
    {
    }
}
