/*
 * Stores a value of one of several types as text plus a type tag. Each setter replaces the tag and
 * the text together, and the getters parse the text again on each call. Apart from asString, a
 * getter checks the tag first: a string is open to all of them but asPointer, while a type it does
 * not accept yields that getter's default. Numbers therefore survive only as precisely as their
 * text form.
 */
#include <Kelvane/Core/Property.h>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <sstream>

namespace Kelvane
{
    namespace
    {
        // Reads up to `count` numbers separated by white space, the way "%f %f ..." would: stops at the first
        // text that is not a number and leaves the remaining outputs as they are. Returns how many were read.
        int readFloats(const std::string& text, float* out, int count)
        {
            const char* cursor = text.c_str();
            for (int i = 0; i < count; ++i)
            {
                char* end = nullptr;
                float value = std::strtof(cursor, &end);
                // Nothing was converted, either because the text has ended or because something
                // else than a number follows: "3 x" with a count of 2 sets out[0] to 3 and returns
                // 1.
                if (end == cursor)
                {
                    return i;
                }
                out[i] = value;
                cursor = end;
            }
            return count;
        }

        // The integer counterpart of readFloats ("%d %d ..."). Out-of-range numbers are clamped to the int range
        // rather than wrapped, so a corrupt value can never turn into an arbitrary one.
        int readInts(const std::string& text, int* out, int count)
        {
            const char* cursor = text.c_str();
            for (int i = 0; i < count; ++i)
            {
                char* end = nullptr;
                long value = std::strtol(cursor, &end, 10);
                if (end == cursor)
                {
                    return i;
                }
                // strtol already saturates at the limits of long. Where long is wider than int
                // this narrows further, so 3000000000 becomes 2147483647.
                if (value > INT_MAX)
                {
                    value = INT_MAX;
                }
                else if (value < INT_MIN)
                {
                    value = INT_MIN;
                }
                out[i] = static_cast<int>(value);
                cursor = end;
            }
            return count;
        }

        // Default stream settings give the text forms callers and stored files rely on: six significant digits,
        // no trailing zeros.
        void writeFloat(std::ostringstream& stream, float value)
        {
            // Larger or finer values lose digits here: 1234567 is stored as "1.23457e+06" and
            // reads back as 1234570.
            stream << static_cast<double>(value);
        }
    }

    Property::Property() : mType(PT_STRING)
    {
    }

    Property::Property(const std::string& value) : mType(PT_STRING), mValue(value)
    {
    }

    Property::Property(const char* value) : mType(PT_STRING)
    {
        setValue(value);
    }

    Property::Property(bool value) : mType(PT_BOOL)
    {
        setValue(value);
    }

    Property::Property(int value) : mType(PT_INT)
    {
        setValue(value);
    }

    Property::Property(float value) : mType(PT_FLOAT)
    {
        setValue(value);
    }

    Property::Property(const Vector2& value) : mType(PT_VECTOR2)
    {
        setValue(value);
    }

    Property::Property(const Rect& value) : mType(PT_RECT)
    {
        setValue(value);
    }

    Property::Property(const Color& value) : mType(PT_COLOR)
    {
        setValue(value);
    }

    Property::Property(const void* value) : mType(PT_POINTER)
    {
        setValue(value);
    }

    void Property::setValue(const std::string& value)
    {
        mType = PT_STRING;
        mValue = value;
    }

    void Property::setValue(const char* value)
    {
        mType = PT_STRING;
        // Null is stored as empty text, because building a std::string from a null pointer is
        // undefined.
        mValue = value ? value : "";
    }

    void Property::setValue(bool value)
    {
        mType = PT_BOOL;
        // The digits keep a bool readable through asInt as well, since that getter accepts
        // PT_BOOL.
        mValue = value ? "1" : "0";
    }

    void Property::setValue(int value)
    {
        mType = PT_INT;
        mValue = std::to_string(value);
    }

    void Property::setValue(float value)
    {
        std::ostringstream stream;
        writeFloat(stream, value);
        mType = PT_FLOAT;
        mValue = stream.str();
    }

    void Property::setValue(const Vector2& value)
    {
        std::ostringstream stream;
        writeFloat(stream, value.x);
        stream << ' ';
        writeFloat(stream, value.y);
        mType = PT_VECTOR2;
        mValue = stream.str();
    }

    void Property::setValue(const Rect& value)
    {
        std::ostringstream stream;
        writeFloat(stream, value.x);
        stream << ' ';
        writeFloat(stream, value.y);
        stream << ' ';
        writeFloat(stream, value.width);
        stream << ' ';
        writeFloat(stream, value.height);
        mType = PT_RECT;
        mValue = stream.str();
    }

    void Property::setValue(const Color& value)
    {
        std::ostringstream stream;
        // The casts make the stream print numbers; a channel of a char type would be written as a
        // raw character.
        stream << static_cast<int>(value.r) << ' ' << static_cast<int>(value.g) << ' ' << static_cast<int>(value.b)
               << ' ' << static_cast<int>(value.a);
        mType = PT_COLOR;
        mValue = stream.str();
    }

    void Property::setValue(const void* value)
    {
        std::ostringstream stream;
        stream << value;
        mType = PT_POINTER;
        mValue = stream.str();
    }

    std::string Property::asString() const
    {
        return mValue;
    }

    bool Property::asBool() const
    {
        if (mType != PT_STRING && mType != PT_BOOL && mType != PT_INT)
        {
            return false;
        }
        // Only these spellings count as true, so an int of 2 gives false, and so does the string
        // "TRUE".
        return mValue == "1" || mValue == "true" || mValue == "True";
    }

    int Property::asInt() const
    {
        int value = 0;
        if (mType == PT_STRING || mType == PT_BOOL || mType == PT_INT)
        {
            // Parsing stops at the first character that cannot belong to an integer, so the string
            // "3.7" gives 3. Text without a leading number leaves value at 0.
            readInts(mValue, &value, 1);
        }
        return value;
    }

    float Property::asFloat() const
    {
        float value = 0.0f;
        // PT_INT is not accepted, so a property set from the int 5 gives 0 here, while the string
        // "5" gives 5.
        if (mType == PT_STRING || mType == PT_FLOAT)
        {
            readFloats(mValue, &value, 1);
        }
        return value;
    }

    Vector2 Property::asVector2() const
    {
        // Components missing from the text keep these defaults: the string "7" gives (7, 0).
        float components[2] = {0.0f, 0.0f};
        if (mType == PT_STRING || mType == PT_VECTOR2)
        {
            readFloats(mValue, components, 2);
        }
        return Vector2(components[0], components[1]);
    }

    Rect Property::asRect() const
    {
        // The fallback has a width and height of 1, and partial text overrides only the leading
        // components: "5 6" gives 5, 6, 1, 1.
        float components[4] = {0.0f, 0.0f, 1.0f, 1.0f};
        if (mType == PT_STRING || mType == PT_RECT)
        {
            readFloats(mValue, components, 4);
        }
        return Rect(components[0], components[1], components[2], components[3]);
    }

    Color Property::asColor() const
    {
        if (mType != PT_STRING && mType != PT_COLOR)
        {
            return Color::White;
        }
        // Channels missing from the text stay at 255, so the string "10 20 30" may leave out the
        // alpha and still be opaque.
        int channels[4] = {255, 255, 255, 255};
        readInts(mValue, channels, 4);
        return Color(channels[0], channels[1], channels[2], channels[3]);
    }

    void* Property::asPointer() const
    {
        // Strings are refused as well, so text that merely looks like an address is not turned
        // into a pointer.
        if (mType != PT_POINTER)
        {
            return nullptr;
        }
        // Base 0 takes the base from the prefix, so text starting with 0x is read as hexadecimal.
        unsigned long long address = std::strtoull(mValue.c_str(), nullptr, 0);
        return reinterpret_cast<void*>(static_cast<std::uintptr_t>(address));
    }
}
