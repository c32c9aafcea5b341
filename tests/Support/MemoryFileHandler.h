#pragma once

#include <map>
#include <string>
#include <vector>

#include <Kelvane/IO/FileManager.h>

namespace PondleTest
{
    /// A file handler that serves files held in memory by their exact path, and writes down every path it is
    /// asked for. Registers itself with the file manager (at `priority`, ahead of the disk) for its lifetime.
    class MemoryFileHandler : public Kelvane::FileManager::FileHandler
    {
    public:
        explicit MemoryFileHandler(int priority = 10);
        ~MemoryFileHandler() override;
        MemoryFileHandler(const MemoryFileHandler&) = delete;
        MemoryFileHandler& operator=(const MemoryFileHandler&) = delete;

        /// Serves `bytes` under `path` from now on (replacing what was there).
        void add(const std::string& path, const std::string& bytes) { mFiles[path] = bytes; }
        /// Serves the image `bytes` under `path` and drops the texture cache's entry of that path now and when the
        /// handler goes, so that the engine loads these bytes and, after the test, the real file again (a GL
        /// context must be current, as for the texture manager).
        void addTexture(const std::string& path, const std::string& bytes);

        void fileExists(const std::string& path, Kelvane::SharedPtr<Kelvane::Callback> callback,
                        const Kelvane::PropertyList& userData) override;
        void readFile(const std::string& path, Kelvane::SharedPtr<Kelvane::Callback> callback,
                      const Kelvane::PropertyList& userData) override;
        /// "MEMORY".
        std::string getName() const override;

        /// Every path asked for, in order.
        std::vector<std::string> mRequests;

    private:
        std::map<std::string, std::string> mFiles;
        std::vector<std::string> mTextures;
    };
}
