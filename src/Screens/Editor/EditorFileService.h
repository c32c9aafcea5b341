#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Utilities/MessageReceiver.h>

namespace Pondle
{
    /// Answers the editor's folder listings in developer builds: a request (message 1003, "dir" and
    /// "extension") for a folder named below "/Content" is answered at once with message 1004 listing the
    /// folder's sub-folders and its files of that extension, from the content store and the user store merged.
    /// Nothing outside the two stores is ever listed: a folder that climbs out of its store, or names no store,
    /// gets no answer (logged). Main thread only.
    class EditorFileService : public Kelvane::MessageReceiver
    {
    public:
        /// Lists below `contentRoot` and `userRoot` (folders on disk; an empty one is skipped).
        EditorFileService(const std::string& contentRoot, const std::string& userRoot);

        /// Makes the one service over GameSettings' content and user store paths (replacing an earlier one).
        static void install();
        /// The installed service, or null.
        static EditorFileService* instance();
        /// Removes the installed service.
        static void uninstall();

        /// Answers and consumes 1003; every other message passes.
        bool messageRx(const Kelvane::Message& message) override;

        /// The entries of the game folder `dir` ("/Content/..."): its sub-folders and its files ending in "." +
        /// `extension`, as `dir` + "/" + name, sorted, each once. False, and nothing listed, for a folder outside
        /// the stores.
        bool list(const std::string& dir, const std::string& extension, std::vector<std::string>& entries) const;

    private:
        bool _listStore(const std::string& root, const std::string& relative, const std::string& extension,
                        std::vector<std::string>& names) const;

        std::string mContentRoot;
        std::string mUserRoot;
    };
}
