// The texture archive /Pondle/keltex.bin: every file written under /Pondle/Textures/, stored under its path
// without the leading "/" as the boot's zip handler looks entries up. The loose files stay as well, so that a
// file handler on the content folder alone finds them too.
#include <fstream>
#include <sstream>
#include <string>

#include <minizip/zip.h>

#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"

namespace PondleContent
{
    namespace
    {
        const char* const kArchivePath = "/Pondle/keltex.bin";

        std::string readAll(const std::string& path)
        {
            std::ifstream in(path, std::ios::binary);
            std::stringstream bytes;
            bytes << in.rdbuf();
            return bytes.str();
        }

        bool generateArchive(GenerationContext& context)
        {
            const std::string archive = context.tree.fullPath(kArchivePath);
            zipFile zip = zipOpen(archive.c_str(), APPEND_STATUS_CREATE);
            if (!zip)
                return false;
            bool ok = true;
            const std::string prefix = kTexturesFolder;
            for (const std::string& path : context.tree.paths())
            {
                if (path.compare(0, prefix.size(), prefix) != 0)
                    continue;
                const std::string bytes = readAll(context.tree.fullPath(path));
                // A fixed date keeps the archive the same from one build to the next.
                zip_fileinfo info = {};
                info.tmz_date.tm_year = 2020;
                info.tmz_date.tm_mday = 1;
                // Images are compressed already: storing them keeps reads cheap.
                ok = zipOpenNewFileInZip(zip, path.substr(1).c_str(), &info, nullptr, 0, nullptr, 0, nullptr, 0, 0) ==
                         ZIP_OK &&
                     zipWriteInFileInZip(zip, bytes.data(), static_cast<unsigned>(bytes.size())) == ZIP_OK &&
                     zipCloseFileInZip(zip) == ZIP_OK && ok;
            }
            ok = zipClose(zip, nullptr) == ZIP_OK && ok;
            return context.tree.adopt(kArchivePath) && ok;
        }
    } // namespace

    PONDLE_CONTENT_KIND("texture archive", ORDER_ARCHIVE, generateArchive);
} // namespace PondleContent
