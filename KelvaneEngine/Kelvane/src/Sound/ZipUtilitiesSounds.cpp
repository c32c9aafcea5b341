// Archive-description items that refresh sounds and music tracks.
#include "Sound/ZipUtilitiesSounds.h"

#include <Kelvane/Core/Property.h>
#include <Kelvane/IO/ZipUtilities.h>
#include <Kelvane/Sound/SoundManager.h>

namespace Kelvane
{
    namespace
    {
        /// "Sound" items: SoundManager::refreshSound(path, reload, any group).
        void handleSounds(XMLDocument::NamedIterator items)
        {
            for (; items.mCurrentNode != nullptr; ++items)
            {
                Property path;
                // An item without a path is skipped, and the rest of the list still applies.
                if (!items.getAttribute("path", path))
                    continue;
                Property reload;
                // A missing "reload" counts as 0, and the && keeps the property from being read
                // when the attribute was not found.
                const bool loadNow = items.getAttribute("reload", reload) && reload.asInt() != 0;
                SoundManager::getInstancePtr()->refreshSound(path.asString(), loadNow, -1);
            }
        }

        /// "Track" items: SoundManager::refreshStreamedTrack(store + path, any group).
        void handleStreamedTracks(XMLDocument::NamedIterator items)
        {
            for (; items.mCurrentNode != nullptr; ++items)
            {
                Property path;
                if (!items.getAttribute("path", path))
                    continue;
                // The sound manager stores this path as the track's new location, so the base path
                // of the user store has to be in front of it. With -1 any music group may match.
                SoundManager::getInstancePtr()->refreshStreamedTrack(ZipUtilities::mUserStoreBasePath + path.asString(),
                                                                     -1);
            }
        }
    }

    // Each call ties a list name and its item name to the handler that walks those items.
    void ZipUtilitiesSounds::install()
    {
        ZipUtilities::setListHandler("Sounds", "Sound", &handleSounds);
        ZipUtilities::setListHandler("StreamedTracks", "Track", &handleStreamedTracks);
    }
}
