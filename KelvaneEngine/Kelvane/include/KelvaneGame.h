#pragma once

#include <string>

#include "Utilities/MessageReceiver.h"
#include "Utilities/PropertyList.h"

namespace Kelvane
{
    /// The engine's game base class: the platform interface (virtual operations the platform subclass
    /// implements), a receiver of every broadcast message, and the owner of the save database's paths and update
    /// steps. Exactly one such object exists. (tests/Support/TestGame implements every pure operation for tests.)
    class KelvaneGame : public MessageReceiver
    {
    public:
        /// Registers as a receiver of every category (mask 63).
        KelvaneGame();
        ~KelvaneGame() override;

        /// Id 0 (achievement changed): hands its properties to sendAchievementToServer and consumes it; others: false.
        bool messageRx(const Message& message) override;

        /// Records an analytics event by name with its parameters.
        virtual void sendAnalyticsEvent(const char* name, PropertyList properties) = 0;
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
        /// Replaces the user's copy with the initial one and reopens it under `key`; the override calls this body.
        virtual bool resetUserDatabase(int key) = 0;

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
