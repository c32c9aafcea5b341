#pragma once

#include <optional>
#include <string>
#include <vector>

#include <ZVOAnalytics/Network/ZVOSignature.h>

namespace ZVO
{
    /// The analytics backlog on disk: requests that were never answered, as binary property lists of at most
    /// 625 requests under <library>/analytics/<year>/<month>/<day>/. Every file gets a name of its own; a file
    /// is removed only once all its requests were accepted; the backlog keeps at most kMaxFiles files and none
    /// older than kMaxAgeDays days.
    class ZVOBacklogManager
    {
    public:
        static constexpr std::size_t kRequestsPerFile = 625;
        static constexpr std::size_t kMaxFiles = 32;
        static constexpr int kMaxAgeDays = 30;

        explicit ZVOBacklogManager(const std::string& libraryFolder);

        /// Writes the requests' fields in runs of 625; false when the day folder cannot be made.
        bool saveQueueToBacklog(const std::vector<RequestFields>& requests);
        /// Writes one file; false when it cannot be written.
        bool saveQueue(const std::vector<RequestFields>& requests, const std::string& path);
        /// The next backlog file's requests, and its path; none when no file is left. A file that is no backlog
        /// is removed and skipped.
        std::optional<std::pair<std::string, std::vector<RequestFields>>> restoreQueueFromBacklog();
        /// Removes a file whose requests were all accepted, and the day, month and year folders it empties.
        void removeBacklogFile(const std::string& path);
        /// Every backlog file now, oldest first.
        std::vector<std::string> backlogFiles() const;

    private:
        void _prune();

        std::string mRoot;
        std::vector<std::string> backlogFilePaths;
        std::size_t backlogFilePathsIdx = 0;
    };
}
