#pragma once

#include <map>
#include <string>

#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// A registry of named tuning values, read from "tweakables.csv" at start-up. Code binds its own variables
    /// to a name; every bound variable is written at once and again whenever the value is set anew. Owners
    /// remove their bindings before they go away, since the registry writes through the stored pointers.
    /// Static; main thread only.
    class ValueTweaker
    {
    public:
        /// A value's type, fixed when the value is first created.
        enum ValueDataType : int
        {
            VDT_String = 0,
            VDT_Int = 1,
            VDT_Float = 2,
            VDT_Vector2 = 3,
            VDT_Rect = 4,
            VDT_Color = 5
        };

        /// One named value, stored as text in the same forms as Property.
        struct TweakableValue
        {
            int type = VDT_String;
            std::string value;
            std::map<void*, void*> mappings; ///< owner -> bound variable (of the value's type)

            /// "%d" of an int value; 0 for any other type.
            int asInt() const;
            /// "%f" of a float value; 0 for any other type.
            float asFloat() const;
            /// "%f %f" of a vector2 value; (0, 0) for any other type.
            Vector2 asVector2() const;
            /// "%f %f %f %f" of a rect value, missing parts from (0, 0, 1, 1); (0, 0, 1, 1) for any other type.
            Rect asRect() const;
            /// "%d %d %d %d" of a color value, clamped, missing channels 255; white for any other type.
            Color asColor() const;
            /// Writes the value into every bound variable.
            void _fireMappings();
            /// Drops one owner's binding.
            void removeMappingForOwner(void* owner);
        };

        /// Reads name;datatype;value lines (after a header line) from a file-system path; a missing file is
        /// ignored.
        static void loadFromFile(std::string path);
        /// Creates the value, or replaces the text of an existing value of the same type and writes it to
        /// every bound variable; an existing value of another type is left alone.
        static void setTweakableValue(std::string name, std::string value, ValueDataType type);
        /// Binds a float variable (one per owner) to a float value and writes the value into all its variables.
        static void mapTweakableValue(std::string name, float* variable, void* owner);
        /// Binds a Vector2 variable to a vector2 value, as above.
        static void mapTweakableValue(std::string name, Vector2* variable, void* owner);
        /// Removes the owner's binding from every value.
        static void removeMappingsForOwner(void* owner);
        /// The type named by a word (any case): "int", "float", "vector2", "rect", "color"; string otherwise.
        static ValueDataType _StringToValueType(std::string word);

        static std::map<std::string, TweakableValue> mTweakables;

    private:
        static void map(const std::string& name, void* variable, void* owner, ValueDataType type,
                        const char* typeName);
    };
}
