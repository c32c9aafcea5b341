#pragma once

#include <string>
#include <vector>

namespace PondleContent
{
    /// The content folder being generated: every file is written under the root by its game path
    /// ("/Pondle/Data/x.xml" lands at <root>/Pondle/Data/x.xml) and remembered for the manifest.
    class ContentTree
    {
    public:
        /// A tree rooted at the folder `root` (created when missing).
        explicit ContentTree(std::string root);

        /// Writes `bytes` at the game path `gamePath` (leading "/", folders made as needed) and lists it in the
        /// manifest; false, with a log line, when the file cannot be written or the path leaves the tree.
        bool write(const std::string& gamePath, const std::string& bytes);
        /// Lists a file that a library wrote itself at `fullPath(gamePath)`; false when it is not there.
        bool adopt(const std::string& gamePath);
        /// Writes the manifest "fileManifest.txt": every path written so far, relative to the root, sorted.
        bool writeManifest();

        /// The file-system path of a game path.
        std::string fullPath(const std::string& gamePath) const;
        /// The root folder.
        const std::string& root() const { return mRoot; }
        /// Every game path written so far, in writing order.
        const std::vector<std::string>& paths() const { return mPaths; }
        /// Whether any write failed.
        bool failed() const { return mFailed; }
        /// Marks the generation as failed (a kind that could not make its content).
        void fail() { mFailed = true; }

    private:
        std::string mRoot;
        std::vector<std::string> mPaths;
        bool mFailed = false;
    };
} // namespace PondleContent
