/*
 * Describes a value kept as text together with a type tag, and how the typed readers treat that
 * pair. Writing sets both; reading first looks at the tag and gives a fallback if the tag does not
 * suit the reader, even when the text could be parsed. String-tagged text is parsed leniently,
 * from the front as far as it makes sense, except for booleans, which need an exact match. Most
 * tests are tables of a property and its expected reading, so a new case is usually one more row.
 */
#include <Kelvane/Core/Property.h>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>

#include <gtest/gtest.h>

#include "ValuePrinters.h"

#include <climits>
#include <cmath>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

using Kelvane::Color;
using Kelvane::Property;
using Kelvane::Rect;
using Kelvane::Vector2;

namespace
{
    // One row of the table: a property with the tag and the exact text it must produce.
    struct TextFormCase
    {
        Property property;
        Property::ValueType type;
        std::string text;
    };

    TEST(PropertyTest, EveryTypeWritesItsTextFormAndTag)
    {
        int object = 0;
        std::ostringstream address;
        // The address differs from run to run, so the expected text is produced here by a stream
        // instead of being written out.
        address << static_cast<const void*>(&object);

        // Floats carry six significant digits without trailing zeros: 2.7182818 becomes "2.71828"
        // and 1234567 becomes "1.23457e+06", so digits beyond the sixth are lost. The literal row
        // guards the overload choice, since a character pointer would otherwise convert to bool
        // before std::string. A null pointer is written as "0", not in the 0x form.
        const std::vector<TextFormCase> cases = {
            {Property(), Property::PT_STRING, ""},
            {Property(std::string("hello world")), Property::PT_STRING, "hello world"},
            {Property("literal"), Property::PT_STRING, "literal"},
            {Property(true), Property::PT_BOOL, "1"},
            {Property(false), Property::PT_BOOL, "0"},
            {Property(0), Property::PT_INT, "0"},
            {Property(-42), Property::PT_INT, "-42"},
            {Property(INT_MIN), Property::PT_INT, "-2147483648"},
            {Property(0.5f), Property::PT_FLOAT, "0.5"},
            {Property(2.0f), Property::PT_FLOAT, "2"},
            {Property(0.1f), Property::PT_FLOAT, "0.1"},
            {Property(2.7182818f), Property::PT_FLOAT, "2.71828"},
            {Property(1234567.0f), Property::PT_FLOAT, "1.23457e+06"},
            {Property(0.00001f), Property::PT_FLOAT, "1e-05"},
            {Property(-3.25f), Property::PT_FLOAT, "-3.25"},
            {Property(Vector2(3.0f, 4.5f)), Property::PT_VECTOR2, "3 4.5"},
            {Property(Rect(0.0f, 0.0f, 1.0f, 1.0f)), Property::PT_RECT, "0 0 1 1"},
            {Property(Rect(-1.5f, 2.0f, 1e7f, 0.25f)), Property::PT_RECT, "-1.5 2 1e+07 0.25"},
            {Property(Color(255, 128, 0, 255)), Property::PT_COLOR, "255 128 0 255"},
            {Property(Color(1, 2, 3, 4)), Property::PT_COLOR, "1 2 3 4"},
            {Property(static_cast<const void*>(nullptr)), Property::PT_POINTER, "0"},
            {Property(static_cast<const void*>(&object)), Property::PT_POINTER, address.str()},
        };
        for (const TextFormCase& c : cases)
        {
            EXPECT_EQ(c.text, c.property.asString()) << "expected text " << c.text;
            EXPECT_EQ(c.type, c.property.getType()) << "for text " << c.text;
        }
        // Searching backwards from position 0 can only match at the very start, so a result of 0
        // means the text begins with 0x.
        EXPECT_EQ(0u, address.str().rfind("0x", 0)) << "pointers print as 0x and hexadecimal digits";
    }

    TEST(PropertyTest, SetValueReplacesTagAndText)
    {
        // Starts with an int tag, so a tag left over from construction would show in the next
        // check.
        Property property(7);
        property.setValue("3.5");
        EXPECT_EQ(Property::PT_STRING, property.getType());
        EXPECT_FLOAT_EQ(3.5f, property.asFloat());
        property.setValue(1.5f);
        // The text now starts with a 1, yet the float tag alone decides the result.
        EXPECT_EQ(0, property.asInt()) << "a float-typed value is not read as an int";
        property.setValue(Color::White);
        EXPECT_EQ("255 255 255 255", property.asString());
    }

    struct BoolCase
    {
        Property property;
        bool expected;
    };

    TEST(PropertyTest, AsBoolAcceptsOnlyExactTruthTextsOfStringBoolAndIntTags)
    {
        // Only "1", "true" and "True" count, with no trimming and no other spelling. The int 1
        // passes because its text is "1"; 7 fails although it is not zero, and the float 1 fails
        // on its tag even though its text is the same "1".
        const std::vector<BoolCase> cases = {
            {Property("1"), true},      {Property("true"), true},  {Property("True"), true},
            {Property("TRUE"), false},  {Property("yes"), false},  {Property(" 1"), false},
            {Property("1 "), false},    {Property(""), false},     {Property(true), true},
            {Property(false), false},   {Property(1), true},       {Property(7), false},
            {Property(1.0f), false},    {Property(Vector2(1.0f, 0.0f)), false},
        };
        for (const BoolCase& c : cases)
        {
            EXPECT_EQ(c.expected, c.property.asBool()) << "text '" << c.property.asString() << "' tag "
                                                       << c.property.getType();
        }
    }

    struct IntCase
    {
        Property property;
        int expected;
    };

    TEST(PropertyTest, AsIntReadsALeadingIntegerOrFallsBackToZero)
    {
        // Leading blanks and a sign are accepted and reading stops at the first character that
        // does not fit, so "3.9" gives 3. In "- 5" the blank after the sign leaves no number,
        // which gives 0. Values beyond the int range stop at its limits. Bool and int tags are
        // read as well, but a float tag gives 0.
        const std::vector<IntCase> cases = {
            {Property("42"), 42},
            {Property("  -17 apples"), -17},
            {Property("+8"), 8},
            {Property("3.9"), 3},
            {Property("abc"), 0},
            {Property(""), 0},
            {Property("- 5"), 0},
            {Property("99999999999999999999"), INT_MAX},
            {Property("-99999999999999999999"), INT_MIN},
            {Property(5), 5},
            {Property(true), 1},
            {Property(2.5f), 0},
            {Property(Color(9, 9, 9, 9)), 0},
        };
        for (const IntCase& c : cases)
        {
            EXPECT_EQ(c.expected, c.property.asInt()) << "text '" << c.property.asString() << "'";
        }
    }

    struct FloatCase
    {
        Property property;
        float expected;
    };

    TEST(PropertyTest, AsFloatReadsALeadingNumberOfStringAndFloatTagsOnly)
    {
        // The 2.7182818 row expects 2.71828 because the value has passed through its six-digit
        // text. Unlike asInt(), this reader refuses int and bool tags, so Property(5) gives 0
        // while Property("5") gives 5.
        const std::vector<FloatCase> cases = {
            {Property("5"), 5.0f},
            {Property(" -0.25xyz"), -0.25f},
            {Property("1e3"), 1000.0f},
            {Property("abc"), 0.0f},
            {Property(""), 0.0f},
            {Property(2.7182818f), 2.71828f},
            {Property(5), 0.0f},
            {Property(true), 0.0f},
        };
        for (const FloatCase& c : cases)
        {
            EXPECT_FLOAT_EQ(c.expected, c.property.asFloat()) << "text '" << c.property.asString() << "'";
        }
        // 1e999 is beyond the range of float, and the result is infinity.
        EXPECT_TRUE(std::isinf(Property("1e999").asFloat())) << "an overflowing text saturates, it does not crash";
    }

    TEST(PropertyTest, AsVector2AndAsRectFillWhatTheyFindAndKeepTheirDefaults)
    {
        EXPECT_EQ(Vector2(3.0f, 4.5f), Property(Vector2(3.0f, 4.5f)).asVector2());
        EXPECT_EQ(Vector2(1.0f, 2.0f), Property("1 2").asVector2());
        EXPECT_EQ(Vector2(7.0f, 0.0f), Property("7").asVector2());
        // Only blanks separate the numbers: reading stops at the comma and y keeps its default of
        // 0.
        EXPECT_EQ(Vector2(7.0f, 0.0f), Property("7,8").asVector2());
        EXPECT_EQ(Vector2(0.0f, 0.0f), Property("garbage").asVector2());
        EXPECT_EQ(Vector2(0.0f, 0.0f), Property(Rect(1.0f, 2.0f, 3.0f, 4.0f)).asVector2());

        EXPECT_EQ(Rect(0.5f, 1.0f, 20.0f, 30.0f), Property(Rect(0.5f, 1.0f, 20.0f, 30.0f)).asRect());
        // The default rectangle is 0 0 1 1, so the two missing sizes stay at 1 and not at 0.
        EXPECT_EQ(Rect(10.0f, 20.0f, 1.0f, 1.0f), Property("10 20").asRect());
        // A bad token ends the reading but does not undo the three numbers already taken.
        EXPECT_EQ(Rect(10.0f, 20.0f, 5.0f, 1.0f), Property("10 20 5 x").asRect());
        EXPECT_EQ(Rect(0.0f, 0.0f, 1.0f, 1.0f), Property("").asRect());
        EXPECT_EQ(Rect(0.0f, 0.0f, 1.0f, 1.0f), Property(Vector2(1.0f, 2.0f)).asRect())
            << "the vector tag is not read as a rectangle";
    }

    struct ColorCase
    {
        Property property;
        Color expected;
    };

    TEST(PropertyTest, AsColorClampsChannelsAndFallsBackToWhite)
    {
        // Channels not found stay at 255, the white default: "10 20" becomes 10 20 255 255. This
        // differs from Color::parseColorFromString, where a missing blue becomes 0. Numbers that
        // are found are clamped, so 300 gives 255 and -5 gives 0. A tag other than colour or
        // string, such as the int 4, gives plain white.
        const std::vector<ColorCase> cases = {
            {Property(Color(1, 2, 3, 4)), Color(1, 2, 3, 4)},
            {Property("300 -5 0"), Color(255, 0, 0, 255)},
            {Property("10 20"), Color(10, 20, 255, 255)},
            {Property("abc"), Color::White},
            {Property(""), Color::White},
            {Property("99999999999 0 0 0"), Color(255, 0, 0, 0)},
            {Property(4), Color::White},
            {Property(Vector2(1.0f, 2.0f)), Color::White},
        };
        for (const ColorCase& c : cases)
        {
            EXPECT_EQ(c.expected, c.property.asColor()) << "text '" << c.property.asString() << "'";
        }
    }

    TEST(PropertyTest, AsPointerReturnsTheStoredAddressForThePointerTagOnly)
    {
        int object = 0;
        // The address goes in as a pointer to const and comes back as a plain void*, so the caller
        // must remember whether the object may be written to.
        EXPECT_EQ(static_cast<void*>(&object), Property(static_cast<const void*>(&object)).asPointer());
        EXPECT_EQ(nullptr, Property(static_cast<const void*>(nullptr)).asPointer());

        Property copy = Property(static_cast<const void*>(&object));
        // What is copied is the address, not the object, so the pointee has to outlive the copies
        // that are still used.
        EXPECT_EQ(static_cast<void*>(&object), copy.asPointer()) << "copies keep the address";

        std::ostringstream text;
        // Builds the same text a pointer property would hold. Only the tag differs, so text loaded
        // as a string can never turn into an address.
        text << static_cast<const void*>(&object);
        EXPECT_EQ(nullptr, Property(text.str()).asPointer()) << "a string tag is not read as a pointer";
        EXPECT_EQ(nullptr, Property(12345).asPointer());
    }
}
