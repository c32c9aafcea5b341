#pragma once

namespace Kelvane
{
    /// The sound lists of archive descriptions.
    class ZipUtilitiesSounds
    {
    public:
        /// Has ZipUtilities apply "Sounds" and "StreamedTracks" lists; the sound manager calls it once, when created.
        static void install();
    };
}
