#pragma once

#include <string>
#include <vector>

namespace ZVN
{
    class ZVNSystemURLOpener;
}

namespace Pondle
{
    /// The pages the game asks this machine to show. There is no web view, store or referral store here, so each
    /// page is kept in the record (in memory, and as one JSON line {"page", "address", "opened"} appended to the
    /// record's file when it has one) and handed to the desktop's browser only when the setting
    /// PONDLE_OPEN_LINKS_IN_BROWSER is 1 and the address is a web address (http or https). Main thread only.
    class PageRecord
    {
    public:
        /// Where the game meant the page to open.
        enum Kind
        {
            PK_OUTSIDE,       ///< the outside browser
            PK_IN_GAME,       ///< the in-game web view
            PK_STORE,         ///< a store page
            PK_REFERRAL_STORE ///< the referral store of the maker's other games
        };

        /// One page asked for.
        struct Page
        {
            Kind kind;
            std::string address;
            bool opened; ///< it went to the desktop's browser
        };

        /// The kind's name in the file ("outside", "in-game", "store", "referral-store").
        static const char* kindName(Kind kind);
        /// Whether `address` starts "http://" or "https://".
        static bool isWebAddress(const std::string& address);

        /// Appends every page to `path` from now on; an empty path keeps pages in memory only.
        void setFile(const std::string& path) { mPath = path; }
        /// Records `address` (empty when the game has none set) and opens it with `opener` (not kept) when
        /// allowed; whether it was opened.
        bool show(Kind kind, const std::string& address, ZVN::ZVNSystemURLOpener& opener);
        /// The pages asked for, oldest first.
        const std::vector<Page>& getPages() const { return mPages; }

    private:
        std::string mPath;
        std::vector<Page> mPages;
    };
}
