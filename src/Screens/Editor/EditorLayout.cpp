/*
 * Carries a folder path between screens as numbered properties, and does the geometry of a view
 * given by its centre and size, with y up. readFolders reads back what folderProperties writes.
 * RowLayout keeps a cursor that each place call moves on, so the order of the calls decides where
 * the boxes land.
 */
#include <Pondle/Screens/Editor/EditorLayout.h>

#include <algorithm>
#include <iterator>

#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/ScreenCoord.h>

namespace Pondle
{
    namespace EditorLayout
    {
        using Kelvane::Vector2;

        std::vector<std::string> readFolders(const Kelvane::PropertyList& properties)
        {
            std::vector<std::string> folders;
            const Kelvane::Property* count = properties.getValueForKey("FolderSize");
            // No path is deeper than the keys that could name it.
            const long keys = std::distance(properties.begin(), properties.end());
            // The cap stops a large "FolderSize" from growing the list: 1000 with four keys gives
            // four entries. A missing or negative size gives none.
            const int size = count ? static_cast<int>(std::min<long>(count->asInt(), keys)) : 0;
            for (int i = 0; i < size; ++i)
            {
                const Kelvane::Property* folder = properties.getValueForKey("Folder" + std::to_string(i));
                folders.push_back(folder ? folder->asString() : std::string());
            }
            return folders;
        }

        Kelvane::PropertyList folderProperties(const std::vector<std::string>& folders)
        {
            Kelvane::PropertyList properties;
            for (size_t i = 0; i < folders.size(); ++i)
                properties.setValueForKey("Folder" + std::to_string(i), Kelvane::Property(folders[i]));
            properties.setValueForKey("FolderSize", Kelvane::Property(static_cast<int>(folders.size())));
            return properties;
        }

        // The y axis flips: on an 800 by 600 screen, a view of 80 by 60 centred on (0, 0) maps (0,
        // 0) to (-40, 30) and (800, 600) to (40, -30).
        Vector2 screenToWorld(const Vector2& point, const Vector2& centre, const Vector2& size)
        {
            const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
            return Vector2(centre.x - size.x / 2.0f + point.x / screen.x * size.x,
                           centre.y + size.y / 2.0f - point.y / screen.y * size.y);
        }

        // mX and mRowBottom are computed from mLeft and mRowTop, which must stay declared before
        // them in the class.
        RowLayout::RowLayout(const Vector2& centre, const Vector2& size, float spacing)
            : mLeft(centre.x - size.x / 2.0f), mRight(centre.x + size.x / 2.0f), mSpacing(spacing),
              mX(mLeft + spacing), mRowTop(centre.y + size.y / 2.0f - spacing), mRowBottom(mRowTop)
        {
        }

        Vector2 RowLayout::place(const Vector2& size)
        {
            // The width is tested once, so a box wider than a whole row is still placed, at the
            // left of a new row.
            if (mX + size.x > mRight - mSpacing)
            {
                mRowBottom -= mSpacing;
                mRowTop = mRowBottom;
                mX = mLeft + mSpacing;
            }
            // The row only grows downwards. With spacing 1 and the row's top at 24, a box 4 high
            // sets the bottom to 19 and a later one 9 high lowers it to 14; one 2 high after that
            // stands on 14.
            if (size.y + mSpacing > mRowTop - mRowBottom)
                mRowBottom = mRowTop - size.y - mSpacing;
            const Vector2 corner(mX, mRowBottom);
            mX += size.x + mSpacing;
            return corner;
        }
    }
}
