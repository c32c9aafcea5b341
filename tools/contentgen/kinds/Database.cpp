// The initial save database: the SQL scripts of sql/ run in file-name order into /Pondle/Data/brisko.db, by the
// same builder the game-data tests check it with.
#include <filesystem>
#include <system_error>

#include <Pondle/Core/SaveDatabaseBuilder.h>

#include "ContentKind.h"
#include "ContentTree.h"
#include "GameContent.h"

namespace PondleContent
{
    namespace
    {
        bool generateDatabase(GenerationContext& context)
        {
            const std::string path = context.tree.fullPath(kSaveDatabasePath);
            std::error_code error;
            std::filesystem::create_directories(std::filesystem::path(path).parent_path(), error);
            return Pondle::SaveDatabaseBuilder::buildFromFolder(context.inputs.sqlFolder, path) &&
                   context.tree.adopt(kSaveDatabasePath);
        }
    } // namespace

    PONDLE_CONTENT_KIND("save database", ORDER_DATABASE, generateDatabase);
} // namespace PondleContent
