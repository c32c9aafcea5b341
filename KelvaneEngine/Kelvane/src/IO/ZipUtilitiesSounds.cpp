// Archive-description items that refresh sounds and music tracks.
#include <Kelvane/IO/ZipUtilities.h>

#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Core/Property.h>

namespace Kelvane
{
    void ZipUtilities::_handleSounds(XMLDocument::NamedIterator items)
    {
        for (; items.mCurrentNode != nullptr; ++items)
        {
            Property path;
            if (!items.getAttribute("path", path))
                continue;
            Property reload;
            // A missing "reload" attribute counts as 0.
            const bool loadNow = items.getAttribute("reload", reload) && reload.asInt() != 0;
            // The path is passed on as written, whereas _handleStreamedTracks puts the store's
            // base path in front.
            SoundManager::getInstancePtr()->refreshSound(path.asString(), loadNow, -1);
        }
    }

    void ZipUtilities::_handleStreamedTracks(XMLDocument::NamedIterator items)
    {
        for (; items.mCurrentNode != nullptr; ++items)
        {
            Property path;
            if (!items.getAttribute("path", path))
                continue;
            // Joined without a separator, so the item's path needs its own leading "/" unless the
            // base path ends in one. LoadArchiveDescription must have set the base before.
            SoundManager::getInstancePtr()->refreshStreamedTrack(mUserStoreBasePath + path.asString(), -1);
        }
    }
}
