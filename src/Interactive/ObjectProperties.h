#pragma once

#include <string>
#include <vector>

namespace Kelvane
{
    class PropertyList;
    struct Vector2;
}

namespace Pondle
{
    /// Typed reads of a level object's properties. Every read tolerates a missing key: it leaves the target
    /// alone and answers false, so content that leaves a key out never stops the program.
    class ObjectProperties
    {
    public:
        /// Reads from `list` (not owned; must outlive this reader).
        explicit ObjectProperties(const Kelvane::PropertyList& list);

        /// `prefix` with the decimal `index` appended ("PathPos" 2 gives "PathPos2").
        static std::string numbered(const std::string& prefix, int index);

        bool has(const std::string& key) const;
        /// The text as it stands.
        bool readText(const std::string& key, std::string& out) const;
        /// An integer, true when nonzero.
        bool readFlag(const std::string& key, bool& out) const;
        /// True only when the key holds the integer 1.
        bool flagIsOne(const std::string& key) const;
        bool readInt(const std::string& key, int& out) const;
        bool readFloat(const std::string& key, float& out) const;
        /// A float in degrees, stored in radians.
        bool readDegrees(const std::string& key, float& out) const;
        bool readVector(const std::string& key, Kelvane::Vector2& out) const;
        /// `key` sets every entry, then `key`0, `key`1, ... set single entries up to the first missing one or the
        /// end of `list`; each value is multiplied by `factor`.
        void readFloatList(const std::string& key, float factor, std::vector<float>& list) const;
        /// Integers separated by blanks, each decimal, 0x hexadecimal or 0 octal; words that are not numbers are left out.
        bool readIntList(const std::string& key, std::vector<int>& out) const;

    private:
        const Kelvane::PropertyList& mList;
    };
}
