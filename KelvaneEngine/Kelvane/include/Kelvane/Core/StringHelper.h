#pragma once

#include <string>
#include <vector>

namespace Kelvane
{
    struct Vector2;
    class PropertyList;

    /// Static text helpers: number formatting, splitting, file extensions, paths and placeholder filling.
    /// Every operation returns a new string; nothing is reported as an error.
    class StringHelper
    {
    public:
        /// The number of decimals every caller passes to floatToStr.
        static constexpr int mDefaultFloatToStrPrecision = 8;
        /// The separator joinPath inserts and addPathComponent uses.
        static constexpr char mPathSeparator = '/';

        static std::string intToStr(int value);
        static std::string longToStr(long value);
        static std::string uIntToStr(unsigned int value);
        /// Fixed notation with `precision` decimals, as printf's "%.*f" (1.5 with 8 gives "1.50000000").
        static std::string floatToStr(float value, int precision);
        /// "x y", each with floatToStr(…, 8).
        static std::string vector2ToStr(const Vector2& v);

        /// Appends to `out` the pieces of `s` between occurrences of `c`, as line reading with `c` as the line
        /// end would: inner empty pieces stay, a final separator adds no empty piece. Returns `out`.
        static std::vector<std::string>& split(const std::string& s, char c, std::vector<std::string>& out);
        /// The same into a new vector.
        static std::vector<std::string> split(const std::string& s, char c);
        /// `s` without its last character when its first "\r" is that last character; otherwise `s`.
        static std::string cleanLineEnding(const std::string& s);

        /// From the last "." to the end, dot included; all of `s` when it has no ".".
        static std::string getExtension(const std::string& s);
        /// Up to (not including) the last "."; all of `s` when it has no ".".
        static std::string removeExtension(const std::string& s);
        /// removeExtension(s) + ext (ext brings its own dot).
        static std::string changeExtension(const std::string& s, const std::string& ext);
        static bool stringContains(const std::string& s, const std::string& part);

        /// Up to and including the last "/"; empty when there is none.
        static std::string getPath(const std::string& s);
        /// After the last "/"; all of `s` when there is none.
        static std::string removePath(const std::string& s);
        /// Drops the last component, keeping its leading "/" ("a/b/c" and "a/b/c/" give "a/b/").
        static std::string removeLastPathComponent(const std::string& s);
        /// a without one trailing "/", then "/", then b without one leading "/".
        static std::string appendPath(const std::string& a, const std::string& b);
        /// As appendPath, inserting mPathSeparator.
        static std::string joinPath(const std::string& a, const std::string& b);
        /// a and b with exactly one separator between; both must be non-empty (programming error otherwise).
        static std::string addPathComponent(const std::string& stringA, const std::string& stringB);
        /// True when a component of `path`, split at "/" or "\\", is "..": such a path may leave its root.
        static bool hasParentStep(const std::string& path);

        /// Every byte through the C library's lower-case mapping.
        static std::string toLower(const std::string& s);

        /// Fills "%c" placeholders with the value of the first key (ascending order) starting with c.
        /// "% " stays as written; a placeholder with no matching key leaves its character without the "%".
        static std::string formatString(const std::string& format, const PropertyList& values);
    };
}
