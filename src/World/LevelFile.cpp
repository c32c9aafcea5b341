/*
 * Turns the XML text of a level into plain lists of property blocks, regions and objects.
 * LevelFile::read walks the root's children once, hands each to the helper for its kind and notes
 * in mOrder which list it went to, so the document order can be replayed later. The helpers log
 * and drop a part they cannot use, and the rest of the element is still read.
 */
#include <Pondle/World/LevelFile.h>

#include <cmath>
#include <cstdio>

#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/IO/XML.h>

namespace Pondle
{
    namespace
    {
        const char* const LOG_CHANNEL = "GVK";
        const char* const ROOT_NAME = "Objects";

        using Element = Kelvane::XMLDocument::Iterator;

        // On false, `out` keeps what it held; readPosition relies on this to tell a missing value
        // by its empty text.
        bool attribute(const Element& element, const char* name, std::string& out)
        {
            Kelvane::Property value;
            if (!element.getAttribute(name, value))
                return false;
            out = value.asString();
            return true;
        }

        // Every "Property" child of a "Properties" element into `into`; a later name replaces an earlier one.
        void readProperties(const Element& properties, Kelvane::PropertyList& into, const std::string& path)
        {
            for (Element child = properties.getChildIterator(); child.mCurrentNode; ++child)
            {
                if (child.getNodeName() != "Property")
                    continue;
                std::string name, value;
                // The name is the key, so an empty one is refused; an empty value alone is no
                // reason to refuse the property.
                if (!attribute(child, "name", name) || !attribute(child, "value", value) || name.empty())
                {
                    Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN,
                                            "level file '%s': a Property without name or value; ignored\n",
                                            path.c_str());
                    continue;
                }
                into.setValueForKey(name, Kelvane::Property(value));
            }
        }

        // A cell "%i,%i"; the parts that cannot be read stay 0.
        bool readCell(const Element& node, const char* name, GridCell& cell, const std::string& path)
        {
            std::string text;
            // The cell is left untouched when the attribute is missing, so the caller's earlier
            // value stands.
            if (!attribute(node, name, text))
            {
                Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN,
                                        "level file '%s': a %s without '%s'; ignored\n", path.c_str(),
                                        node.getNodeName().c_str(), name);
                return false;
            }
            int x = 0, y = 0;
            // Scanning stops at the first mismatch: "7" gives (7, 0) and "3,x" gives (3, 0). Since
            // %i takes its base from the prefix, "010,2" gives (8, 2).
            std::sscanf(text.c_str(), "%i,%i", &x, &y);
            cell = GridCell(x, y);
            return true;
        }

        bool readPosition(const Element& node, Kelvane::Vector2& position, const std::string& path)
        {
            std::string text;
            float x = 0.0f, y = 0.0f;
            if (attribute(node, "value", text))
                std::sscanf(text.c_str(), "%f %f", &x, &y);
            // Empty text covers a missing attribute as well as an empty one. The finite test is
            // needed because %f also accepts "nan" and "inf", which would otherwise become a
            // position.
            if (text.empty() || !std::isfinite(x) || !std::isfinite(y))
            {
                Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::WARN,
                                        "level file '%s': an AbsoluteLocation without a finite value; ignored\n",
                                        path.c_str());
                return false;
            }
            position = Kelvane::Vector2(x, y);
            return true;
        }

        // The results of readCell are not used: a region that lacks a corner is logged but kept,
        // with that corner as GridCell's default constructor made it. Several "Properties"
        // children fill the same list.
        LevelFile::Region readRegion(const Element& element, const std::string& path)
        {
            LevelFile::Region region;
            readCell(element, "tlCell", region.topLeft, path);
            readCell(element, "brCell", region.bottomRight, path);
            for (Element child = element.getChildIterator(); child.mCurrentNode; ++child)
                if (child.getNodeName() == "Properties")
                    readProperties(child, region.properties, path);
            return region;
        }

        LevelFile::Object readObject(const Element& element, const std::string& path)
        {
            LevelFile::Object object;
            // The flag tells an element without a name from one whose name is empty.
            object.named = attribute(element, "name", object.name);
            for (Element child = element.getChildIterator(); child.mCurrentNode; ++child)
            {
                const std::string kind = child.getNodeName();
                if (kind == "GridLocation")
                {
                    // The kind of location changes only after a successful read. A good
                    // GridLocation followed by an unusable AbsoluteLocation therefore stays
                    // LK_GridCell, with its cell intact.
                    if (readCell(child, "value", object.cell, path))
                        object.location = LevelFile::LK_GridCell;
                }
                else if (kind == "AbsoluteLocation")
                {
                    if (readPosition(child, object.position, path))
                        object.location = LevelFile::LK_Absolute;
                }
                else if (kind == "Properties")
                    readProperties(child, object.properties, path);
            }
            return object;
        }
    }

    bool LevelFile::read(const char* buffer, size_t length, const std::string& path)
    {
        // The expected root name goes to the parser, and a null root node is the one sign of
        // failure tested here.
        Kelvane::XMLDocument document(buffer, static_cast<unsigned long>(length), ROOT_NAME);
        if (!document.mRootNode)
        {
            Kelvane::Logger::printf(LOG_CHANNEL, Kelvane::Logger::ERROR, "level file '%s' holds no level\n",
                                    path.c_str());
            return false;
        }
        // The lists are appended to and not cleared first, so a second read into the same
        // LevelFile adds to the first.
        for (Element child = document.getRootIterator().getChildIterator(); child.mCurrentNode; ++child)
        {
            const std::string kind = child.getNodeName();
            if (kind == "Properties")
            {
                // The index is the list's size before the element is added: with two blocks
                // already stored, the new one gets index 2. Adding the element first would make
                // the entry point one past it. The same order holds for regions and objects below.
                mOrder.push_back(Entry{EK_Properties, mPropertyBlocks.size()});
                mPropertyBlocks.emplace_back();
                readProperties(child, mPropertyBlocks.back(), path);
            }
            else if (kind == "Region")
            {
                mOrder.push_back(Entry{EK_Region, mRegions.size()});
                mRegions.push_back(readRegion(child, path));
            }
            else if (kind == "Object")
            {
                mOrder.push_back(Entry{EK_Object, mObjects.size()});
                mObjects.push_back(readObject(child, path));
            }
        }
        return true;
    }
}
