// The large-screen texture archive /Pondle/keltex-ZR.bin, which the shell mounts on tablets beside
// /Pondle/keltex.bin. The content has no large-screen variants of its textures yet, so the archive holds no
// entries and every texture comes from the regular archive or the loose files.
#include <string>

#include <minizip/zip.h>

#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"

namespace PondleContent
{
    namespace
    {
        const char* const kArchivePath = "/Pondle/keltex-ZR.bin";

        bool generateLargeScreenArchive(GenerationContext& context)
        {
            const std::string archive = context.tree.fullPath(kArchivePath);
            zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
            if (!zip)
                return false;
            const bool closed = zipClose(zip, nullptr) == ZIP_OK;
            return context.tree.adopt(kArchivePath) && closed;
        }
    } // namespace

    PONDLE_CONTENT_KIND("large-screen texture archive", ORDER_ARCHIVE, generateLargeScreenArchive);
} // namespace PondleContent
