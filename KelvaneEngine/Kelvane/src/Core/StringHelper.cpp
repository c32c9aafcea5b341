/*
 * Turns numbers into text, cuts up and joins strings and paths, and fills placeholders from a
 * PropertyList. Numbers go through one printf-style helper that measures the result before writing
 * it. The path functions work on the text alone and do not consult a file system. formatString is
 * built on split and tells literal text from placeholders by the position of each piece.
 */
#include <Kelvane/Core/StringHelper.h>

#include <cctype>
#include <cstdio>

#include <Kelvane/Core/Vector2.h>
#include <Kelvane/Core/Assert.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    namespace
    {
        // The first snprintf call only measures. The second needs one extra byte for the
        // terminating null, which the final resize cuts off again. A formatting error gives an
        // empty string.
        template <typename... Args>
        std::string format(const char* fmt, Args... args)
        {
            const int length = std::snprintf(nullptr, 0, fmt, args...);
            if (length <= 0)
                return std::string();
            std::string out(static_cast<std::size_t>(length) + 1, '\0');
            std::snprintf(&out[0], out.size(), fmt, args...);
            out.resize(static_cast<std::size_t>(length));
            return out;
        }

        bool endsWith(const std::string& s, char c) { return !s.empty() && s.back() == c; }
        bool startsWith(const std::string& s, char c) { return !s.empty() && s.front() == c; }
    }

    std::string StringHelper::intToStr(int value) { return format("%i", value); }

    std::string StringHelper::longToStr(long value) { return format("%li", value); }

    std::string StringHelper::uIntToStr(unsigned int value) { return format("%u", value); }

    std::string StringHelper::floatToStr(float value, int precision)
    {
        // precision is the number of digits after the point, so 1.5 with a precision of 3 gives
        // "1.500".
        return format("%.*f", precision, static_cast<double>(value));
    }

    std::string StringHelper::vector2ToStr(const Vector2& v)
    {
        return floatToStr(v.x, mDefaultFloatToStrPrecision) + " " + floatToStr(v.y, mDefaultFloatToStrPrecision);
    }

    // Appends to out without clearing it. Empty pieces between separators are kept, but a
    // separator at the very end adds none: "a,,b," gives "a", "" and "b", and an empty string adds
    // nothing.
    std::vector<std::string>& StringHelper::split(const std::string& s, char c, std::vector<std::string>& out)
    {
        std::size_t start = 0;
        while (start < s.size())
        {
            const std::size_t end = s.find(c, start);
            if (end == std::string::npos)
            {
                out.push_back(s.substr(start));
                break;
            }
            out.push_back(s.substr(start, end - start));
            start = end + 1;
        }
        return out;
    }

    std::vector<std::string> StringHelper::split(const std::string& s, char c)
    {
        std::vector<std::string> out;
        split(s, c, out);
        return out;
    }

    std::string StringHelper::cleanLineEnding(const std::string& s)
    {
        const std::size_t cr = s.find('\r');
        // The '\r' goes only if the first one found is also the last character, as happens when
        // text with "\r\n" endings is split at '\n'.
        if (cr != std::string::npos && cr == s.size() - 1)
            return s.substr(0, cr);
        return s;
    }

    std::string StringHelper::getExtension(const std::string& s)
    {
        const std::size_t dot = s.rfind('.');
        // The dot belongs to the result, so "a.png" gives ".png". Text without a dot comes back
        // whole.
        return dot == std::string::npos ? s : s.substr(dot);
    }

    std::string StringHelper::removeExtension(const std::string& s)
    {
        const std::size_t dot = s.rfind('.');
        return dot == std::string::npos ? s : s.substr(0, dot);
    }

    std::string StringHelper::changeExtension(const std::string& s, const std::string& ext)
    {
        // ext has to bring its own dot: "a.png" with ".jpg" gives "a.jpg".
        return removeExtension(s) + ext;
    }

    bool StringHelper::stringContains(const std::string& s, const std::string& part)
    {
        return s.find(part) != std::string::npos;
    }

    std::string StringHelper::getPath(const std::string& s)
    {
        const std::size_t slash = s.rfind('/');
        // The slash stays with the path, so getPath(s) + removePath(s) gives s again, even when s
        // has no slash and the path is empty.
        return slash == std::string::npos ? std::string() : s.substr(0, slash + 1);
    }

    std::string StringHelper::removePath(const std::string& s)
    {
        const std::size_t slash = s.rfind('/');
        return slash == std::string::npos ? s : s.substr(slash + 1);
    }

    std::string StringHelper::removeLastPathComponent(const std::string& s)
    {
        std::string path = s;
        // A trailing "/" belongs to the component being removed ("a/b/" gives "a/").
        while (true)
        {
            // Each pass strips one trailing slash, so "a/b//" takes two passes before "a/b" is cut
            // to "a/". Finding a slash also proves that path is not empty, which size() - 1 below
            // relies on.
            const std::size_t slash = path.rfind('/');
            if (slash == std::string::npos)
                return path;
            if (slash != path.size() - 1)
                return path.substr(0, slash + 1);
            path.pop_back();
        }
    }

    bool StringHelper::hasParentStep(const std::string& path)
    {
        std::size_t start = 0;
        // start may equal size(), for an empty path or one ending in a separator, and compare
        // still accepts that position. After the last component start is size() + 1, which ends
        // the loop.
        while (start <= path.size())
        {
            std::size_t end = path.find_first_of("/\\", start);
            if (end == std::string::npos)
                end = path.size();
            // Whole components are compared, so "a/../b" matches but "a..b" and "..." do not.
            if (path.compare(start, end - start, "..") == 0)
                return true;
            start = end + 1;
        }
        return false;
    }

    std::string StringHelper::appendPath(const std::string& a, const std::string& b)
    {
        // At most one slash is taken off each side before one is put between them: "a/" and "/b"
        // give "a/b", while an empty a with "b" gives "/b".
        const std::string head = endsWith(a, '/') ? a.substr(0, a.size() - 1) : a;
        const std::string tail = startsWith(b, '/') ? b.substr(1) : b;
        return head + '/' + tail;
    }

    std::string StringHelper::joinPath(const std::string& a, const std::string& b)
    {
        const std::string head = endsWith(a, '/') ? a.substr(0, a.size() - 1) : a;
        const std::string tail = startsWith(b, '/') ? b.substr(1) : b;
        // Strips '/' as appendPath does, but joins with mPathSeparator.
        return head + mPathSeparator + tail;
    }

    std::string StringHelper::addPathComponent(const std::string& stringA, const std::string& stringB)
    {
        KELVANE_ASSERT(stringA.size());
        KELVANE_ASSERT(stringB.size());
        const bool aEnds = endsWith(stringA, mPathSeparator);
        const bool bStarts = startsWith(stringB, mPathSeparator);
        // Both sides bring a separator, so one is dropped; the cases below handle one and none.
        if (aEnds && bStarts)
            return stringA + stringB.substr(1);
        if (aEnds || bStarts)
            return stringA + stringB;
        return stringA + mPathSeparator + stringB;
    }

    std::string StringHelper::toLower(const std::string& s)
    {
        std::string out(s);
        for (char& ch : out)
            ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return out;
    }

    std::string StringHelper::formatString(const std::string& format, const PropertyList& values)
    {
        const std::vector<std::string> pieces = split(format, '%');
        std::string out;
        if (pieces.empty())
            return out;
        // The first piece is the text before any '%'. Each later piece starts with the character
        // that followed a '%': "Hi %n!" splits into "Hi " and "n!", and a key "name" holding "Bob"
        // makes it "Hi Bob!".
        out = pieces[0];
        const bool noValues = values.begin() == values.end();
        for (std::size_t i = 1; i < pieces.size(); ++i)
        {
            const std::string& piece = pieces[i];
            // Two '%' in a row produce an empty piece, which must be skipped before piece[0] is
            // read.
            if (piece.empty())
                continue;
            if (noValues)
            {
                out += piece;
                continue;
            }
            if (piece[0] == ' ')
            {
                // A '%' before a blank is literal, but split has removed it, so it is put back:
                // "50 % off" stays unchanged.
                out += '%';
                out += piece;
                continue;
            }
            // The first key in ascending order that starts with the placeholder character wins.
            bool filled = false;
            for (const auto& entry : values)
            {
                if (!entry.first.empty() && entry.first[0] == piece[0])
                {
                    out += entry.second.asString() + piece.substr(1);
                    filled = true;
                    break;
                }
            }
            if (!filled)
                out += piece;
        }
        return out;
    }
}
