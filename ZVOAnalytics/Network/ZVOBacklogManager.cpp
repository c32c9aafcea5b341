/*
 * Stores unanswered requests as property list files in dated folders and hands them back one file
 * at a time, oldest first. saveQueueToBacklog splits the requests into files and then prunes by
 * count and age. restoreQueueFromBacklog walks a listing kept in backlogFilePaths; a readable file
 * stays on disk until it is removed or pruned, and is handed out again on a later pass otherwise.
 * Age comes from the files' write times, not from the folder names.
 */
#include <ZVOAnalytics/Network/ZVOBacklogManager.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include <plist/plist.h>

#include <Kelvane/Core/Logger.h>
#include <VANTlib/FileBytes.h>
#include <VANTlib/PropertyListText.h>

namespace ZVO
{
    namespace
    {
        namespace fs = std::filesystem;
        using Kelvane::Logger;

        const char* const kExtension = ".backlog";
        // A backlog file holds at most 625 small requests; one much larger is not ours.
        const std::size_t kLargestFile = 8u << 20;

        std::string dayFolder(const std::string& root)
        {
            // Local calendar time: tm_year counts from 1900 and tm_mon from 0, so 124, 2 and 5
            // give 2024/03/05.
            const std::time_t now = std::time(nullptr);
            std::tm local{};
            ::localtime_r(&now, &local);
            char path[32];
            std::snprintf(path, sizeof(path), "%04d/%02d/%02d", local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
            return root + "/" + path;
        }

        // "<seconds>.backlog", or "<seconds>_<n>.backlog" for the n-th file of a save, made unique against the
        // files already there.
        std::string freshName(const std::string& folder, const std::string& seconds, int number)
        {
            // Each file has to be on disk before the next name is asked for. A save with number 1
            // that finds _1 taken gets _2, and the next run of requests, asking for _2, moves on
            // to _3.
            for (int attempt = number;; ++attempt)
            {
                const std::string name =
                    seconds + (attempt > 0 ? "_" + std::to_string(attempt) : std::string()) + kExtension;
                if (!fs::exists(folder + "/" + name))
                    return folder + "/" + name;
            }
        }

        // Elements are added as they are read, so out may be partly filled when this returns
        // false; the caller then drops it. An empty array counts as a valid backlog.
        bool readRequests(const std::string& path, std::vector<RequestFields>& out)
        {
            std::string bytes;
            if (!VANT::readFileBounded(path, kLargestFile, bytes))
                return false;
            plist_t root = static_cast<plist_t>(VANT::parsePropertyList(bytes.data(), bytes.size()));
            bool ok = root != nullptr && plist_get_node_type(root) == PLIST_ARRAY;
            for (uint32_t i = 0; ok && i < plist_array_get_size(root); ++i)
            {
                RequestFields fields;
                ok = VANT::propertyListStrings(plist_array_get_item(root, i), fields);
                out.push_back(fields);
            }
            if (root != nullptr)
                plist_free(root);
            return ok;
        }
    }

    ZVOBacklogManager::ZVOBacklogManager(const std::string& libraryFolder) : mRoot(libraryFolder + "/analytics") {}

    bool ZVOBacklogManager::saveQueueToBacklog(const std::vector<RequestFields>& requests)
    {
        if (requests.empty())
            return true;
        const std::string folder = dayFolder(mRoot);
        std::error_code error;
        fs::create_directories(folder, error);
        if (error)
        {
            Logger::printf("ZVOAnalytics", Logger::ERROR, "Could not create backlog directories: %s\n",
                           error.message().c_str());
            return false;
        }
        char seconds[32];
        std::snprintf(seconds, sizeof(seconds), "%.0f", static_cast<double>(std::time(nullptr)));
        // Exactly 625 requests make one file without a number; 1300 make _1 and _2 with 625 each
        // and _3 with 50.
        const bool split = requests.size() > kRequestsPerFile;
        int number = split ? 1 : 0;
        for (std::size_t start = 0; start < requests.size(); start += kRequestsPerFile, ++number)
        {
            const std::size_t end = std::min(requests.size(), start + kRequestsPerFile);
            saveQueue(std::vector<RequestFields>(requests.begin() + static_cast<long>(start),
                                                 requests.begin() + static_cast<long>(end)),
                      freshName(folder, seconds, number));
        }
        // Pruning after the write lets the new files count towards the limit.
        _prune();
        return true;
    }

    bool ZVOBacklogManager::saveQueue(const std::vector<RequestFields>& requests, const std::string& path)
    {
        plist_t array = plist_new_array();
        for (const RequestFields& fields : requests)
            plist_array_append_item(array, static_cast<plist_t>(VANT::newPropertyListStrings(fields)));
        char* bytes = nullptr;
        uint32_t length = 0;
        plist_to_bin(array, &bytes, &length);
        plist_free(array);
        const bool ok = bytes != nullptr && VANT::writeFileAtomically(path, bytes, length);
        free(bytes);
        if (!ok)
        {
            Logger::printf("ZVOAnalytics", Logger::ERROR, "Could not create backlog file at path: %s\n", path.c_str());
        }
        return ok;
    }

    std::vector<std::string> ZVOBacklogManager::backlogFiles() const
    {
        std::vector<std::pair<fs::file_time_type, std::string>> found;
        std::error_code error;
        for (fs::recursive_directory_iterator it(mRoot, error), end; !error && it != end; it.increment(error))
        {
            if (it->is_regular_file() && it->path().extension() == kExtension)
                found.emplace_back(it->last_write_time(), it->path().string());
        }
        // Pairs compare by write time, then by path as text, so among equal times _10 comes before
        // _2.
        std::sort(found.begin(), found.end());
        std::vector<std::string> paths;
        for (const auto& file : found)
            paths.push_back(file.second);
        return paths;
    }

    std::optional<std::pair<std::string, std::vector<RequestFields>>> ZVOBacklogManager::restoreQueueFromBacklog()
    {
        for (;;)
        {
            // A used-up listing is replaced by a fresh one, which takes in files saved since and
            // files handed out earlier but not removed.
            if (backlogFilePathsIdx >= backlogFilePaths.size())
            {
                backlogFilePathsIdx = 0;
                backlogFilePaths = backlogFiles();
                if (backlogFilePaths.empty())
                    return std::nullopt;
            }
            const std::string path = backlogFilePaths[backlogFilePathsIdx++];
            std::vector<RequestFields> requests;
            if (readRequests(path, requests))
                return std::make_pair(path, requests);
            Logger::printf("ZVOAnalytics", Logger::ERROR, "Backlog file %s is no backlog; removed\n", path.c_str());
            removeBacklogFile(path);
            // A pass that ends on a bad file returns none instead of listing again, so a bad file
            // that cannot be removed does not keep this loop running. The next call lists afresh.
            if (backlogFilePathsIdx >= backlogFilePaths.size())
                return std::nullopt;
        }
    }

    void ZVOBacklogManager::removeBacklogFile(const std::string& path)
    {
        std::error_code error;
        fs::remove(path, error);
        fs::path folder = fs::path(path).parent_path();
        // Three levels are the day, month and year folders, so for a file in a day folder the
        // climb stops below mRoot. A folder that still holds anything ends it.
        for (int level = 0; level < 3 && fs::is_empty(folder, error) && !error; ++level)
        {
            fs::remove(folder, error);
            folder = folder.parent_path();
        }
    }

    void ZVOBacklogManager::_prune()
    {
        std::vector<std::string> files = backlogFiles();
        const auto oldest = fs::file_time_type::clock::now() - std::chrono::hours(24 * kMaxAgeDays);
        std::error_code error;
        std::size_t kept = files.size();
        for (const std::string& file : files)
        {
            // The list runs oldest first, so with 34 files and a limit of 32 the two oldest go,
            // and later ones only for their age. A file whose time cannot be read yields the
            // smallest time and counts as old.
            if (kept > kMaxFiles || fs::last_write_time(file, error) < oldest)
            {
                Logger::printf("ZVOAnalytics", Logger::WARN, "Backlog file %s dropped: the backlog is full or old\n",
                               file.c_str());
                removeBacklogFile(file);
                --kept;
            }
        }
    }
}
