/*
 * Looks up level object settings by text key and converts them to typed values. Each read method
 * with a bool result tells whether the key was there and leaves `out` alone if not, so a caller
 * can store a default first. Lists come either from numbered keys or from one text of words.
 */
#include <Pondle/Interactive/ObjectProperties.h>

#include <cstdlib>
#include <sstream>

#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Vector2.h>

namespace Pondle
{
    ObjectProperties::ObjectProperties(const Kelvane::PropertyList& list) : mList(list)
    {
    }

    std::string ObjectProperties::numbered(const std::string& prefix, int index)
    {
        return prefix + Kelvane::StringHelper::intToStr(index);
    }

    bool ObjectProperties::has(const std::string& key) const
    {
        return mList.keyExists(key);
    }

    bool ObjectProperties::readText(const std::string& key, std::string& out) const
    {
        const Kelvane::Property* value = mList.getValueForKey(key);
        if (value)
            out = value->asString();
        return value != nullptr;
    }

    bool ObjectProperties::readFlag(const std::string& key, bool& out) const
    {
        const Kelvane::Property* value = mList.getValueForKey(key);
        if (value)
            out = value->asInt() != 0;
        return value != nullptr;
    }

    // Stricter than readFlag: a value of 2 is true there but false here, and a missing key also
    // gives false.
    bool ObjectProperties::flagIsOne(const std::string& key) const
    {
        const Kelvane::Property* value = mList.getValueForKey(key);
        return value && value->asInt() == 1;
    }

    bool ObjectProperties::readInt(const std::string& key, int& out) const
    {
        const Kelvane::Property* value = mList.getValueForKey(key);
        if (value)
            out = value->asInt();
        return value != nullptr;
    }

    bool ObjectProperties::readFloat(const std::string& key, float& out) const
    {
        const Kelvane::Property* value = mList.getValueForKey(key);
        if (value)
            out = value->asFloat();
        return value != nullptr;
    }

    bool ObjectProperties::readDegrees(const std::string& key, float& out) const
    {
        float degrees = 0.0f;
        if (!readFloat(key, degrees))
            return false;
        out = degrees * Kelvane::MathConstants::DEG_TO_RAD;
        return true;
    }

    bool ObjectProperties::readVector(const std::string& key, Kelvane::Vector2& out) const
    {
        const Kelvane::Property* value = mList.getValueForKey(key);
        if (value)
            out = value->asVector2();
        return value != nullptr;
    }

    // The caller sets the list's size beforehand. The plain key fills all entries, then numbered
    // keys replace single ones up to the first that is missing. For size 3 and factor 1, key = 2,
    // key0 = 5 and key2 = 7 give 5, 2, 2, because key1 is absent.
    void ObjectProperties::readFloatList(const std::string& key, float factor, std::vector<float>& list) const
    {
        float value = 0.0f;
        if (readFloat(key, value))
            list.assign(list.size(), value * factor);
        for (size_t i = 0; i < list.size() && readFloat(numbered(key, static_cast<int>(i)), value); ++i)
            list[i] = value * factor;
    }

    // Appends to `out` without clearing it, and returns true for a key that is present even if no
    // word is a number.
    bool ObjectProperties::readIntList(const std::string& key, std::vector<int>& out) const
    {
        std::string text;
        if (!readText(key, text))
            return false;
        std::istringstream words(text);
        std::string word;
        while (words >> word)
        {
            char* end = nullptr;
            // Base 0 also accepts hexadecimal and octal words. A word must be a number to its end:
            // "12 0x10 7a" adds 12 and 16 and skips the last.
            const long number = std::strtol(word.c_str(), &end, 0);
            if (end != word.c_str() && *end == '\0')
                out.push_back(static_cast<int>(number));
        }
        return true;
    }
}
