#pragma once

#include <memory>
#include <string>
#include <vector>

#include <Kelvane/Utilities/MessageReceiver.h>

namespace Pondle
{
    /// Answers the editors' file requests in developer builds, at once, and consumes them:
    /// - a folder listing (message 1003, "dir" and "extension") for a folder named below "/Content" is answered
    ///   with message 1004 listing the folder's sub-folders and its files of that extension, from the game's
    ///   content and the user's content tree merged;
    /// - a copy request (message 1005, "src" a file the editors wrote below the user store's "Pondle" folder,
    ///   "dest" its place "Content/..." in the content tree) copies the file into the user's content tree, the
    ///   user store's "Content" folder, which the file manager reads before the game's content while the service
    ///   is installed: from then on the game reads the copy.
    /// Nothing outside the stores is ever listed, read or written: a folder or file that climbs out of its store,
    /// or names no store, is refused (logged). Main thread only.
    class EditorFileService : public Kelvane::MessageReceiver
    {
    public:
        /// Serves `contentRoot` (the game's content) and the user store `userStore` (folders on disk; an empty
        /// one is skipped), and puts the user's content tree before every other folder of the file manager.
        EditorFileService(const std::string& contentRoot, const std::string& userStore);
        /// Takes the user's content tree out of the file manager again.
        ~EditorFileService() override;

        /// Makes the one service over GameSettings' content and user store paths (replacing an earlier one).
        static void install();
        /// The installed service, or null.
        static EditorFileService* instance();
        /// Removes the installed service.
        static void uninstall();

        /// Answers and consumes 1003 and 1005; every other message passes.
        bool messageRx(const Kelvane::Message& message) override;

        /// The entries of the game folder `dir` ("/Content/..."): its sub-folders and its files ending in "." +
        /// `extension`, as `dir` + "/" + name, sorted, each once. False, and nothing listed, for a folder outside
        /// the stores.
        bool list(const std::string& dir, const std::string& extension, std::vector<std::string>& entries) const;
        /// Copies `source` to `destination` ("Content/" and a path below it) in the user's content tree and makes
        /// the copy known to the file manager. False, and nothing copied, for a source that is no file below the
        /// user store's "Pondle" folder, a destination outside the content tree, or a failed copy (logged).
        bool copyIn(const std::string& source, const std::string& destination);
        /// Whether the user's content tree holds its own copy of the game file `path` (a path as the file manager
        /// is asked for it).
        bool holdsCopyOf(const std::string& path) const;

    private:
        bool _listStore(const std::string& root, const std::string& relative, const std::string& extension,
                        std::vector<std::string>& names) const;

        /// The file manager's reader of the user's content tree (its standard reader under a name of its own, so
        /// that this header needs none of the file manager's).
        class UserContentReader;

        std::string mContentRoot;
        std::string mUserStore;
        std::string mUserContentRoot;
        std::unique_ptr<UserContentReader> mReader;
    };
}
