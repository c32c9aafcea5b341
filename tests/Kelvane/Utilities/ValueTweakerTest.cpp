/*
 * Tests a store of named, typed values kept as text, filled from a semicolon-separated file or by
 * direct calls. Binding a variable to a name writes the current value into it at once and again on
 * each accepted set, until the owner's bindings are removed. The store is static and bindings
 * point at the tests' local variables, so teardown removes both.
 */
#include <Kelvane/Utilities/ValueTweaker.h>

#include <gtest/gtest.h>

#include <string>

#include "TempDir.h"
#include "LogCapture.h"

using Kelvane::Color;
using Kelvane::Rect;
using Kelvane::ValueTweaker;
using Kelvane::Vector2;

class ValueTweakerTest : public ::testing::Test
{
protected:
    PondleTest::TempDir dir;
    // Just the addresses of these two members matter: they tell one owner from another.
    int owner = 0;
    int otherOwner = 0;

    void SetUp() override { ValueTweaker::mTweakables.clear(); }
    void TearDown() override
    {
        // The bound variables were locals of the finished test, so their bindings must be gone
        // before a later test sets a value.
        ValueTweaker::removeMappingsForOwner(&owner);
        ValueTweaker::removeMappingsForOwner(&otherOwner);
        ValueTweaker::mTweakables.clear();
    }
};

TEST_F(ValueTweakerTest, LoadsTheFileAndWritesValuesIntoBoundVariables)
{
    // Three names survive. The first line is skipped although well formed, lines with two or four
    // fields are dropped, as is the empty one, and "Float" counts as "float".
    const std::string path = dir.write("tweakables.csv",
                                       "skipped;float;9\n"
                                       "gravity;vector2;0 -9.8\n"
                                       "viscosity;Float;0.25\n"
                                       "a;b\n"
                                       "a;b;c;d\n"
                                       "\n"
                                       "viscosity;float;0.5\n"
                                       "count;int;7\n");
    const std::string printed = PondleTest::loggedDuring([&] { ValueTweaker::loadFromFile(path); });
    EXPECT_NE(printed.find("got elements! name[gravity]  datatype[vector2]  value[0 -9.8]\n"), std::string::npos);

    // Uses count() because operator[] would insert the missing name and upset the size check
    // below.
    EXPECT_EQ(ValueTweaker::mTweakables.count("skipped"), 0u) << "the header line is skipped";
    EXPECT_EQ(ValueTweaker::mTweakables.count("a"), 0u);
    ASSERT_EQ(ValueTweaker::mTweakables.size(), 3u);

    Vector2 gravity;
    float viscosity = 0.0f;
    ValueTweaker::mapTweakableValue("gravity", &gravity, &owner);
    ValueTweaker::mapTweakableValue("viscosity", &viscosity, &owner);
    EXPECT_EQ(gravity, Vector2(0.0f, -9.8f));
    EXPECT_FLOAT_EQ(viscosity, 0.5f) << "a later line of the same type wins";
    EXPECT_EQ(ValueTweaker::mTweakables["count"].asInt(), 7);

    // A file that cannot be found leaves the loaded values as they are.
    ValueTweaker::loadFromFile(dir.path() + "/missing.csv");
    EXPECT_EQ(ValueTweaker::mTweakables.size(), 3u);
}

TEST_F(ValueTweakerTest, BindingsFollowSetsUntilTheirOwnerRemovesThem)
{
    ValueTweaker::setTweakableValue("x", "1", ValueTweaker::VDT_Float);
    float first = 0.0f, second = 0.0f, other = 0.0f;
    ValueTweaker::mapTweakableValue("x", &first, &owner);
    ValueTweaker::mapTweakableValue("x", &other, &otherOwner);
    // An owner has one binding per name. From here `first` keeps the 1 it got when bound, while
    // `second` follows the set to 2.5.
    ValueTweaker::mapTweakableValue("x", &second, &owner); // replaces `first` for this owner
    ValueTweaker::setTweakableValue("x", "2.5", ValueTweaker::VDT_Float);
    EXPECT_FLOAT_EQ(first, 1.0f);
    EXPECT_FLOAT_EQ(second, 2.5f);
    EXPECT_FLOAT_EQ(other, 2.5f);

    ValueTweaker::removeMappingsForOwner(&owner);
    ValueTweaker::setTweakableValue("x", "4", ValueTweaker::VDT_Float);
    EXPECT_FLOAT_EQ(second, 2.5f);
    EXPECT_FLOAT_EQ(other, 4.0f);

    // Another type never changes an existing value.
    ValueTweaker::setTweakableValue("x", "99", ValueTweaker::VDT_Int);
    // The refused set must not change the text either, or `other` would now read 99.
    EXPECT_FLOAT_EQ(other, 4.0f);
    EXPECT_EQ(ValueTweaker::mTweakables["x"].type, ValueTweaker::VDT_Float);

    // Binding to an unknown name leaves the variable's own starting value in place.
    float unknown = 3.0f;
    ValueTweaker::mapTweakableValue("nobody", &unknown, &owner);
    EXPECT_FLOAT_EQ(unknown, 3.0f);
}

TEST_F(ValueTweakerTest, MismatchedBindingsAreRefusedWithAMessage)
{
    ValueTweaker::setTweakableValue("n", "3", ValueTweaker::VDT_Int);
    ValueTweaker::setTweakableValue("f", "3", ValueTweaker::VDT_Float);
    // -1 differs both from the stored 3 and from 0, so a stray write or a reset to zero would
    // show.
    float f = -1.0f;
    Vector2 v(-1.0f, -1.0f);
    const std::string printed = PondleTest::loggedDuring([&] {
        ValueTweaker::mapTweakableValue("n", &f, &owner);
        ValueTweaker::mapTweakableValue("f", &v, &owner);
    });
    // The number at the end is the type of the stored value, not of the variable: 1 for the int
    // "n", 2 for the float "f".
    EXPECT_EQ(printed, "[Kelvane] ERROR:Error!  trying to map a float to a tweakable (n) with mismatched type: 1\n"
                       "[Kelvane] ERROR:Error!  trying to map a Vector2 to a tweakable (f) with mismatched type: 2\n");
    EXPECT_FLOAT_EQ(f, -1.0f);
    EXPECT_EQ(v, Vector2(-1.0f, -1.0f));
    // A refused binding is not remembered, so later sets cannot write through it.
    EXPECT_TRUE(ValueTweaker::mTweakables["n"].mappings.empty());
}

TEST_F(ValueTweakerTest, ReadersAndTypeWords)
{
    ValueTweaker::TweakableValue rect;
    rect.type = ValueTweaker::VDT_Rect;
    rect.value = "10 20";
    // The text gives x and y; the absent width and height become 1.
    EXPECT_EQ(rect.asRect(), Rect(10, 20, 1, 1));
    EXPECT_EQ(rect.asFloat(), 0.0f);

    ValueTweaker::TweakableValue color;
    color.type = ValueTweaker::VDT_Color;
    color.value = "300 -5 0";
    // Channels are clamped to 0..255, so 300 gives 255 and -5 gives 0; the absent alpha becomes
    // 255.
    EXPECT_EQ(color.asColor(), Color(255, 0, 0, 255));
    color.type = ValueTweaker::VDT_String;
    // The type decides, not the text: the same characters under VDT_String yield each reader's
    // fallback.
    EXPECT_EQ(color.asColor(), Color::White);
    EXPECT_EQ(color.asVector2(), Vector2(0, 0));
    EXPECT_EQ(color.asRect(), Rect::UnitRect);

    EXPECT_EQ(ValueTweaker::_StringToValueType("VECTOR2"), ValueTweaker::VDT_Vector2);
    EXPECT_EQ(ValueTweaker::_StringToValueType("Color"), ValueTweaker::VDT_Color);
    EXPECT_EQ(ValueTweaker::_StringToValueType("rect"), ValueTweaker::VDT_Rect);
    EXPECT_EQ(ValueTweaker::_StringToValueType("int"), ValueTweaker::VDT_Int);
    // An unknown type word falls back to string.
    EXPECT_EQ(ValueTweaker::_StringToValueType("double"), ValueTweaker::VDT_String);
}
