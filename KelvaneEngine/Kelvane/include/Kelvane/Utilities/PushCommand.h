#pragma once

#include <list>
#include <map>
#include <string>

#include <Kelvane/Containers/SharedPtr.h>

namespace Kelvane
{
    class Callback;

    /// A command URI taken apart: scheme://command[:id][?key=value;key=value][#fragment].
    struct CommandData
    {
        std::string command;
        std::string id;       ///< Empty when the URI has none.
        std::string fragment; ///< Empty when the URI has none.
        std::map<std::string, std::string> keyValues;
    };

    /// Turns command URIs from outside (push payloads, launch URLs, links) into calls of registered handlers.
    /// While holding, URIs are kept in the save database (table "CommandURI") when a key is set, else in memory,
    /// and dispatched at the next resume.
    class PushCommand
    {
    public:
        /// The singleton, created on first use and kept until destroyInstance.
        static PushCommand* Get();
        /// Deletes the singleton with its registrations and held URIs; the next Get() makes a fresh one.
        static void destroyInstance();

        /// Appends a registration; an empty id or fragment matches any. The handler receives CommandData*.
        void Register(SharedPtr<Callback> handler, std::string command, std::string id, std::string fragment);
        /// The database that keeps held URIs (-1: keep them in memory).
        void SetDataBaseKey(int key);
        /// While holding: stores the URI and returns false. Otherwise dispatches it; true when it parsed.
        bool Parse(std::string uri);
        /// Stores incoming URIs from now on.
        void HoldNotifications();
        /// Dispatches from now on, first the URIs held in the database, then those held in memory.
        void ResumeNotifications();
        /// The game has finished loading: resumes notifications.
        void OnGameLoaded();
        /// Dispatches every URI held in the database once and removes it from the table.
        void LoadHeldCommands();
        /// Keeps a URI for later: a row of "CommandURI" (bound, never pasted into SQL) or the memory list.
        void SaveCommand(std::string uri);
        /// Reads `uri` into `out`; false when it has no "://".
        bool ParseURI(std::string uri, CommandData& out);
        /// Reads "k=v;k=v" into `out`; false (pairs read so far kept) when a pair has no "=".
        bool ParseKVpair(std::string pairs, std::map<std::string, std::string>& out);
        /// Calls every registration that matches, in registration order.
        void DoCommand(CommandData& data);

    private:
        struct Registration
        {
            std::string command;
            std::string id;
            std::string fragment;
            SharedPtr<Callback> handler;
        };

        PushCommand() = default;

        static PushCommand* sm_pInstance;

        std::list<Registration> mRegistrations;
        std::list<std::string> mHeldURIs;
        int mDatabaseKey = -1;
        bool mHolding = true;
    };
}
