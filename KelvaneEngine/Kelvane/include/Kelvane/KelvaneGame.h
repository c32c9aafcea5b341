#pragma once

#include <atomic>
#include <string>

#include <Kelvane/Utilities/MessageReceiver.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    class GameScreen;

    /// The engine's game base class: the platform interface (virtual operations the platform subclass
    /// implements), a receiver of every broadcast message, the owner of the one background loading thread through
    /// which a screen is entered while the frame loop shows the loading overlay, and the owner of the save
    /// database's paths and update steps. Exactly one such object exists. (tests/Support/TestGame implements every
    /// pure operation for tests.)
    class KelvaneGame : public MessageReceiver
    {
    public:
        /// The record handed to the loading thread: one per launch, made by the launch and freed by the thread.
        struct LoadingThreadParameters
        {
            KelvaneGame* game = nullptr;
            GameScreen* screen = nullptr; ///< the screen to enter (owned by the screen manager)
            PropertyList properties;      ///< a copy of the caller's, so the caller's list may go at once
            unsigned launch = 0;          ///< which launch this is (a finished load clears only its own flag)
        };

        /// True from the moment a loading thread is launched until its work has finished. Written by the loading
        /// thread and polled by the main thread (frame loop, the game's update and draw, the screen manager), so
        /// it is atomic: the screen entered on the loading thread is complete once the main thread sees false.
        static std::atomic<bool> mLoadingThreadIsRunning;
        /// Set by killLoadingScreenThread, cleared by each launch; the loading work does not poll it.
        static std::atomic<bool> mLoadingThreadShouldTerminate;

        /// Registers as a receiver of every category (mask 63).
        KelvaneGame();
        ~KelvaneGame() override;

        /// Id 0 (achievement changed): hands its properties to sendAchievementToServer and consumes it; others: false.
        bool messageRx(const Message& message) override;

        /// Called once by the shell after the object is made.
        virtual void initialize() = 0;
        /// One frame of `dt` seconds: nothing while the loading thread runs; otherwise dt limited to 1/15 s, the
        /// screen manager, then the sound manager.
        virtual void update(float dt) = 0;
        /// One frame of drawing: nothing while the loading thread runs; otherwise the screen manager, all bits (15).
        virtual void draw() = 0;
        /// The application came back to the foreground.
        virtual void onRelaunch() = 0;
        /// The application became active.
        virtual void onActivated() = 0;
        /// Runs on the loading thread: makes the loading GL context current, calls the screen's loadPropertyList
        /// with `properties` and then its enter, releases the context and clears mLoadingThreadIsRunning.
        virtual void loadingThreadFunction(GameScreen* screen, PropertyList& properties) = 0;
        /// Starts the detached loading thread that enters `screen` (properties copied); mLoadingThreadIsRunning is
        /// true when this returns. Nothing waits for the thread.
        virtual void launchLoadingThreadForGameScreen(GameScreen* screen, PropertyList& properties);
        /// How many loading threads have been launched so far: a frame compares it before and after its update to
        /// learn whether a load began and perhaps ended within it.
        static unsigned loadingThreadLaunches();
        /// Sets mLoadingThreadShouldTerminate; a running loading thread is not stopped.
        virtual void killLoadingScreenThread();
        /// Records an analytics event by name with its parameters.
        virtual void sendAnalyticsEvent(const char* name, PropertyList properties) = 0;
        /// Opens the store page of the maker's other titles.
        virtual void launchReferralStore() = 0;
        /// Signs the player in to the platform's game service.
        virtual void authenticatePlayerWithPlatform() = 0;
        /// Shows the platform's achievements view.
        virtual void showPlatformAchievementsView() = 0;
        /// Reports an achievement ("ach_identifier" text, "ach_percent" float) to the platform's service.
        virtual void sendAchievementToServer(const PropertyList& properties) = 0;
        /// One save-database update step (from the user's version to the next), or the replacement of a copy that
        /// cannot be upgraded.
        virtual void updateDatabase(int key);
        /// Opens `path` under `key`, reads its version and closes `key` again; -1 when it cannot be read.
        virtual int getDatabaseVersion(int key, const std::string& path) const = 0;
        /// Told once when an update step has brought the user's copy to the bundle's version.
        virtual void onDatabaseUpdatingComplete() = 0;
        /// Writes `version` back as the version of the database open under `key`, after a failed step.
        virtual void revertDatabaseVersion(int key, int version) = 0;
        /// Shows the advertising of the given kind.
        virtual void showAds(int kind) = 0;
        /// Hides the advertising of the given kind.
        virtual void hideAds(int kind) = 0;
        /// Hides every advertising.
        virtual void hideAds() = 0;
        /// Free memory of the device, bytes.
        virtual unsigned int getFreeMemory() = 0;
        /// Resident memory of the process, bytes; 0 when it cannot be read.
        virtual unsigned int getMemoryUsedByGame() = 0;
        /// Frames per second: the whole part of 1 / the smoothed frame time.
        virtual unsigned int getFPS() = 0;
        /// Synchronises the player's data with the platform's cloud store.
        virtual void cloudSync() = 0;
        /// Opens `url`, outside the game when `external`.
        virtual void openURL(const std::string& url, bool external) = 0;
        /// Makes the loading GL context current on the calling thread; the base does nothing.
        virtual void _applyThreadGLContext();
        /// Replaces the user's copy with the initial one and reopens it under `key`; the override calls this body.
        virtual bool resetUserDatabase(int key) = 0;

        /// The loading thread's entry: `parameters` is the launch's LoadingThreadParameters (freed here). Runs
        /// loadingThreadFunction, then clears mLoadingThreadIsRunning.
        static void* LoadingScreenThreadEntryFunc(void* parameters);

        /// Stores the save database's file name.
        void setDatabaseName(const std::string& name);
        /// Stores the folders (the user's with a trailing "/") and derives the database and script paths.
        void setDatabasePaths(const std::string& userDirectory, const std::string& bundleDirectory,
                              const std::string& scriptsSubfolder, const std::string& contentStorePath);
        /// The update script of the step from `version` to `version` + 1.
        std::string getUpdateScriptFilename(int version) const;
        /// The archive description of the step from `version` to `version` + 1.
        std::string getVantUpdateScriptFilename(int version) const;
        /// (Re)opens the user's copy under `key`.
        bool openUserDatabase(int key);
        /// How many versions the user's copy is behind the bundle's: 1 when either cannot be read, 0 or less when
        /// nothing is to be done. Leaves `key` closed.
        int getNumberOfDatabaseUpdateSteps(int key);
        /// Copies the initial database out of the bundle (a folder or a zip archive) to `destination`, through a
        /// temporary file renamed into place; true when the copy is in place.
        bool copyDatabaseFromBundle(const std::string& source, const std::string& destination);

        const std::string& getUserDatabasePath() const { return mUserDatabasePath; }
        const std::string& getBundleDatabasePath() const { return mBundleDatabasePath; }

    protected:
        std::string mDatabaseName;
        std::string mUserDirectory;
        std::string mUserDatabasePath;
        std::string mBundleDirectory;
        std::string mScriptsBasePath;
        std::string mBundleDatabasePath;
        std::string mContentStorePath;

    private:
        int _readBundleDatabaseVersion(int key);
        void _replaceUnreadableUserDatabase();
        void _runUpdateStep(int key, int user, int bundle);
    };
}
