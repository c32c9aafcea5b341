#pragma once

#include <string>
#include <vector>

namespace PondleContent
{
    class ContentTree;

    /// Where the generator finds its inputs.
    struct GeneratorInputs
    {
        std::string sqlFolder; ///< the save database's SQL scripts, run in file-name order
        std::string latinFont; ///< TrueType font for the Latin and Cyrillic languages
        std::string cjkFont;   ///< TrueType font (or collection) for Japanese, Korean and Chinese
    };

    /// What every kind of content is handed: the tree it writes into, the inputs, and the folder the downloadable
    /// content packs are built in (none when empty).
    struct GenerationContext
    {
        ContentTree& tree;
        const GeneratorInputs& inputs;
        const std::string& packsFolder;
    };

    /// One kind of content: a name for the log, an order (kinds run in ascending order, so one that reads what
    /// another wrote comes later) and the function that makes it. Returns false when it could not.
    struct ContentKind
    {
        const char* name;
        int order;
        bool (*generate)(GenerationContext&);
    };

    /// Every kind registered by the files of kinds/, sorted by order.
    std::vector<ContentKind> registeredKinds();

    /// Registers a kind at program start; one static instance per kind file.
    struct ContentKindRegistration
    {
        ContentKindRegistration(const char* name, int order, bool (*generate)(GenerationContext&));
    };

    /// Run orders of the kinds that others read.
    enum KindOrder
    {
        ORDER_DATABASE = 10, ///< the save database, read by the levels
        ORDER_TEXT = 20,     ///< text tables, whose characters the fonts rasterise
        ORDER_ASSETS = 50,   ///< everything that depends on nothing generated
        ORDER_LEVELS = 60,
        ORDER_ARCHIVE = 90, ///< the texture archive of every texture written before it
    };
} // namespace PondleContent

/// Registers `function` (a name visible where the macro stands) as the content kind `name` running at `order`.
#define PONDLE_CONTENT_KIND(name, order, function)                                                                     \
    static const ::PondleContent::ContentKindRegistration sKindRegistration_##function(name, order, function)
