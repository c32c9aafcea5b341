/*
 * Answers the file manager's exists and read requests from a map of exact paths to bytes. Each
 * request is logged before the lookup, so misses are recorded too. Paths added as textures are
 * also remembered, because the texture cache must forget them when the handler goes.
 */
#include "MemoryFileHandler.h"

#include <cstring>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>

using Kelvane::FileManager;

namespace PondleTest
{
    MemoryFileHandler::MemoryFileHandler(int priority)
    {
        FileManager::getInstancePtr()->addFileHandler(priority, this);
    }

    MemoryFileHandler::~MemoryFileHandler()
    {
        // Unregistered before the cache entries are dropped, so a reload after that cannot be
        // served from here.
        FileManager::getInstancePtr()->removeFileHandler(this);
        for (const std::string& path : mTextures)
            Kelvane::TextureManager::getManager()->clearTexture(path);
    }

    void MemoryFileHandler::addTexture(const std::string& path, const std::string& bytes)
    {
        // The bytes are in place before the cache entry goes, so the next load of this path can
        // find them.
        add(path, bytes);
        mTextures.push_back(path);
        Kelvane::TextureManager::getManager()->clearTexture(path);
    }

    void MemoryFileHandler::fileExists(const std::string& path, Kelvane::SharedPtr<Kelvane::Callback> callback,
                                       const Kelvane::PropertyList& userData)
    {
        mRequests.push_back(path);
        if (!mFiles.count(path))
        {
            FileManager::getInstancePtr()->_existFail(path, this, callback, userData);
            return;
        }
        FileManager::getInstancePtr()->_existSuccess(path, this);
        // The answer lives on the stack and points at the caller's user data, so a callback must
        // not keep its address.
        FileManager::FileExistsCallbackParameters answer{path, true, path, getName(),
                                                         const_cast<Kelvane::PropertyList*>(&userData)};
        if (callback.get())
            callback->invoke(&answer);
    }

    void MemoryFileHandler::readFile(const std::string& path, Kelvane::SharedPtr<Kelvane::Callback> callback,
                                     const Kelvane::PropertyList& userData)
    {
        mRequests.push_back(path);
        const auto found = mFiles.find(path);
        if (found == mFiles.end())
        {
            FileManager::getInstancePtr()->_readFail(path, this, callback, userData);
            return;
        }
        // The spare byte is not counted in the size passed on, so an empty file gives a one-byte
        // buffer and size 0.
        char* buffer = new char[found->second.size() + 1];
        std::memcpy(buffer, found->second.data(), found->second.size());
        deliverRead(path, path, buffer, found->second.size(), callback, userData);
    }

    std::string MemoryFileHandler::getName() const
    {
        return "MEMORY";
    }
}
