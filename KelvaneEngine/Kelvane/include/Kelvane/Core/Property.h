#pragma once

#include <string>

namespace Kelvane
{
    struct Vector2;
    struct Rect;
    struct Color;

    /// One value of a small set of types, always stored as text plus a tag naming the type that wrote it.
    /// Any value can be read back as any type; each reader decides by the tag which texts it accepts.
    class Property
    {
    public:
        enum ValueType
        {
            PT_STRING = 0,
            PT_BOOL = 1,
            PT_INT = 2,
            PT_FLOAT = 3,
            PT_VECTOR2 = 4,
            PT_RECT = 5,
            PT_COLOR = 6,
            PT_POINTER = 8
        };

        /// An empty string value.
        Property();
        Property(const std::string& value);
        Property(const char* value);
        Property(bool value);
        Property(int value);
        Property(float value);
        Property(const Vector2& value);
        Property(const Rect& value);
        Property(const Color& value);
        /// Stores the address only; the property never owns or dereferences it.
        Property(const void* value);

        /// Each setter replaces tag and text with the value's text form.
        void setValue(const std::string& value);
        /// A C string is a string value (without this, a literal would pick the bool overload).
        void setValue(const char* value);
        /// "1" or "0".
        void setValue(bool value);
        /// Decimal.
        void setValue(int value);
        /// Six significant digits, as a default-formatted stream prints it.
        void setValue(float value);
        /// "x y".
        void setValue(const Vector2& value);
        /// "x y width height".
        void setValue(const Rect& value);
        /// "r g b a" as integers 0..255.
        void setValue(const Color& value);
        /// "0x..." in lower-case hexadecimal; null gives "0".
        void setValue(const void* value);

        /// The tag of the type that wrote the value.
        ValueType getType() const { return mType; }

        /// A copy of the text, whatever the tag.
        std::string asString() const;
        /// String, bool and int tags: true only for exactly "1", "true" or "True"; otherwise false.
        bool asBool() const;
        /// String, bool and int tags: the leading decimal integer (clamped to int), else 0.
        int asInt() const;
        /// String and float tags: the leading number, else 0.
        float asFloat() const;
        /// String and Vector2 tags: two numbers; missing components stay 0.
        Vector2 asVector2() const;
        /// String and Rect tags: four numbers; missing ones keep (0, 0, 1, 1).
        Rect asRect() const;
        /// String and Color tags: four integers clamped to 0..255; missing channels stay 255; else white.
        Color asColor() const;
        /// Pointer tag only: the stored address, else null.
        void* asPointer() const;

    private:
        ValueType mType;
        std::string mValue;
    };
}
