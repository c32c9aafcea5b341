// pondle_contentgen: makes the game's content tree from code and from the fonts of the system's packages.
//
//   pondle_contentgen --out DIR --sql DIR [--packs DIR] [--latin-font FILE] [--cjk-font FILE]
//
// Every kind of content registered in kinds/ runs in its order; the tree ends with fileManifest.txt listing
// every file written. With --packs, the downloadable content packs are built in that folder as the pack server
// offers them. The output folder is emptied first when it holds an earlier tree (or nothing), so the
// result depends on the inputs alone.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include <Kelvane/Core/Logger.h>

#include "ContentKind.h"
#include "ContentTree.h"

namespace
{
    int usage()
    {
        std::fprintf(stderr, "usage: pondle_contentgen --out DIR --sql DIR [--packs DIR] [--latin-font FILE] [--cjk-font FILE]\n");
        return 2;
    }

    // Only a folder that is empty or holds an earlier generated tree is cleared: a mistyped --out must not
    // delete someone's files.
    bool prepareOutput(const std::string& out)
    {
        namespace fs = std::filesystem;
        std::error_code error;
        if (!fs::exists(out, error))
            return true;
        if (!fs::is_empty(out, error) && !fs::exists(fs::path(out) / "fileManifest.txt", error))
        {
            std::fprintf(stderr, "pondle_contentgen: %s is not an earlier content tree; not touching it\n",
                         out.c_str());
            return false;
        }
        fs::remove_all(out, error);
        return !error;
    }
} // namespace

int main(int argc, char** argv)
{
    std::string out;
    std::string packs;
    PondleContent::GeneratorInputs inputs;
    inputs.latinFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
    inputs.cjkFont = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    for (int i = 1; i + 1 < argc; i += 2)
    {
        const std::string arg = argv[i];
        if (arg == "--out")
            out = argv[i + 1];
        else if (arg == "--sql")
            inputs.sqlFolder = argv[i + 1];
        else if (arg == "--packs")
            packs = argv[i + 1];
        else if (arg == "--latin-font")
            inputs.latinFont = argv[i + 1];
        else if (arg == "--cjk-font")
            inputs.cjkFont = argv[i + 1];
        else
            return usage();
    }
    if (out.empty() || argc % 2 == 0)
        return usage();
    if (!prepareOutput(out))
        return 1;

    Kelvane::Logger::mMinimalSeverityToLog = Kelvane::Logger::WARN;
    PondleContent::ContentTree tree(out);
    PondleContent::GenerationContext context{tree, inputs, packs};
    for (const PondleContent::ContentKind& kind : PondleContent::registeredKinds())
    {
        if (!kind.generate(context))
        {
            Kelvane::Logger::printf("ContentGen", Kelvane::Logger::ERROR, "the %s could not be made\n", kind.name);
            tree.fail();
        }
    }
    tree.writeManifest();
    std::printf("pondle_contentgen: %zu files in %s\n", tree.paths().size(), out.c_str());
    return tree.failed() ? 1 : 0;
}
