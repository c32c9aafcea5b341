/*
 * Keeps one shared table of named, typed values as text and copies them into variables that
 * callers have mapped to those names. loadFromFile fills the table, and both setting an existing
 * value and mapping a variable end in _fireMappings, which parses the text and writes the mapped
 * variables. A name must exist before it can be mapped, so the first load comes before the
 * mapping; later loads reach the variables already mapped. Variables and owners are raw pointers,
 * so an owner must remove its mappings before its variables go away.
 */
#include <Kelvane/Utilities/ValueTweaker.h>

#include <cstdio>
#include <fstream>
#include <vector>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    std::map<std::string, ValueTweaker::TweakableValue> ValueTweaker::mTweakables;

    int ValueTweaker::TweakableValue::asInt() const
    {
        int v = 0;
        // sscanf accepts a leading number, so "12abc" gives 12; text that starts with no number
        // gives 0, as does another type.
        if (type != VDT_Int || std::sscanf(value.c_str(), "%d", &v) != 1)
            return 0;
        return v;
    }

    float ValueTweaker::TweakableValue::asFloat() const
    {
        float v = 0.0f;
        if (type != VDT_Float || std::sscanf(value.c_str(), "%f", &v) != 1)
            return 0.0f;
        return v;
    }

    Vector2 ValueTweaker::TweakableValue::asVector2() const
    {
        Vector2 v;
        if (type == VDT_Vector2)
            std::sscanf(value.c_str(), "%f %f", &v.x, &v.y);
        return v;
    }

    Rect ValueTweaker::TweakableValue::asRect() const
    {
        // Text with fewer than four numbers fills the fields from the left, and the others keep
        // the unit rectangle's values.
        Rect r = Rect::UnitRect;
        if (type == VDT_Rect)
            std::sscanf(value.c_str(), "%f %f %f %f", &r.x, &r.y, &r.width, &r.height);
        return r;
    }

    Color ValueTweaker::TweakableValue::asColor() const
    {
        if (type != VDT_Color)
            return Color::White;
        // Missing components stay at 255, so "10 20 30" is an opaque colour. Nothing is clamped
        // here.
        int r = 255, g = 255, b = 255, a = 255;
        std::sscanf(value.c_str(), "%d %d %d %d", &r, &g, &b, &a);
        return Color(r, g, b, a);
    }

    void ValueTweaker::TweakableValue::_fireMappings()
    {
        for (auto& mapping : mappings)
        {
            void* variable = mapping.second;
            // The casts hold because map stores a variable only if its declared type equals this
            // one, and setTweakableValue never changes the type of an existing entry.
            switch (type)
            {
            case VDT_String: *static_cast<std::string*>(variable) = value; break;
            case VDT_Int: *static_cast<int*>(variable) = asInt(); break;
            case VDT_Float: *static_cast<float*>(variable) = asFloat(); break;
            case VDT_Vector2: *static_cast<Vector2*>(variable) = asVector2(); break;
            case VDT_Rect: *static_cast<Rect*>(variable) = asRect(); break;
            case VDT_Color: *static_cast<Color*>(variable) = asColor(); break;
            default: break;
            }
        }
    }

    void ValueTweaker::TweakableValue::removeMappingForOwner(void* owner)
    {
        mappings.erase(owner);
    }

    void ValueTweaker::loadFromFile(std::string path)
    {
        std::ifstream file(path, std::ios::binary);
        if (!file)
            return;
        std::string line;
        std::getline(file, line); // the header
        while (std::getline(file, line))
        {
            const std::vector<std::string> pieces = StringHelper::split(line, ';');
            // A line is name, type and value, such as "speed;float;2.5"; one that splits into any
            // other number of pieces is skipped.
            if (pieces.size() != 3)
                continue;
            Logger::printf("Kelvane", Logger::DEBUG, "got elements! name[%s]  datatype[%s]  value[%s]\n", pieces[0].c_str(), pieces[1].c_str(),
                        pieces[2].c_str());
            setTweakableValue(pieces[0], pieces[2], _StringToValueType(pieces[1]));
        }
    }

    void ValueTweaker::setTweakableValue(std::string name, std::string value, ValueDataType type)
    {
        const auto found = mTweakables.find(name);
        if (found == mTweakables.end())
        {
            // A new entry has no mappings yet, so there is nothing to fire.
            TweakableValue& created = mTweakables[name];
            created.type = type;
            created.value = value;
            return;
        }
        // The first type given to a name is final. Accepting another would make _fireMappings
        // write through pointers of the wrong type.
        if (found->second.type != type)
            return;
        found->second.value = value;
        found->second._fireMappings();
    }

    void ValueTweaker::map(const std::string& name, void* variable, void* owner, ValueDataType type,
                           const char* typeName)
    {
        // Looked up with find, because operator[] would create an entry for an unknown name.
        const auto found = mTweakables.find(name);
        if (found == mTweakables.end())
            return;
        TweakableValue& tweakable = found->second;
        if (tweakable.type != type)
        {
            Logger::printf("Kelvane", Logger::ERROR, "Error!  trying to map a %s to a tweakable (%s) with mismatched type: %d\n", typeName,
                        name.c_str(), tweakable.type);
            return;
        }
        // Keyed by owner, so an owner has one variable per name and mapping a second replaces the
        // first. Firing then gives the new variable its value at once and rewrites those of other
        // owners with the same value.
        tweakable.mappings[owner] = variable;
        tweakable._fireMappings();
    }

    void ValueTweaker::mapTweakableValue(std::string name, float* variable, void* owner)
    {
        map(name, variable, owner, VDT_Float, "float");
    }

    void ValueTweaker::mapTweakableValue(std::string name, Vector2* variable, void* owner)
    {
        map(name, variable, owner, VDT_Vector2, "Vector2");
    }

    void ValueTweaker::removeMappingsForOwner(void* owner)
    {
        for (auto& tweakable : mTweakables)
            tweakable.second.removeMappingForOwner(owner);
    }

    ValueTweaker::ValueDataType ValueTweaker::_StringToValueType(std::string word)
    {
        const std::string lower = StringHelper::toLower(word);
        if (lower == "int")
            return VDT_Int;
        if (lower == "float")
            return VDT_Float;
        if (lower == "vector2")
            return VDT_Vector2;
        if (lower == "rect")
            return VDT_Rect;
        if (lower == "color")
            return VDT_Color;
        // An unknown word is no error: the value is kept as a string.
        return VDT_String;
    }
}
