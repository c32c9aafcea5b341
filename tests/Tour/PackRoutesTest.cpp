// Every pack the episode select shows, reached by hand at a phone's size and a tablet's: from the hub, with every
// pack open, each storyline's page is paged to by swipes and its play button pressed; on the episode select each
// pack of that storyline is paged to by swipes and its centred card tapped. A pack whose levels are here opens its
// level grid, whose back button leads back to the select; a pack of a content item not installed yet asks for its
// download instead. At the phone's size every page of the hub and of the episode select is also reached the
// other ways a player tries: back by right swipes from the last page, forward by taps on the neighbour's card,
// and by the hub's arrows. No swipe, neighbour tap or arrow opens anything, and on every page reached no button
// lies under a widget that takes its touches. A route that breaks fails with the pack it leads to.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/Menus/HubQueries.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>
#include <Pondle/Screens/Downloads/Screen_IAPProcessing.h>
#include <Pondle/Screens/LevelSelect/Screen_LevelSelect_Sandbox.h>
#include <Pondle/Screens/Menus/Screen_MainMenu_v2.h>
#include <Pondle/Screens/LevelSelect/Screen_WorldSelect_v2.h>

#include "PagedScreen.h"
#include "ScreenChecks.h"
#include "TourScenes.h"
#include "TourShell.h"

using Kelvane::ScreenManager;
using Kelvane::Vector2;
using Pondle::GameSettings;
using Pondle::Screen_MainMenu_v2;
using Pondle::Screen_WorldSelect_v2;

namespace PondleTest
{
    namespace
    {
        /// A pack as the save database lists it for the episode select.
        struct ListedPack
        {
            std::string name;
            int storyline = 0;
            bool awaitsDownload = false; ///< of a content item (IAP_item_id) that is not installed
        };

        /// The packs the episode select builds a page for on this device, in the database's order: the shown
        /// rows (not hidden, not for tablets only on a phone) whose ID lies in the range the select's pages have
        /// room for, which leaves out the secret pack.
        std::vector<ListedPack> listedPacks(bool tablet)
        {
            const std::string query =
                "SELECT p.PackName, p.Storyline, p.IAP_item_id <> '' AND COALESCE(i.Downloaded, 0) = 0 "
                "FROM LevelPackInfo p LEFT JOIN IAPInfo i ON i.Internal = p.IAP_item_id "
                "WHERE p.Hidden = 0 AND p.ID BETWEEN ? AND ?" +
                std::string(tablet ? "" : " AND p.iPadOnly = 0") + " ORDER BY p.rowid";
            Kelvane::DatabaseIterator rows(Pondle::PondleGame::SAVE_DATABASE_KEY, query,
                                           {Kelvane::DatabaseValue(Screen_WorldSelect_v2::FIRST_PACK_ID),
                                            Kelvane::DatabaseValue(Screen_WorldSelect_v2::LAST_PACK_ID)});
            std::vector<ListedPack> packs;
            while (rows.next())
            {
                ListedPack pack;
                pack.name = rows.getStringAtIndex(0);
                pack.storyline = rows.getIntAtIndex(1);
                pack.awaitsDownload = rows.getIntAtIndex(2) != 0;
                packs.push_back(pack);
            }
            return packs;
        }

        template <typename Screen> Screen* onTop(unsigned int screenId)
        {
            return TourShell::topScreen() == screenId ? dynamic_cast<Screen*>(ScreenManager::peekTop()) : nullptr;
        }

        /// Where a player touches widget `id` of screen `screenId` (seen through its camera).
        Vector2 touchPoint(int id, unsigned int screenId) { return centreOf(id, screenId) - viewOrigin(screenId); }

        bool onScreen(const Vector2& point)
        {
            const Vector2 size = Kelvane::ScreenCoord::sScreenSize;
            return point.x >= 0.0f && point.x <= size.x && point.y >= 0.0f && point.y <= size.y;
        }

        /// The title card of pack `name` on `select`: its widget id, and the entry of what it stands for.
        const std::pair<const int, Screen_WorldSelect_v2::ButtonInfo>* cardOf(const Screen_WorldSelect_v2& select,
                                                                             const std::string& name)
        {
            // Only a title card's entry names its drop shadow; the play button of the same pack has one too.
            for (const auto& entry : select.buttonInfos())
                if (entry.second.packName == name && entry.second.shadowWidgetId != -1)
                    return &entry;
            return nullptr;
        }

        /// The navigation the walk moves, put back once its screens are gone (their exits store the hub's and
        /// the select's pages), so that the stops after it open where they always do.
        class KeptNavigation
        {
        public:
            explicit KeptNavigation(TourShell& shell)
                : mShell(shell), mHubPage(GameSettings::currentScreenIndex),
                  mSelectPage(GameSettings::currentLevelPackViewIndex), mPackName(GameSettings::currentLevelPackName),
                  mPackIndex(GameSettings::currentLevelPackIndex), mContentPack(GameSettings::currentIAPPackIndex),
                  mSandbox(GameSettings::mPlaySandbox)
            {
            }
            ~KeptNavigation()
            {
                mShell.reset();
                GameSettings::currentScreenIndex = mHubPage;
                GameSettings::currentLevelPackViewIndex = mSelectPage;
                GameSettings::currentLevelPackName = mPackName;
                GameSettings::currentLevelPackIndex = mPackIndex;
                GameSettings::currentIAPPackIndex = mContentPack;
                GameSettings::mPlaySandbox = mSandbox;
            }
            KeptNavigation(const KeptNavigation&) = delete;
            KeptNavigation& operator=(const KeptNavigation&) = delete;

        private:
            TourShell& mShell;
            int mHubPage;
            int mSelectPage;
            std::string mPackName;
            int mPackIndex;
            int mContentPack;
            bool mSandbox;
        };

        /// The hub's arrows to the page before and the next one.
        const int kHubArrowBack = 30;
        const int kHubArrowNext = 31;

        /// The walk through the hub's storyline pages to every listed pack, noting each route that breaks; with
        /// `everyGesture`, every page is reached by each gesture a player tries.
        class PackWalk
        {
        public:
            PackWalk(TourShell& shell, std::vector<ListedPack> packs, bool everyGesture)
                : mShell(shell), mPacks(std::move(packs)), mEveryGesture(everyGesture),
                  mHub(shell, "the hub", Pondle::ST_MAIN_MENU_V2, _hubPage, _hubCard),
                  mSelect(shell, "the episode select", Pondle::ST_WORLD_SELECT_V2, _selectPage, _selectCard)
            {
            }

            std::vector<std::string> walk()
            {
                _openHub();
                const Screen_MainMenu_v2* hub = onTop<Screen_MainMenu_v2>(Pondle::ST_MAIN_MENU_V2);
                if (!hub)
                    return {"the hub did not come up"};
                const std::vector<int> pages = hub->getSubscreenIds();
                std::vector<bool> reached(mPacks.size(), false);
                for (size_t page = 0; page < pages.size(); ++page)
                {
                    if (!_isStorylinePage(pages[page]))
                        continue;
                    const int storyline = Pondle::HubQueries::storylineOfPage(pages[page]);
                    std::vector<size_t> ofStoryline;
                    for (size_t pack = 0; pack < mPacks.size(); ++pack)
                        if (mPacks[pack].storyline == storyline)
                        {
                            ofStoryline.push_back(pack);
                            reached[pack] = true;
                        }
                    _walkStoryline(int(page), pages[page], ofStoryline);
                }
                for (size_t pack = 0; pack < mPacks.size(); ++pack)
                    if (!reached[pack])
                        mFaults.push_back(mPacks[pack].name + ": no storyline page of the hub leads to storyline " +
                                          std::to_string(mPacks[pack].storyline));
                if (mEveryGesture)
                    _hubByEveryGesture();
                for (const PagedScreen* screen : {&mHub, &mSelect})
                    mFaults.insert(mFaults.end(), screen->faults().begin(), screen->faults().end());
                return mFaults;
            }

        private:
            static bool _isStorylinePage(int hubStoryline)
            {
                return hubStoryline == Screen_MainMenu_v2::SUBSCREEN_PONDLE ||
                       hubStoryline == Screen_MainMenu_v2::SUBSCREEN_TARBO ||
                       hubStoryline == Screen_MainMenu_v2::SUBSCREEN_STORY_EXTRA;
            }

            void _openHub()
            {
                hub(mShell);
                // The run opens every pack, as a player who has earned them all finds them.
                sql("UPDATE LevelPackInfo SET Unlocked = 1");
            }

            /// Swipes a page at a time towards `page` of `screen`; whether it got there within a swipe a page of
            /// `pages`.
            static bool _pageTo(PagedScreen& screen, int page, int pages)
            {
                for (int swipes = 0; swipes <= pages && screen.page() >= 0 && screen.page() != page; ++swipes)
                    screen.swipe(screen.page() < page ? 1 : -1);
                return screen.page() == page;
            }

            /// The hub's card on `page`: a storyline page's tap area over its picture.
            static int _hubCard(int page)
            {
                const Screen_MainMenu_v2* hub = onTop<Screen_MainMenu_v2>(Pondle::ST_MAIN_MENU_V2);
                if (!hub || page < 0 || page >= int(hub->getSubscreenIds().size()))
                    return -1;
                const int subscreen = hub->getSubscreenIds()[size_t(page)];
                return _isStorylinePage(subscreen) ? subscreen + 152 : -1;
            }

            static int _selectCard(int page)
            {
                const Screen_WorldSelect_v2* select = onTop<Screen_WorldSelect_v2>(Pondle::ST_WORLD_SELECT_V2);
                if (select)
                    for (const auto& entry : select->buttonInfos())
                        if (entry.second.pageIndex == page && entry.second.shadowWidgetId != -1)
                            return entry.first;
                return -1;
            }

            /// No button of the screen on top lies under a widget that takes its touches on `what`.
            void _checkTouches(unsigned int screenId, const std::string& what)
            {
                for (const std::string& fault :
                     touchTakerFaults(screenId, Kelvane::ScreenCoord::sScreenSize, &viewOrigin))
                    mFaults.push_back(what + ": " + fault);
            }

            /// Every page of `screen` (`pages` of them) reached a page at a gesture, from the one in view: on by
            /// left swipes to the last, back by right swipes to the first, on by taps on the neighbour's card
            /// (a swipe over a page with none), and when `arrows` holds by the arrows back and on again. Each
            /// gesture must bring the very next page; the touches are checked on every page reached. `what`
            /// names a page's destination in the faults. Whether the walk got through.
            bool _everyPageByEveryGesture(PagedScreen& screen, unsigned int screenId, int pages, bool arrows,
                                          const std::function<std::string(int)>& what)
            {
                const int last = pages - 1;
                const auto step = [&](const std::string& gesture, int direction, const std::function<bool()>& act) {
                    const int from = screen.page();
                    const int to = from + direction;
                    if (!act())
                    {
                        mFaults.push_back(what(to) + ": " + gesture + " does not show on page " + std::to_string(from));
                        return false;
                    }
                    if (screen.page() != to)
                    {
                        mFaults.push_back(what(to) + ": " + gesture + " on page " + std::to_string(from) +
                                          " leaves page " + std::to_string(screen.page()) + ", not page " +
                                          std::to_string(to) + ", in view");
                        return false;
                    }
                    _checkTouches(screenId, what(to) + " (page " + std::to_string(to) + ")");
                    return true;
                };
                const auto swipe = [&](int direction) {
                    return step(direction > 0 ? "a left swipe" : "a right swipe", direction, [&] {
                        screen.swipe(direction);
                        return true;
                    });
                };
                while (screen.page() >= 0 && screen.page() < last)
                    if (!swipe(1))
                        return false;
                while (screen.page() > 0)
                    if (!swipe(-1))
                        return false;
                while (screen.page() >= 0 && screen.page() < last)
                {
                    const int next = screen.page() + 1;
                    const bool reached = screen.hasCard(next) ? step("the card of the next page", 1,
                                                                       [&] { return screen.tapCard(next); })
                                                               : swipe(1);
                    if (!reached)
                        return false;
                }
                if (!arrows)
                    return screen.page() == last;
                while (screen.page() > 0)
                    if (!step("the arrow back", -1, [&] { return screen.press(kHubArrowBack); }))
                        return false;
                while (screen.page() >= 0 && screen.page() < last)
                    if (!step("the arrow on", 1, [&] { return screen.press(kHubArrowNext); }))
                        return false;
                return screen.page() == last;
            }

            /// The hub, afresh, paged through by every gesture; its arrows are tried when the layout shows them.
            void _hubByEveryGesture()
            {
                mShell.reset();
                _openHub();
                const Screen_MainMenu_v2* hub = onTop<Screen_MainMenu_v2>(Pondle::ST_MAIN_MENU_V2);
                if (!hub)
                    return;
                const std::vector<int> pages = hub->getSubscreenIds();
                _checkTouches(Pondle::ST_MAIN_MENU_V2, "the hub's page " + std::to_string(mHub.page()));
                const bool arrows = mHub.shows(kHubArrowBack) || mHub.shows(kHubArrowNext);
                _everyPageByEveryGesture(mHub, Pondle::ST_MAIN_MENU_V2, int(pages.size()), arrows, [&](int page) {
                    return "the hub's page " + std::to_string(page) + " (subscreen " +
                           std::to_string(page >= 0 && page < int(pages.size()) ? pages[size_t(page)] : -1) + ")";
                });
            }

            static int _hubPage()
            {
                const Screen_MainMenu_v2* hub = onTop<Screen_MainMenu_v2>(Pondle::ST_MAIN_MENU_V2);
                return hub ? hub->getCurrentPage() : -1;
            }

            static int _selectPage()
            {
                const Screen_WorldSelect_v2* select = onTop<Screen_WorldSelect_v2>(Pondle::ST_WORLD_SELECT_V2);
                return select ? select->currentPage() : -1;
            }

            /// From the hub: the storyline's page paged to and its play button pressed; whether the episode
            /// select came up. `packs` names what a break leaves unreached.
            bool _enterSelect(int page, int hubStoryline, const std::string& packs)
            {
                const Screen_MainMenu_v2* hub = onTop<Screen_MainMenu_v2>(Pondle::ST_MAIN_MENU_V2);
                const int pageCount = hub ? int(hub->getSubscreenIds().size()) : 0;
                if (!_pageTo(mHub, page, pageCount))
                {
                    mFaults.push_back(packs + ": swipes did not bring the hub to page " + std::to_string(page) +
                                      " of storyline " + std::to_string(hubStoryline) + " (it shows page " +
                                      std::to_string(_hubPage()) + ")");
                    return false;
                }
                // A storyline page's play button is 302 plus the page's storyline less the first one's.
                const int play = 302 + hubStoryline - Screen_MainMenu_v2::SUBSCREEN_PONDLE;
                const Vector2 at = touchPoint(play, Pondle::ST_MAIN_MENU_V2);
                if (!onScreen(at))
                {
                    mFaults.push_back(packs + ": the play button of the hub's page " + std::to_string(page) +
                                      " is not on the screen");
                    return false;
                }
                _checkTouches(Pondle::ST_MAIN_MENU_V2, "the hub's page " + std::to_string(page));
                mShell.tap(at);
                mShell.settle();
                const Screen_WorldSelect_v2* select = onTop<Screen_WorldSelect_v2>(Pondle::ST_WORLD_SELECT_V2);
                if (!select || !select->widgetsLoaded())
                {
                    mFaults.push_back(packs + ": the play button of the hub's page " + std::to_string(page) +
                                      " did not open the episode select (screen " +
                                      std::to_string(TourShell::topScreen()) + " is on top)");
                    return false;
                }
                return true;
            }

            void _walkStoryline(int page, int hubStoryline, const std::vector<size_t>& packs)
            {
                std::string names;
                for (size_t pack : packs)
                    names += (names.empty() ? "" : ", ") + mPacks[pack].name;
                if (names.empty())
                    return;
                bool inSelect = _enterSelect(page, hubStoryline, names);
                int lastPage = -1;
                for (size_t pack : packs)
                {
                    // After a break the next pack is sought afresh from the hub.
                    if (!inSelect)
                    {
                        mShell.reset();
                        _openHub();
                        inSelect = _enterSelect(page, hubStoryline, mPacks[pack].name);
                        if (!inSelect)
                            continue;
                    }
                    inSelect = _visit(mPacks[pack], lastPage);
                }
                if (!inSelect)
                    return;
                // The select pages through every listed pack whichever storyline opened it: once is enough.
                if (mEveryGesture && !mSelectPagedByEveryGesture)
                {
                    mSelectPagedByEveryGesture = true;
                    inSelect = _selectByEveryGesture();
                }
                // Paging back: one swipe the other way shows the page before the last one visited.
                else if (lastPage > 0)
                {
                    mSelect.swipe(-1);
                    if (_selectPage() != lastPage - 1)
                        mFaults.push_back(mPacks[packs.back()].name + ": a swipe back from its page " +
                                          std::to_string(lastPage) + " shows page " + std::to_string(_selectPage()));
                }
                if (!inSelect)
                {
                    mShell.reset();
                    _openHub();
                    return;
                }
                mShell.backKey();
                if (!onTop<Screen_MainMenu_v2>(Pondle::ST_MAIN_MENU_V2))
                {
                    mFaults.push_back("the back key on the episode select of storyline " + std::to_string(hubStoryline) +
                                      " did not lead to the hub");
                    mShell.reset();
                    _openHub();
                }
            }

            /// The episode select in view, paged through by every gesture from the page in view; whether it is
            /// still on top.
            bool _selectByEveryGesture()
            {
                const Screen_WorldSelect_v2* select = onTop<Screen_WorldSelect_v2>(Pondle::ST_WORLD_SELECT_V2);
                if (!select)
                    return false;
                std::map<int, std::string> packOfPage;
                for (const auto& entry : select->buttonInfos())
                    if (entry.second.shadowWidgetId != -1)
                        packOfPage[entry.second.pageIndex] = entry.second.packName;
                const int pages = packOfPage.empty() ? 0 : packOfPage.rbegin()->first + 1;
                _everyPageByEveryGesture(mSelect, Pondle::ST_WORLD_SELECT_V2, pages, false, [&](int page) {
                    const auto pack = packOfPage.find(page);
                    return (pack == packOfPage.end() ? "page " + std::to_string(page) : pack->second) +
                           " on the episode select";
                });
                return _selectPage() >= 0;
            }

            /// On the episode select: the pack's page paged to, its card tapped, what opens checked and left
            /// again; whether the select is on top once more. `lastPage` becomes the pack's page.
            bool _visit(const ListedPack& pack, int& lastPage)
            {
                const Screen_WorldSelect_v2* select = onTop<Screen_WorldSelect_v2>(Pondle::ST_WORLD_SELECT_V2);
                const auto* card = select ? cardOf(*select, pack.name) : nullptr;
                if (!card)
                {
                    mFaults.push_back(pack.name + ": the episode select has no card for it");
                    return select != nullptr;
                }
                const int cardId = card->first;
                const int page = card->second.pageIndex;
                if (!_pageTo(mSelect, page, int(mPacks.size())))
                {
                    mFaults.push_back(pack.name + ": swipes did not bring the episode select to its page " +
                                      std::to_string(page) + " (it shows page " + std::to_string(_selectPage()) + ")");
                    return _selectPage() >= 0;
                }
                lastPage = page;
                _checkTouches(Pondle::ST_WORLD_SELECT_V2, pack.name + " (the episode select's page " +
                                                              std::to_string(page) + ")");
                const Vector2 at = touchPoint(cardId, Pondle::ST_WORLD_SELECT_V2);
                const float centre = Kelvane::ScreenCoord::sScreenSize.x * 0.5f;
                if (!onScreen(at) || std::fabs(at.x - centre) > centre * 0.2f)
                {
                    mFaults.push_back(pack.name + ": its card is not in the middle of its page (at " +
                                      std::to_string(int(at.x)) + ", " + std::to_string(int(at.y)) + ")");
                    return true;
                }
                // The page as the player sees it before the tap, to be looked at with the tour's pictures.
                const std::string picture = std::string(PONDLE_TOUR_DIR) + "/" + mShell.device().name +
                                            "/541_episode_select_walk_" + pack.name + ".png";
                if (!mShell.writePicture(picture))
                    mFaults.push_back(pack.name + ": its page's picture could not be written to " + picture);
                mShell.tap(at);
                mShell.settle();
                return pack.awaitsDownload ? _leaveDownload(pack) : _leaveGrid(pack);
            }

            /// The tap on a pack whose levels are here opened its grid; its back button leads back.
            bool _leaveGrid(const ListedPack& pack)
            {
                if (TourShell::topScreen() != Pondle::ST_LEVEL_SELECT_SANDBOX ||
                    GameSettings::currentLevelPackName != pack.name)
                {
                    mFaults.push_back(pack.name + ": a tap on its card leaves screen " +
                                      std::to_string(TourShell::topScreen()) + " on top with pack '" +
                                      GameSettings::currentLevelPackName + "', not its level grid");
                    return false;
                }
                mShell.tap(touchPoint(Pondle::Screen_LevelSelect_Sandbox::W_BACK, Pondle::ST_LEVEL_SELECT_SANDBOX));
                mShell.settle();
                if (!onTop<Screen_WorldSelect_v2>(Pondle::ST_WORLD_SELECT_V2))
                {
                    mFaults.push_back(pack.name + ": the back button of its level grid did not lead to the episode select");
                    return false;
                }
                return true;
            }

            /// The tap on a pack not installed asked for its download: the connection check's answer (the wait
            /// for the download, or the dialogue that a connection is needed) and no grid. Leaving it shows the
            /// select again.
            bool _leaveDownload(const ListedPack& pack)
            {
                const unsigned int top = TourShell::topScreen();
                const bool asks = top == Pondle::ST_DIALOGUE || top == Pondle::ST_IAP_PROCESSING;
                if (!asks || ScreenManager::getScreenWithName(Pondle::ST_LEVEL_SELECT_SANDBOX))
                {
                    mFaults.push_back(pack.name + ": not installed, yet a tap on its card leaves screen " +
                                      std::to_string(top) + " on top instead of asking for its download");
                    return false;
                }
                if (top == Pondle::ST_IAP_PROCESSING)
                {
                    // Its cancel button shows once the wait has faded in.
                    mShell.refresh(60);
                    mShell.tap(touchPoint(Pondle::Screen_IAPProcessing::W_CANCEL, Pondle::ST_IAP_PROCESSING));
                    mShell.settle();
                }
                else
                    mShell.backKey();
                if (!onTop<Screen_WorldSelect_v2>(Pondle::ST_WORLD_SELECT_V2))
                {
                    mFaults.push_back(pack.name + ": leaving its download request did not lead to the episode select");
                    return false;
                }
                return true;
            }

            TourShell& mShell;
            std::vector<ListedPack> mPacks;
            bool mEveryGesture;
            bool mSelectPagedByEveryGesture = false;
            PagedScreen mHub;
            PagedScreen mSelect;
            std::vector<std::string> mFaults;
        };
    }

    class TourPacks : public ::testing::Test
    {
    protected:
        void walk(const TourDevice& device)
        {
            TourShell* shell = TourShell::at(device);
            ASSERT_NE(shell, nullptr) << "the game did not boot to its first screen";
            shell->reset();
            KeptNavigation kept(*shell);
            const std::vector<ListedPack> packs = listedPacks(device.tablet);
            ASSERT_FALSE(packs.empty()) << "the save database lists no pack for the episode select";
            // The other gestures page the same pages at either size: the phone's run tries them.
            const std::vector<std::string> faults = PackWalk(*shell, packs, !device.tablet).walk();
            EXPECT_TRUE(faults.empty()) << "of the routes from the hub to the " << packs.size()
                                        << " packs listed for the episode select at the " << device.name
                                        << "'s size, these broke:" << joined(faults);
        }
    };

    using PhoneTourPacks = TourPacks;
    using TabletTourPacks = TourPacks;

    TEST_F(PhoneTourPacks, EveryPackOpensByHand) { walk(kTourPhone); }
    TEST_F(TabletTourPacks, EveryPackOpensByHand) { walk(kTourTablet); }
}
