/*
 * Applies an XML archive description to the user content store. LoadArchiveDescription records the
 * store's base path and requests the file; _xmlFileRead then hands each known list under "Files"
 * to its handler from a table and afterwards works through "DeleteFiles". Deletions named by a
 * description, and those of finished scripts, pass isInsideUserStore first. A deletion with a
 * version takes a second read, of a ".ver" file, and is decided in _fileReadCallback. The base
 * path is static and read when the callbacks run, so it has to stay the same until a description
 * is done.
 */
#include <Kelvane/IO/ZipUtilities.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <system_error>
#include <utility>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileHelper.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    std::string ZipUtilities::mUserStoreBasePath;
    // The one database key _handleSQLFile accepts from a description.
    int ZipUtilities::mSaveDatabaseKey = 1000;

    namespace
    {
        // Used in two ways: for the description itself the value 0 or 1 counts, while in a version
        // check the mere presence of the key marks the request as a deletion.
        const char* kDeleteFileKey = "delete_file";
        const char* kFilePathKey = "file_path";
        const char* kVersionKey = "version";

        /// List name under "Files" -> the name of its items and what applies them.
        using ListHandlers = std::map<std::string, std::pair<std::string, ZipUtilities::ListHandler>>;
        // The table is built on first use, so setListHandler works even when called during static
        // initialisation.
        ListHandlers& listHandlers()
        {
            static ListHandlers handlers{{"SQLScripts", {"Script", &ZipUtilities::_handleSQLFile}}};
            return handlers;
        }

        /// `folder` normalised and without a final "/", so that "/store/" and "/store" compare equal.
        std::filesystem::path normalFolder(const std::filesystem::path& folder)
        {
            const std::filesystem::path normal = folder.lexically_normal();
            return normal.has_filename() ? normal : normal.parent_path();
        }

        /// True when `inner` (normalised) lies below `outer` (a normalFolder), `outer` itself excluded.
        bool isBelow(const std::filesystem::path& inner, const std::filesystem::path& outer)
        {
            // Compares whole components, not characters: "/store2/a" is not below "/store", while
            // "/store/a" matches "/" and "store" and has "a" left over.
            auto innerIt = inner.begin();
            for (auto outerIt = outer.begin(); outerIt != outer.end(); ++outerIt, ++innerIt)
            {
                if (innerIt == inner.end() || *innerIt != *outerIt)
                    return false;
            }
            // A trailing "/" gives an empty last component, which does not count as something
            // below.
            return innerIt != inner.end() && !innerIt->empty();
        }
    }

    void ZipUtilities::LoadArchiveDescription(const std::string& descriptionPath, const std::string& userStoreBasePath,
                                              bool deleteFile)
    {
        // Set before the read is requested, because the callback needs it.
        mUserStoreBasePath = userStoreBasePath;
        PropertyList userData;
        userData.setValueForKey(kDeleteFileKey, Property(deleteFile ? 1 : 0));
        FileManager::getInstancePtr()->readFile(descriptionPath, CreateCallbackPtr(&ZipUtilities::_xmlFileRead), userData,
                                                FileManager::PP_PlatformSpecific);
    }

    void ZipUtilities::setListHandler(const std::string& listName, const std::string& itemName, ListHandler handler)
    {
        // A list name already in the table, "SQLScripts" included, gets the new handler in place
        // of the old.
        listHandlers()[listName] = {itemName, handler};
    }

    // Checks twice, first on the path as written and then with links resolved. In doubt the answer
    // is false: for an empty base or path, a relative path, or an error while resolving.
    bool ZipUtilities::isInsideUserStore(const std::string& path)
    {
        if (mUserStoreBasePath.empty() || path.empty())
            return false;
        const std::filesystem::path requested(path);
        if (!requested.is_absolute() || StringHelper::hasParentStep(requested.string()))
            return false;
        const std::filesystem::path base = normalFolder(mUserStoreBasePath);
        const std::filesystem::path normal = requested.lexically_normal();
        if (!isBelow(normal, base))
            return false;

        // A folder inside the store may be a link to somewhere else: compare where the folders really are.
        std::error_code error;
        // weakly_canonical also accepts paths whose last parts do not exist, so a missing folder
        // is not an error in itself.
        const std::filesystem::path realBase = normalFolder(std::filesystem::weakly_canonical(base, error));
        if (error)
            return false;
        // Only the folder is resolved: with "/store/link" pointing to "/etc", "/store/link/a"
        // gives "/etc" and is refused. A link as the last name is judged by the folder it lies in.
        const std::filesystem::path realFolder =
            normalFolder(std::filesystem::weakly_canonical(normal.parent_path(), error));
        if (error)
            return false;
        // Equality covers files directly in the store, since isBelow excludes the store itself.
        return realFolder == realBase || isBelow(realFolder, realBase);
    }

    void ZipUtilities::_deleteFile(const std::string& path)
    {
        if (!FileHelper::deleteFile(path))
            Logger::printf("Kelvane", Logger::WARN, "Delete failed for file at path: %s\n", path.c_str());
    }

    void ZipUtilities::_xmlFileRead(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        if (read->buffer == nullptr)
            return;

        {
            XMLDocument document(read->buffer, static_cast<unsigned long>(read->length), "ArchiveDescription");
            if (document.mXMLDocument != nullptr)
            {
                XMLDocument::Iterator files = document.getIteratorTo("Files");
                if (files.mCurrentNode != nullptr)
                {
                    for (XMLDocument::Iterator list = files.getChildIterator(); list.mCurrentNode != nullptr; ++list)
                    {
                        // Lists without a handler are skipped, so a description may carry names
                        // this table does not know.
                        const ListHandlers::const_iterator handler = listHandlers().find(list.getNodeName());
                        if (handler != listHandlers().end())
                            handler->second.second(list.getChildNamedIterator(handler->second.first));
                    }
                }

                XMLDocument::Iterator deletes = document.getIteratorTo("DeleteFiles");
                if (deletes.mCurrentNode != nullptr)
                {
                    for (XMLDocument::NamedIterator item = deletes.getChildNamedIterator("DeleteFile");
                         item.mCurrentNode != nullptr; ++item)
                    {
                        Property pathProperty;
                        if (!item.getAttribute("path", pathProperty))
                            continue;
                        std::string path = pathProperty.asString();
                        Property relative;
                        // Only the presence of "relative" matters, not its value. No separator is
                        // added: with base "/store" the item needs "/a.ogg", as "a.ogg" would
                        // become "/storea.ogg" and be refused.
                        if (item.getAttribute("relative", relative))
                            path = mUserStoreBasePath + path;
                        if (!isInsideUserStore(path))
                        {
                            Logger::printf("Kelvane", Logger::WARN,
                                           "Archive description: refused to delete %s, which is outside the user content store\n",
                                           path.c_str());
                            continue;
                        }

                        Property version;
                        if (item.getAttribute("version", version))
                        {
                            // The path and version travel with the request, and _fileReadCallback
                            // decides from the result of reading the ".ver" file.
                            PropertyList check;
                            check.setValueForKey(kFilePathKey, Property(path));
                            check.setValueForKey(kVersionKey, Property(version.asString()));
                            check.setValueForKey(kDeleteFileKey, Property(1));
                            FileManager::getInstancePtr()->readFile(StringHelper::changeExtension(path, ".ver"),
                                                                    CreateCallbackPtr(&ZipUtilities::_fileReadCallback),
                                                                    check, FileManager::PP_ExactName);
                        }
                        else
                        {
                            _deleteFile(path);
                        }
                    }
                }
            }
        }

        // The document made from this buffer has ended with the block above, so the memory can go
        // now.
        delete[] read->buffer;
        const Property* deleteFile = read->userData ? read->userData->getValueForKey(kDeleteFileKey) : nullptr;
        if (deleteFile != nullptr && deleteFile->asInt() != 0)
            _deleteFile(read->path);
    }

    void ZipUtilities::_handleSQLFile(XMLDocument::NamedIterator items)
    {
        for (; items.mCurrentNode != nullptr; ++items)
        {
            Property keyProperty;
            Property pathProperty;
            if (!items.getAttribute("databaseKey", keyProperty) || !items.getAttribute("path", pathProperty))
                continue;
            const int key = keyProperty.asInt();
            if (key != mSaveDatabaseKey)
            {
                Logger::printf("Kelvane", Logger::WARN,
                               "Archive description: script %s names database %d; only the save database is allowed\n",
                               pathProperty.asString().c_str(), key);
                continue;
            }
            // Scripts from downloads may not reach other files or load code.
            const int guards = DatabaseManager::getStatementGuard(key);
            // Added to the guards in force, not put in their place: KelvaneGame::_runUpdateStep
            // forbids transaction control while it applies a description.
            DatabaseManager::setStatementGuard(key, guards | DatabaseManager::SG_NoAttachOrExtensions);
            DatabaseManager::runSQL(key, pathProperty.asString(), CreateCallbackPtr(&ZipUtilities::_sqlScriptRead),
                                    SharedPtr<Callback>());
            // Puts back the earlier guards rather than none, so the caller's own restriction
            // outlasts this script.
            DatabaseManager::setStatementGuard(key, guards);
        }
    }

    void ZipUtilities::_sqlScriptRead(void* params)
    {
        auto* completion = static_cast<DatabaseManager::SqlScriptCallbackParameters*>(params);
        if (completion->errorCount != 0)
            return;
        // The script file is removed only from the store the description was applied to.
        if (isInsideUserStore(completion->fullPath))
            _deleteFile(completion->fullPath);
    }

    void ZipUtilities::_fileReadCallback(void* params)
    {
        auto* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        const PropertyList* userData = read->userData;
        const bool deletionCheck = userData != nullptr && userData->keyExists(kDeleteFileKey);

        // Deletion is the default: a missing ".ver" file, or one without a number, does not
        // protect the target. Only a number at or above the wanted version does: 5 against 5 keeps
        // the file, 3 against 5 deletes it.
        bool shouldDelete = true;
        if (read->buffer != nullptr)
        {
            if (deletionCheck)
            {
                XMLDocument document(read->buffer, static_cast<unsigned long>(read->length), "Version");
                Property number;
                if (document.mXMLDocument != nullptr && document.getRootIterator().getAttribute("number", number) &&
                    userData->keyExists(kVersionKey))
                    shouldDelete = number.asInt() < (*userData)[kVersionKey].asInt();
            }
            // This callback frees the buffer even when the request was no deletion check.
            delete[] read->buffer;
        }

        if (!shouldDelete || !deletionCheck || !userData->keyExists(kFilePathKey))
            return;
        const std::string path = (*userData)[kFilePathKey].asString();
        // Checked again because a read lies between the first check and this deletion.
        if (isInsideUserStore(path))
            _deleteFile(path);
    }
}
