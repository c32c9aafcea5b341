/*
 * Splits command URIs into command, id, key-value pairs and fragment, and hands the result to the
 * registered handlers whose filters match. While notifications are held, URIs are stored instead:
 * in a database table if a key is set and the insert works, otherwise in memory. Resuming replays
 * the table's rows first and the memory list after them. The database key has to be set before a
 * hold for URIs to reach the table, and before the resume for them to be read back.
 */
#include <Kelvane/Utilities/PushCommand.h>

#include <utility>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    PushCommand* PushCommand::sm_pInstance = nullptr;

    namespace
    {
        const char* kTable = "CommandURI";
        const char* kColumn = "HeldPushCommand";
    }

    PushCommand* PushCommand::Get()
    {
        if (sm_pInstance == nullptr)
            sm_pInstance = new PushCommand();
        return sm_pInstance;
    }

    void PushCommand::destroyInstance()
    {
        // Registrations and URIs held in memory go with the instance; the next Get starts with a
        // new one.
        delete sm_pInstance;
        sm_pInstance = nullptr;
    }

    void PushCommand::Register(SharedPtr<Callback> handler, std::string command, std::string id, std::string fragment)
    {
        mRegistrations.push_back(Registration{std::move(command), std::move(id), std::move(fragment), handler});
    }

    void PushCommand::SetDataBaseKey(int key)
    {
        mDatabaseKey = key;
    }

    // True means the URI was parsed and offered to the handlers, even if none matched. Both a held
    // and a malformed URI give false.
    bool PushCommand::Parse(std::string uri)
    {
        if (mHolding)
        {
            SaveCommand(uri);
            return false;
        }
        CommandData data;
        if (!ParseURI(uri, data))
            return false;
        DoCommand(data);
        return true;
    }

    void PushCommand::HoldNotifications()
    {
        mHolding = true;
    }

    void PushCommand::ResumeNotifications()
    {
        // Cleared before anything is replayed, because Parse would otherwise put each URI straight
        // back into storage.
        mHolding = false;
        LoadHeldCommands();

        // A handler may hold notifications again or bring new URIs while this runs: walk a copy and keep, in
        // order, what was not dispatched.
        std::list<std::string> pending;
        pending.swap(mHeldURIs);
        std::list<std::string> kept;
        for (const std::string& uri : pending)
        {
            // The flag is tested first: once a handler holds again, Parse would store the URI
            // itself, and it would be kept twice.
            if (mHolding || !Parse(uri))
                kept.push_back(uri);
        }
        // Kept URIs go ahead of those that arrived during the walk. If A's handler holds while B
        // and C wait, and D then lands in memory, the list ends as B, C, D.
        mHeldURIs.splice(mHeldURIs.begin(), kept);
    }

    void PushCommand::OnGameLoaded()
    {
        ResumeNotifications();
    }

    void PushCommand::LoadHeldCommands()
    {
        if (mDatabaseKey == -1)
            return;

        // The rows are read in full and the iterator is destroyed before the table is changed or a
        // handler runs.
        std::vector<std::pair<long long, std::string>> held;
        {
            DatabaseIterator rows(mDatabaseKey, std::string("rowid, ") + kColumn, kTable);
            while (rows.next())
                held.emplace_back(rows.getLongAtIndex(0), rows.getStringAtIndex(1));
        }
        // Each URI is taken out of the table before it is dispatched, so that it runs once even when a handler
        // holds notifications again and later URIs are stored meanwhile.
        for (const auto& row : held)
            DatabaseManager::deleteEntry(mDatabaseKey, kTable, "rowid = ?", {DatabaseValue(row.first)});
        // If a handler holds notifications midway, Parse sends the remaining rows back into
        // storage through SaveCommand.
        for (const auto& row : held)
            Parse(row.second);
    }

    void PushCommand::SaveCommand(std::string uri)
    {
        if (mDatabaseKey != -1 && DatabaseManager::insertEntry(mDatabaseKey, kTable, kColumn, "?", {DatabaseValue(uri)}))
            return;
        if (mDatabaseKey != -1)
            Logger::printf("PushCommand", Logger::ERROR, "Could not store a held command in the database; keeping it in memory\n");
        // Reached without a database key and after a failed insert; what is kept here lasts no
        // longer than this object.
        mHeldURIs.push_back(uri);
    }

    bool PushCommand::ParseURI(std::string uri, CommandData& out)
    {
        const size_t schemeEnd = uri.find("://");
        if (schemeEnd == std::string::npos)
        {
            Logger::printf("PushCommand", Logger::WARN, "Malformed URI: %s", uri.c_str());
            return false;
        }
        // Searching from behind "://" keeps the scheme's own colon from being taken for the id
        // separator.
        const size_t start = schemeEnd + 3;
        const size_t npos = std::string::npos;

        // The fragment runs to the end, so a "?" or ":" inside it is text; likewise a ":" among the pairs.
        const size_t hash = uri.find('#', start);
        size_t question = uri.find('?', start);
        if (question != npos && hash != npos && question > hash)
            question = npos;
        size_t colon = uri.find(':', start);
        const size_t pairsEnd = hash != npos ? hash : uri.size();
        const size_t idEnd = question != npos ? question : pairsEnd;
        if (colon != npos && colon > idEnd)
            colon = npos;

        if (colon == npos)
            Logger::printf("PushCommand", Logger::INFO, "No ID Seperator found, Assuming No ID, URI: %s", uri.c_str());
        if (question == npos)
            Logger::printf("PushCommand", Logger::INFO, "No Key Value pair sperator found, Assuming No Key Values, URI: %s",
                           uri.c_str());
        if (hash == npos)
            Logger::printf("PushCommand", Logger::INFO, "No fragment seperator found, Assuming no fragment, URI: %s",
                           uri.c_str());

        out.command = uri.substr(start, (colon != npos ? colon : idEnd) - start);
        if (colon != npos)
            out.id = uri.substr(colon + 1, idEnd - colon - 1);
        // The result is not checked: a bad pair does not reject the URI, and the pairs read before
        // it stay in the map.
        if (question != npos)
            ParseKVpair(uri.substr(question + 1, pairsEnd - question - 1), out.keyValues);
        if (hash != npos)
            out.fragment = uri.substr(hash + 1);
        return true;
    }

    // "a=1;b=2" stores a as "1", moves start to 4 and stores b as "2". A repeated key keeps its
    // last value, and a value may itself contain "=", as the first one after start ends the key.
    // An empty string, or a trailing ";", ends in false.
    bool PushCommand::ParseKVpair(std::string pairs, std::map<std::string, std::string>& out)
    {
        size_t start = 0;
        while (true)
        {
            const size_t equals = pairs.find('=', start);
            if (equals == std::string::npos)
            {
                Logger::printf("PushCommand", Logger::ERROR, "Could not find value for key value pair: %s", pairs.c_str());
                return false;
            }
            const size_t separator = pairs.find(';', start);
            if (separator != std::string::npos && separator < equals)
            {
                // A pair without "=" before the next one ("a;b=1"): its value is missing.
                Logger::printf("PushCommand", Logger::ERROR, "Could not find value for key value pair: %s", pairs.c_str());
                return false;
            }
            const size_t valueEnd = separator != std::string::npos ? separator : pairs.size();
            out[pairs.substr(start, equals - start)] = pairs.substr(equals + 1, valueEnd - equals - 1);
            if (separator == std::string::npos)
                return true;
            start = separator + 1;
        }
    }

    void PushCommand::DoCommand(CommandData& data)
    {
        // Both sides are lowered for the comparison only; handlers receive the data with its
        // original case.
        const std::string command = StringHelper::toLower(data.command);
        const std::string id = StringHelper::toLower(data.id);
        const std::string fragment = StringHelper::toLower(data.fragment);
        // Handlers may register more handlers; std::list iterators stay valid and new ones are reached too.
        for (Registration& registration : mRegistrations)
        {
            if (StringHelper::toLower(registration.command) != command)
                continue;
            // An empty id or fragment in a registration matches anything, whereas the command is
            // compared every time.
            if (!registration.id.empty() && StringHelper::toLower(registration.id) != id)
                continue;
            if (!registration.fragment.empty() && StringHelper::toLower(registration.fragment) != fragment)
                continue;
            // A reference of its own keeps the callback alive for the length of the call.
            SharedPtr<Callback> handler = registration.handler;
            if (handler.get() != nullptr)
                handler->invoke(&data);
        }
    }
}
