#pragma once

// The gestures a player tries on a paged screen seen through a camera of its own (the hub, the episode select):
// a swipe over the card in view, a tap on the edge of a neighbour's card, a press of an arrow. Each is followed by
// the screens coming to rest and judged: only the page may change, never the screen on top.

#include <functional>
#include <string>
#include <vector>

#include <Kelvane/Core/Vector2.h>

namespace PondleTest
{
    class TourShell;

    class PagedScreen
    {
    public:
        /// Refreshes a glide to the next page takes at most, the settle of a released drag included.
        static constexpr int kGlideRefreshes = 40;

        /// Screen `screenId`, called `name` in the faults, whose page in view `page` reads (-1 once the screen
        /// is not on top) and whose card on a page `cardOfPage` names (a widget id, -1 for a page without one).
        PagedScreen(TourShell& shell, std::string name, unsigned int screenId, std::function<int()> page,
                    std::function<int(int page)> cardOfPage);

        /// A finger's swipe across three fifths of the screen through the middle of the card in view (at the
        /// screen's middle when its page has none), towards the next page (`direction` 1, the finger going
        /// left) or the one before (-1).
        void swipe(int direction);
        /// A tap on the middle of the part of page `page`'s card that shows on the screen; false (and nothing
        /// tapped) when none of it shows.
        bool tapCard(int page);
        /// A tap on widget `id` of the screen; false when it is not shown on the screen.
        bool press(int id);

        /// The page in view, -1 once the screen is no longer on top.
        int page() const { return mPage(); }
        /// Whether page `page` has a card a player would tap.
        bool hasCard(int page) const { return mCardOfPage(page) >= 0; }
        /// Whether the screen is on top and its widget `id` is shown on the screen.
        bool shows(int id) const;
        /// Each gesture that left another screen on top, as "<name>: <gesture> from page <n> opened screen
        /// <id>"; the walk that saw it puts the screen back itself.
        const std::vector<std::string>& faults() const { return mFaults; }

    private:
        /// The screen points of widget `id`'s touch box that lie on the screen, as min and max; false for none.
        bool _onScreen(int id, Kelvane::Vector2& min, Kelvane::Vector2& max) const;
        /// The screens come to rest and the pages have glided to where the gesture sends them.
        void _rest();
        void _judge(const std::string& gesture, int fromPage);

        TourShell& mShell;
        std::string mName;
        unsigned int mScreenId;
        std::function<int()> mPage;
        std::function<int(int)> mCardOfPage;
        std::vector<std::string> mFaults;
    };
}
