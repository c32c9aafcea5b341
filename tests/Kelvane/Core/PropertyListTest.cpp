/*
 * Treats the property list as an ordered map from text keys to typed values. Entries go in through
 * setValueForKey and are read by index, which demands that the key exists, or by getValueForKey,
 * which answers null when it does not. The helper keysOf reduces a list to its keys in walking
 * order, so one comparison checks both contents and order.
 */
#include <Kelvane/Core/PropertyList.h>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include "AssertionCatcher.h"

using ::testing::HasSubstr;

using Kelvane::Property;
using Kelvane::PropertyList;

namespace
{
    std::vector<std::string> keysOf(const PropertyList& list)
    {
        std::vector<std::string> keys;
        for (const auto& entry : list)
        {
            keys.push_back(entry.first);
        }
        return keys;
    }

    TEST(PropertyListTest, EntriesAreWalkedInByteWiseKeyOrder)
    {
        PropertyList list;
        // Keys compare byte by byte, not as numbers or words: "10" precedes "9" because '1' is
        // below '9', capitals precede the underscore, which precedes small letters, and "alpha"
        // precedes its own extension "alpha2".
        for (const char* key : {"beta", "Zeta", "alpha", "10", "9", "alpha2", "_x"})
        {
            list.setValueForKey(key, Property(key));
        }
        EXPECT_EQ((std::vector<std::string>{"10", "9", "Zeta", "_x", "alpha", "alpha2", "beta"}), keysOf(list));
    }

    TEST(PropertyListTest, SetValueForKeyOverwritesTagAndText)
    {
        PropertyList list;
        list.setValueForKey("speed", Property(5));
        // The stored text is "5", but the int tag makes asFloat() return its fallback of 0.
        EXPECT_EQ(0.0f, list["speed"].asFloat()) << "an int-typed value does not read as a float";
        list.setValueForKey("speed", Property("2.5"));
        EXPECT_FLOAT_EQ(2.5f, list["speed"].asFloat());
        EXPECT_EQ(1u, keysOf(list).size());
    }

    TEST(PropertyListTest, GetValueForKeyGivesTheStoredPropertyOrNull)
    {
        PropertyList list;
        list.setValueForKey("name", Property("pond"));
        ASSERT_NE(nullptr, list.getValueForKey("name"));
        // The pointer refers into the list, so this change is visible through a later lookup.
        list.getValueForKey("name")->setValue(3);
        EXPECT_EQ(3, list["name"].asInt()) << "the returned property is the stored one";
        EXPECT_EQ(nullptr, list.getValueForKey("missing"));

        const PropertyList& constList = list;
        EXPECT_EQ("3", constList.getValueForKey("name")->asString());
        EXPECT_EQ(nullptr, constList.getValueForKey("Name")) << "keys are case-sensitive";
    }

    TEST(PropertyListTest, RemoveValueForKeyErasesOnlyAPresentKey)
    {
        PropertyList list;
        list.setValueForKey("a", Property(1));
        list.setValueForKey("b", Property(2));
        // Removing an unknown key is harmless and leaves the other entries in place.
        list.removeValueForKey("missing");
        EXPECT_EQ((std::vector<std::string>{"a", "b"}), keysOf(list));
        list.removeValueForKey("a");
        EXPECT_FALSE(list.keyExists("a"));
        EXPECT_EQ((std::vector<std::string>{"b"}), keysOf(list));
    }

    TEST(PropertyListTest, CopiesOwnTheirEntries)
    {
        PropertyList original;
        original.setValueForKey("level", Property(1));
        PropertyList copy(original);
        // Changes both an existing and a new key in the copy; shared storage would show up in the
        // original as 2 or as "extra".
        copy.setValueForKey("level", Property(2));
        copy.setValueForKey("extra", Property(true));
        EXPECT_EQ(1, original["level"].asInt());
        EXPECT_FALSE(original.keyExists("extra"));

        PropertyList assigned;
        // A key that original lacks, so merging instead of replacing would leave it behind.
        assigned.setValueForKey("stale", Property(0));
        assigned = original;
        EXPECT_EQ((std::vector<std::string>{"level"}), keysOf(assigned)) << "assignment replaces the contents";

        PropertyList& self = assigned;
        assigned = self;
        EXPECT_EQ(1, assigned["level"].asInt()) << "self-assignment keeps the list";
    }

    TEST(PropertyListAssertionTest, IndexingAMissingKeyIsAProgrammingError)
    {
        PropertyList list;
        list.setValueForKey("present", Property(1));
        // Indexing does not insert a default as std::map would; check with keyExists or
        // getValueForKey when a key may be absent.
        EXPECT_THAT(PondleTest::assertionFailedDuring([&] { (void)list["absent"]; }),
                    HasSubstr("mPropertyMap.find(key) != mPropertyMap.end()"));
    }
}
