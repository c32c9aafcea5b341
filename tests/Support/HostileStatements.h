#pragma once

#include <string>
#include <vector>

// SELECT statements a downloaded pack could store for the hub to run, that once held up the main thread for seconds
// and took SQLite hundreds of megabytes or more while it prepared or stepped them; and those near them that fit
// within the bounds of the stored-statement runner, which its other bounds must stop.
namespace PondleTest
{
    /// `links` common table expressions in a chain, each reading the one before it `fan` times in its FROM
    /// ("c AS(SELECT 1 FROM b,b)"), and a count of the last: SQLite copies a table expression at each use, so the
    /// prepared statement holds fan^links copies.
    std::string tableExpressionChain(int links, int fan);

    /// Sub-selects nested `levels` deep, each naming the one inside it by an alias `copies` times in its WHERE, as
    /// a sum ("v+v+...") or as an IN list ("v IN(v,v,...)"): SQLite copies an aliased expression at each use.
    std::string aliasedSubselects(int levels, int copies, bool inList);

    /// `links` MATERIALIZED table expressions in a chain, each `copies` copies of the text of the one before it
    /// joined by ||, starting from `seed`: a text of seed * copies^links bytes in a handful of steps.
    std::string multipliedText(int links, int copies, const std::string& seed);

    /// The statement `build(n)` for the largest n from 1 to 64 whose text is at most `bytes` long.
    template <typename Build>
    std::string longestWithin(size_t bytes, Build build)
    {
        int n = 1;
        while (n < 64 && build(n + 1).size() <= bytes)
            ++n;
        return build(n);
    }

    /// A hostile statement, what it is, and a fragment of the reason the runner gives when it refuses it.
    struct HostileStatement
    {
        std::string name;
        std::string statement;
        std::string refusal;
    };

    /// The hostile statements found so far and those near them, for a runner that takes statements of at most
    /// `longestStatement` bytes.
    std::vector<HostileStatement> hostileStatements(size_t longestStatement);
}
