#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class PropertyList;
}

namespace Pondle
{
    /// What the editor's screens share: the level folder path they hand each other as screen properties, and
    /// about a view on world units the conversion of screen points into it and the palette's row layout.
    namespace EditorLayout
    {
        /// The folders below the level folder named by "FolderSize" and "Folder0" ... (a missing one is empty).
        std::vector<std::string> readFolders(const Kelvane::PropertyList& properties);
        /// `folders` as "Folder0" ... and "FolderSize".
        Kelvane::PropertyList folderProperties(const std::vector<std::string>& folders);

        /// The screen point (points, y down) in world units of the view centred on `centre` of `size`.
        Kelvane::Vector2 screenToWorld(const Kelvane::Vector2& point, const Kelvane::Vector2& centre,
                                       const Kelvane::Vector2& size);

        /// Lays boxes out left to right in rows from the view's top-left corner, `spacing` apart and from the
        /// edges; a box that does not fit in a row starts the next. A row is as tall as its tallest box plus
        /// the spacing, and a taller box later in a row leaves the earlier ones where they are.
        class RowLayout
        {
        public:
            RowLayout(const Kelvane::Vector2& centre, const Kelvane::Vector2& size, float spacing);
            /// The lower-left corner of the next box of `size` (world units).
            Kelvane::Vector2 place(const Kelvane::Vector2& size);

        private:
            float mLeft;
            float mRight;
            float mSpacing;
            float mX;
            float mRowTop;
            float mRowBottom;
        };
    }
}
