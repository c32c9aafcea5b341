#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/Vector2.h>
#include <Pondle/Core/Grid.h>

namespace Pondle
{
    /// The contents of a level file (XML, root element "Objects") in document order: blocks of level
    /// properties, regions that give the grid image's fluid a starting velocity, and the level's objects.
    /// Reading never applies anything; the world's level-file reader does, in the order kept here.
    class LevelFile
    {
    public:
        /// A rectangle of material-grid cells (both corners inclusive) and what it does to the fluid inside.
        struct Region
        {
            GridCell topLeft;
            GridCell bottomRight;
            Kelvane::PropertyList properties;
        };

        /// Where an object element put its object; the last location element wins.
        enum LocationKind
        {
            LK_None = 0,     ///< no location: the object stands at (0, 0)
            LK_GridCell = 1, ///< the centre of `cell`
            LK_Absolute = 2  ///< `position`, world units
        };

        /// One object element.
        struct Object
        {
            std::string name; ///< empty when the element has no "name"
            bool named = false;
            LocationKind location = LK_None;
            GridCell cell;
            Kelvane::Vector2 position;
            Kelvane::PropertyList properties;
        };

        /// What the next element of the document is, and its index in its own list.
        enum EntryKind
        {
            EK_Properties = 0,
            EK_Region = 1,
            EK_Object = 2
        };

        struct Entry
        {
            EntryKind kind;
            size_t index;
        };

        /// Parses `length` bytes of `buffer` (still the caller's). False, after one log line naming `path`, when
        /// the document has no root element or the root is not "Objects"; then nothing was read. Elements and
        /// properties that cannot be used are left out with a log line each.
        bool read(const char* buffer, size_t length, const std::string& path);

        std::vector<Kelvane::PropertyList> mPropertyBlocks;
        std::vector<Region> mRegions;
        std::vector<Object> mObjects;
        std::vector<Entry> mOrder;
    };
}
