/*
 * Generates SELECT statements that are short as text but grow steeply when SQLite prepares or runs
 * them. Three builders cover the kinds of growth: copied table expressions, copied aliases and
 * multiplied text. hostileStatements() calls them with fixed sizes, or through longestWithin()
 * with the largest size that fits the caller's length limit, and pairs each result with the
 * refusal text expected for it.
 */
#include "HostileStatements.h"

namespace PondleTest
{
    namespace
    {
        // Table expression and alias names: one letter each, as an attacker keeps them short.
        const char kNames[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

        std::string name(int i)
        {
            return std::string(1, i < 52 ? kNames[i] : 'z') + (i < 52 ? "" : std::to_string(i));
        }

        // The separator goes between items and not after the last: ("v", 3, "+") gives "v+v+v",
        // and a count of 0 gives an empty string.
        std::string repeated(const std::string& item, int count, const char* separator)
        {
            std::string text;
            for (int i = 0; i < count; ++i)
                text += (i ? separator : "") + item;
            return text;
        }
    }

    std::string tableExpressionChain(int links, int fan)
    {
        std::string statement = "WITH a(x) AS(SELECT 1)";
        // Starts at 1 because link 0 is the "a" above and each link reads the one before it. With
        // links 2 and fan 2 this adds "b AS(SELECT 1 FROM a,a)" and "c AS(SELECT 1 FROM b,b)", so
        // c stands for 2^2 = 4 reads of a; 28 links would make 2^28.
        for (int i = 1; i <= links; ++i)
            statement += "," + name(i) + " AS(SELECT 1 FROM " + repeated(name(i - 1), fan, ",") + ")";
        return statement + " SELECT COUNT(*) FROM " + name(links);
    }

    std::string aliasedSubselects(int levels, int copies, bool inList)
    {
        // Grows from the inside out. One level with two copies gives "(SELECT(1)v WHERE v+v)", and
        // the next level wraps that whole text as its own v. The IN form names v once more than
        // `copies`, on the left of IN.
        std::string inner = "1";
        for (int i = 0; i < levels; ++i)
        {
            const std::string uses = inList ? "v IN(" + repeated("v", copies, ",") + ")" : repeated("v", copies, "+");
            inner = "(SELECT(" + inner + ")v WHERE " + uses + ")";
        }
        return "SELECT " + inner;
    }

    std::string multipliedText(int links, int copies, const std::string& seed)
    {
        // The seed is placed between single quotes as it is, so it must not contain one. Nine
        // links of eight copies from "ab" make 2 * 8^9 = 268,435,456 bytes; five links from "abc"
        // make 3 * 8^5 = 98,304.
        std::string statement = "WITH a(x) AS MATERIALIZED(SELECT '" + seed + "')";
        for (int i = 1; i <= links; ++i)
            statement += "," + name(i) + "(x) AS MATERIALIZED(SELECT " + repeated("x", copies, "||") + " FROM " +
                         name(i - 1) + ")";
        return statement + " SELECT LENGTH(x) FROM " + name(links);
    }

    std::vector<HostileStatement> hostileStatements(size_t longestStatement)
    {
        // Bounds just the entries built by longestWithin(); the others have a fixed size whatever
        // the limit. The search stops at n = 64 and falls back to n = 1 even if that text is
        // longer than the limit.
        const size_t within = longestStatement;
        return {
            // As they were found.
            {"a chain of 28 table expressions read twice each", tableExpressionChain(28, 2), "longer than"},
            {"sub-selects 7 deep named 8 times each", aliasedSubselects(7, 8, false), "Expression tree is too large"},
            {"a text multiplied eightfold by 9 table expressions", multipliedText(9, 8, "ab"), "longer than"},
            // Near them, as long as the runner takes.
            {"a chain of table expressions read twice each",
             longestWithin(within, [](int n) { return tableExpressionChain(n, 2); }), "bytes of memory"},
            {"a chain of table expressions read six times each",
             longestWithin(within, [](int n) { return tableExpressionChain(n, 6); }), "bytes of memory"},
            {"sub-selects 3 deep named in a long IN list",
             longestWithin(within, [](int n) { return aliasedSubselects(3, n, true); }), "bytes of memory"},
            {"sub-selects 2 deep named in a long IN list",
             longestWithin(within, [](int n) { return aliasedSubselects(2, n, true); }), "selects"},
            {"sub-selects 12 deep named twice each", aliasedSubselects(12, 2, false), "Expression tree is too large"},
            {"a text doubled by as many table expressions as the length allows",
             longestWithin(within, [](int n) { return multipliedText(n, 2, "ab"); }), "selects"},
            {"a text multiplied eightfold by 5 table expressions", multipliedText(5, 8, "abc"), "text longer than"},
            {"a compound of five selects", "SELECT COUNT(*) FROM (" + repeated("SELECT 1", 5, " UNION ALL ") + ")",
             "compound"},
        };
    }
}
