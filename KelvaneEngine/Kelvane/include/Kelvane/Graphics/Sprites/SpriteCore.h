#pragma once

#include <map>
#include <string>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Graphics/Sprites/SpriteAnimationSequence.h>
#include <Kelvane/IO/XML.h>

namespace Kelvane
{
    class SpriteCore;

    /// Handed to the callback of a sprite core's load (and of SpriteManager::getSpriteInstance); lives for the
    /// call only.
    struct SpriteCoreLoadedCallbackParameters
    {
        std::string path;
        int result;       ///< FileManager::RC_Success when done (also for an unreadable file); RC_WrongRoot for a wrong root
        SpriteCore* core; ///< not owned
    };

    /// The shared definition of a sprite: its named frame sequences, whose frames every copy shares. A copy
    /// copies the sequences (sharing their frames), the callback, the name and the pending count.
    class SpriteCore
    {
    public:
        typedef std::map<std::string, SpriteAnimationSequence> SequenceMap;

        /// No sequences.
        SpriteCore();

        /// The sequence of that name, created (with new empty shared frames) when absent; owned by the core.
        SpriteAnimationSequence* addAnimation(const std::string& name);
        /// The sequence of that name, or null; owned by the core.
        SpriteAnimationSequence* getAnimation(const std::string& name);
        const SpriteAnimationSequence* getAnimation(const std::string& name) const;

        /// Loads the sprite XML file at `path` (root "Sprite"); `loadedCallback` receives
        /// SpriteCoreLoadedCallbackParameters once the file and every sequence's textures are done.
        void loadFromXML(const std::string& path, SharedPtr<Callback> loadedCallback);
        /// Reads the sprite file's sequences into this core.
        void loadAnimationsFromXML(const std::string& path);

        const SequenceMap& getAnimations() const { return mAnimations; }
        const std::string& getFileName() const { return mFileName; }
        void setFileName(const std::string& fileName) { mFileName = fileName; }

    private:
        void _animationFileRead(void* params);
        void _loadAnimation(const XMLDocument::Iterator& element);
        void _animationLoaded(void* params);
        void _callLoaded(int result);

        SequenceMap mAnimations;
        SharedPtr<Callback> mLoadedCallback;
        std::string mFileName;
        int mPendingLoads;
    };
}
