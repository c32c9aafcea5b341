// Building the episode and pack select: the pages from the save database, the fixed widgets, the music and the
// clouds. The per-frame life is in Screen_WorldSelect_v2Paging.cpp, the buttons and messages in
// Screen_WorldSelect_v2Navigation.cpp.
#include <Pondle/Screens/Screen_WorldSelect_v2.h>

#include <cstdlib>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::Vector2;

namespace Pondle
{
    const Vector2 Screen_WorldSelect_v2::TITLECARD_PRESSED_OFFSET(0.012f, 0.014f);
    const Vector2 Screen_WorldSelect_v2::STAR_COUNTER_SLIDE_AMOUNT(-0.1f, 0.17f);
    const Vector2 Screen_WorldSelect_v2::TITLE_BAR_UNLOCKED_OFFSET(-0.017f, 0.44f);
    const char* const Screen_WorldSelect_v2::LAYOUT_PATH = "/Pondle/Data/SN_WorldSelect_v2.xml";

    namespace
    {
        // Each widget set up by this screen shares this one curve file, which enter() requests.
        const char* const kPressCurvePath = "/Pondle/Curves/one_to_one_bounce_fade.xml";
        const char* const kTextureFolder = "/Pondle/Textures/";
        // These are the same three numbers _playMusicForCurrentScreen() chooses between, so a
        // theme added there also has to be started from this list by enter().
        const int kHubMusicGroups[] = {0, 1, 7};
        // The clouds are widgets 501 to 507 in the layout, and _initializeCloudSpeeds() makes one
        // speed for each of them.
        const int kCloudCount = 7;

        /// A pack's picture is stored as a full path or as a name under the textures folder; the copy helpers
        /// want the name.
        std::string textureName(const std::string& stored)
        {
            // The folder is cut off only as a prefix: "/Pondle/Textures/card.webp" gives
            // "card.webp", while "card.webp" and an empty string come back unchanged.
            const std::string folder = kTextureFolder;
            return stored.compare(0, folder.size(), folder) == 0 ? stored.substr(folder.size()) : stored;
        }

        /// The pack screens of a tablet also show the packs made for its larger screen only.
        bool isTablet()
        {
            return Kelvane::PlatformManager::getInstancePtr()->mDeviceType == Kelvane::PlatformManager::DEVICE_TYPE_TABLET;
        }

        // Gives null both when there is no such widget and when the widget is of another type, so
        // callers test the result before using it.
        template <typename T> T* widgetOf(Kelvane::WidgetManager* manager, int id)
        {
            return dynamic_cast<T*>(manager->getWidget(id));
        }
    }

    // The value -1 stands for "none" in the button, storyline and reported-page fields. Page
    // numbers start at 0, so 0 could not serve that purpose for mLastReportedPage.
    Screen_WorldSelect_v2::Screen_WorldSelect_v2()
        : RWScreen(ST_WORLD_SELECT_V2), Kelvane::MessageReceiver(16), mPageScroller(nullptr), mCamera(nullptr),
          mCurrentPage(0), mSettledPage(0), mLastReportedPage(-1), mWaitingForConnection(false), mPendingButton(-1),
          mGoatButton(-1), mCatalogueCheckSent(false), mStopMusicOnExit(true), mStorylineToDisplay(-1),
          mShowDownloadPrompt(false), mDownloadPromptTimer(0.0f), mWidgetsLoaded(false), mBackKeyHandled(false),
          mPagesBuilt(0), mInitialPageChosen(false)
    {
    }

    Screen_WorldSelect_v2::~Screen_WorldSelect_v2()
    {
        // The screen owns the camera it made in enter(); the page scroller is only handed the
        // pointer. If enter() never ran the pointer is still null, and deleting null does nothing.
        delete mCamera;
    }

    // Each key is optional, and a missing one leaves the constructor's value in place. The
    // storyline and episode must be set before _finishedLoadingWidgets() runs, because
    // _buildPage() compares every pack with them to pick the opening page.
    void Screen_WorldSelect_v2::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        if (properties.keyExists("StorylineToDisplay"))
            mStorylineToDisplay = properties.getValueForKey("StorylineToDisplay")->asInt();
        if (properties.keyExists("EpisodeToDisplay"))
            mEpisodeToDisplay = properties.getValueForKey("EpisodeToDisplay")->asString();
        if (properties.keyExists("ShowBrimquartfullDownloadPrompt"))
            mShowDownloadPrompt = properties.getValueForKey("ShowBrimquartfullDownloadPrompt")->asBool();
    }

    void Screen_WorldSelect_v2::enter()
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // The camera has to exist before _buildUI() is called, since the callback of that load
        // passes it to the page scroller. It starts in the middle of the screen and is as large as
        // the screen.
        mCamera = new Kelvane::Camera(Vector2(screen.x / 2.0f, screen.y / 2.0f), screen);
        GameSettings::currentLevelIsLOTW = false;
        GameSettings::currentLevelIsBonus = false;
        _buildUI();
        Kelvane::CurveManager::getManager()->getCurve(
            &mPressCurve, kPressCurvePath, Kelvane::CreateMemberCallbackPtr(*this, &Screen_WorldSelect_v2::_curveLoadCallback));
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // The three hub themes play together; switching the theme only changes which one is audible.
        for (int group : kHubMusicGroups)
            sound->playHubMusicFromGroup(group, 2.0f, false);
        // The theme follows the storyline of the current page. As long as no page has been built,
        // the page map is empty and theme 7 is chosen.
        _playMusicForCurrentScreen();
        // With music turned off the themes are still started and merely silenced, so this comes
        // after the calls that play them.
        if (!GameSettings::musicOn)
            sound->setMusicVolume(0.0f);
        _initializeCloudSpeeds();
    }

    void Screen_WorldSelect_v2::exit()
    {
        // Remembers the page so that the next visit opens on it, unless a storyline or episode to
        // display picks another one.
        GameSettings::currentLevelPackViewIndex = mCurrentPage;
        // The flag is cleared by handleEvent() on the way to the collection and the achievements,
        // which lets the hub themes play on there.
        if (!mStopMusicOnExit)
            return;
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        sound->clearHubMusicChannels();
        sound->stopMusic();
    }

    void Screen_WorldSelect_v2::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT_PATH, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_WorldSelect_v2::_finishedLoadingWidgets));
    }

    void Screen_WorldSelect_v2::_curveLoadCallback(void*)
    {
        // The press curve is read straight from mPressCurve; nothing else waits for it.
    }

    void Screen_WorldSelect_v2::_finishedLoadingWidgets(void* result)
    {
        // The callback gets a pointer to a load result, and anything but LR_Built ends here.
        // mWidgetsLoaded then stays false and no page is built.
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        mPageScroller = widgetOf<Kelvane::Widget_ScrollableCamera>(mWidgetManager, 16);
        if (!mPageScroller)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "%s has no page scroller (16)\n", LAYOUT_PATH);
            return;
        }
        mWidgetsLoaded = true;
        mPageScroller->initCamera(mCamera);
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        mPageScroller->setPaginationTextures(textures->getTexture("/Pondle/Textures/btn_pagination_on.webp"),
                                             textures->getTexture("/Pondle/Textures/btn_pagination_off.webp"));

        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // Half the distance between two pages, as a share of the screen width that depends on the
        // aspect ratio. A 768 by 1024 screen has a ratio of 0.75 and gets 0.3285 * 768 = 252.3; a
        // 640 by 1136 screen has 0.563 and gets 0.365 * 640 = 233.6.
        const float halfSpacing = screen.x * (screen.x / screen.y > 0.6666667f ? 0.3285f : 0.365f);
        // _readPacks() returns the complete list before the loop starts, so its database query is
        // already closed when storeUnlocked() runs. The order of the list is the order of the
        // pages.
        for (const PackRow& pack : _readPacks())
        {
            if (pack.lock.unlocking)
                PackLocks::storeUnlocked(pack.id);
            _buildPage(pack, halfSpacing);
        }
        // Among these are the templates 601, 701, 901, 951 and 17 that _buildPage() copies for
        // each pack. They are hidden once the copies exist, so that only the copies show.
        for (int id : {101, 701, 751, 601, 951, 851, 901, 401, 1001, 17, 801})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(false);
        _addFixedGroup();
        // This follows the page loop because _buildPage() may have replaced the remembered index
        // with the page of the requested storyline or episode. mCurrentPage is set to the same
        // index below, as the pack buttons compare their page with it.
        mPageScroller->setIndex(GameSettings::currentLevelPackViewIndex, 0.0f);
        mPageScroller->offsetSlider(Vector2(screen.x * -0.017f, screen.y * -0.02f));
        mCurrentPage = GameSettings::currentLevelPackViewIndex;
    }

    std::vector<Screen_WorldSelect_v2::PackRow> Screen_WorldSelect_v2::_readPacks()
    {
        // Hidden packs and packs with a negative ID get no page on any device; on anything but a
        // tablet the tablet-only packs drop out too.
        std::string condition = "Hidden = 0 AND ID >= 0";
        if (!isTablet())
            condition += " AND iPadOnly = 0";
        std::vector<PackRow> packs;
        // The numbers passed to the getters below are positions in this column list, so 0 is ID
        // and 9 is LockedTexture. Inserting a column in the middle shifts every getter after it.
        Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY,
                                       "ID, Storyline, PackName, IAP_item_id, SubtitleText, MainTexture, Unlocked, "
                                       "StarsRequired, IsLevelPack, LockedTexture",
                                       "LevelPackInfo", condition);
        while (rows.next())
        {
            PackRow pack;
            pack.id = rows.getIntAtIndex(0);
            pack.storyline = rows.getIntAtIndex(1);
            pack.packName = rows.getStringAtIndex(2);
            pack.item = rows.getStringAtIndex(3);
            pack.subtitleKey = rows.getStringAtIndex(4);
            // The lock state is worked out from the stored unlock flag, the stars the pack
            // requires, whether it is a level pack, and the stars the player holds in the pack's
            // own storyline.
            pack.lock = PackLocks::stateOf(
                rows.getIntAtIndex(6) != 0, rows.getIntAtIndex(7), rows.getIntAtIndex(8) != 0,
                GameSettings::getStarCount(static_cast<PondleConstants::StorylineType>(pack.storyline)));
            const std::string lockedTexture = rows.getStringAtIndex(9);
            // A locked pack shows its locked picture if it has one. A locked pack without one,
            // like an unlocked pack, shows the main picture.
            pack.texture = pack.lock.locked && !lockedTexture.empty() ? lockedTexture : rows.getStringAtIndex(5);
            packs.push_back(pack);
        }
        return packs;
    }

    // Makes one page by copying the layout's templates under IDs derived from the pack ID. Pack
    // 10, for example, gets card 702, shadow 902, title bar 952, star counter 602, play button
    // 1002 and group 1902. Both checks at the top return before anything is recorded, so a pack
    // that fails them leaves no button entry behind and takes no page number.
    void Screen_WorldSelect_v2::_buildPage(const PackRow& pack, float halfSpacing)
    {
        const int packId = pack.id;
        const std::string& packName = pack.packName;
        // Every per-pack widget id, and the slot of its star counter, derives from the pack ID.
        if (packId < FIRST_PACK_ID || packId > LAST_PACK_ID)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::WARN,
                                    "pack %s skipped: ID %d lies outside %d to %d\n", packName.c_str(), packId,
                                    FIRST_PACK_ID, LAST_PACK_ID);
            return;
        }
        auto* cardTemplate = widgetOf<Kelvane::Widget_PushButton>(mWidgetManager, 701);
        auto* shadowTemplate = widgetOf<Kelvane::Widget_Label>(mWidgetManager, 901);
        auto* barTemplate = widgetOf<Kelvane::Widget_Label>(mWidgetManager, 951);
        auto* counterTemplate = widgetOf<Kelvane::Widget_Label>(mWidgetManager, 601);
        if (!cardTemplate || !shadowTemplate || !barTemplate || !counterTemplate)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "%s lacks a page template\n", LAYOUT_PATH);
            return;
        }
        const int page = mPagesBuilt;
        ButtonInfo info;
        info.packName = packName;
        info.storyline = pack.storyline;
        info.itemIndex = _itemIndex(pack.storyline, pack.item);
        info.packIndex = _packIndex(pack.storyline, pack.item, packName);
        info.pageIndex = page;
        info.locked = pack.lock.locked;
        info.starsMissing = pack.lock.starsMissing;
        // The play button and the card each get an entry under their own widget ID, which is how
        // handleEvent() finds the pack. This entry is stored before shadowWidgetId is filled in,
        // so only the card's entry carries the shadow.
        mButtonInfos[packId + 992] = info;
        mPageStorylines[page] = pack.storyline;
        // The first pack that matches either the storyline or the episode name wins. With
        // storyline 1001 requested and its packs on pages 3, 4 and 5, page 3 is chosen and the
        // later matches are ignored.
        if (!mInitialPageChosen && (pack.storyline == mStorylineToDisplay || packName == mEpisodeToDisplay))
        {
            mInitialPageChosen = true;
            GameSettings::currentLevelPackViewIndex = page;
        }

        auto* group = new Kelvane::Widget_Group(packId + 1892, Vector2(0.0f, 0.0f), Vector2(0.2f, 0.2f));
        // Remembers this pack's card as the one to open when downloaded levels are requested and
        // no pack button is pending.
        if (packName == "LP_GOAT")
            mGoatButton = packId + 692;
        const Vector2 none(0.0f, 0.0f);
        const std::string picture = textureName(pack.texture);
        Kelvane::Widget_PushButton* card = ScreenSettings::copyAndFormatButton(cardTemplate, packId + 692, 0, none, "",
                                                                               picture, picture, false, false);
        info.shadowWidgetId = packId + 892;
        mButtonInfos[packId + 692] = info;
        Kelvane::Widget_Label* shadow = ScreenSettings::copyAndFormatLabel(
            shadowTemplate, packId + 892, 0, none, "", "titleCard_dropShadow.webp", false, true, false);
        Kelvane::Widget_Label* bar =
            ScreenSettings::copyAndFormatLabel(barTemplate, packId + 942, 0, none, Kelvane::TextManager::getString(pack.subtitleKey),
                                               "ui_titleCard_titleBar.webp", true, true, false);
        // In this language the title bar is hidden but still joins the manager and the group, so
        // its widget ID exists in every language.
        if (bar && Kelvane::TextManager::mCurrentLanguage == Kelvane::ENGLISH_NTSC)
            bar->setVisible(false);
        for (Kelvane::Widget* widget : {static_cast<Kelvane::Widget*>(card), static_cast<Kelvane::Widget*>(shadow),
                                        static_cast<Kelvane::Widget*>(bar)})
            if (widget)
            {
                mWidgetManager->addWidget(widget, 2);
                group->addWidget(widget);
            }
        // The function adds 1002 to the index it is given, so the button's ID becomes packId +
        // 992, the key used for its entry in mButtonInfos.
        _createPlayButton(packId - 10, group, none);

        // A locked pack tells how many stars are missing, an unlocked one shows collected and
        // total stars, such as "12/30".
        const std::string stars = pack.lock.locked
                                      ? PackLocks::starsNeededText(pack.storyline, pack.lock.starsMissing)
                                      : std::to_string(GameSettings::getStarCountForChapter(packName)) + "/" +
                                            std::to_string(GameSettings::getTotalStarCountForChapter(packName));
        Kelvane::Widget_Label* counter =
            ScreenSettings::copyAndFormatLabel(counterTemplate, packId + 592, 0, none, stars, "", true, false, false);
        const Vector2 cardPosition = card->getLocalPosition2D();
        const Vector2 cardSize = card->getSize();
        const Vector2 counterSize = counter->getSize();
        // The shares add up to 0.58 of the card's width and 0.59 of its height, less half the
        // counter's size. With the card at (0, 0), a card of 200 by 300 and a counter of 60 by 20,
        // the counter lands at (86, -187).
        counter->setLocalPosition2D(Vector2(cardPosition.x + 0.56f * cardSize.x - 0.5f * counterSize.x + 0.02f * cardSize.x,
                                            cardPosition.y - 0.56f * cardSize.y - 0.5f * counterSize.y - 0.03f * cardSize.y));
        // The home is first the counter's place within its page, read before the counter joins the
        // group, and then has the page's position added further down. The range check at the top
        // keeps this index from going below zero.
        Vector2& home = mStarCounterHomes[packId - FIRST_PACK_ID];
        home = counter->getLocalPosition2D();
        mWidgetManager->addWidget(counter, 2);
        group->addWidget(counter);

        // Pages stand two half spacings apart, beginning one half spacing in. With a half spacing
        // of 233.6, page 0 is at x = 234.6 and page 1 at 701.8.
        const Vector2 pagePosition(1.0f + halfSpacing * float(2 * page + 1), 0.0f);
        group->setLocalPosition2D(pagePosition);
        home = home + pagePosition;
        mWidgetManager->addWidget(group, 2);
        mPageScroller->addGroup(group, true);
        // Counted only once the page is complete, so skipped packs leave no gap in the page
        // numbers.
        ++mPagesBuilt;
    }

    void Screen_WorldSelect_v2::_addFixedGroup()
    {
        // The ID 1901 lies just below 1902, the group ID of pack 10.
        auto* fixed = new Kelvane::Widget_Group(1901, Vector2(0.0f, 0.0f), Vector2(0.2f, 0.2f));
        for (int id : {1, 2, 3, 0})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                fixed->addWidget(widget);
        for (int i = 0; i < kCloudCount; ++i)
            if (Kelvane::Widget* cloud = mWidgetManager->getWidget(501 + i))
                fixed->addWidget(cloud);
        // The scroller keeps a movable group at its home plus the camera's x, and the camera's x is the middle of
        // the view: a home half a screen to the left keeps the backdrop and buttons where the layout puts them.
        fixed->setLocalPosition2D(Vector2(-Kelvane::ScreenCoord::sScreenSize.x * 0.5f, 0.0f));
        mWidgetManager->addWidget(fixed, 2);
        mPageScroller->addMovableGroup(fixed);
    }

    void Screen_WorldSelect_v2::_createPlayButton(int index, Kelvane::Widget_Group* group, Vector2 offset)
    {
        auto* playTemplate = widgetOf<Kelvane::Widget_PushButton>(mWidgetManager, 17);
        if (!playTemplate)
            return;
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // The offset is a fraction of the screen, so 0.1 on a screen 640 wide moves the button by
        // 64. Both callers in use pass zero, which leaves the offset at nothing.
        Kelvane::Widget_PushButton* play = ScreenSettings::copyAndFormatButton(
            playTemplate, index + 1002, 1, Vector2(offset.x * screen.x, offset.y * screen.y), "", "", "", false, false);
        mWidgetManager->addWidget(play, 1);
        group->addWidget(play);
    }

    // Finds the item's place among the content items of its storyline. For storyline 1000 the
    // count starts at 1, because 0 stands for the free packs: the item in the second row gives 2
    // there, but 1 in storyline 1001. An item that matches no row ends up one past the last.
    int Screen_WorldSelect_v2::_itemIndex(int storyline, const std::string& item)
    {
        if (item.empty() || storyline == -1)
            return 0;
        // The first content item of the first storyline comes after its free packs.
        int index = storyline == 1000 ? 1 : 0;
        Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY, "Internal", "IAPInfo", "Storyline = ?", "",
                                       {Kelvane::DatabaseValue(storyline)});
        while (rows.next() && rows.getStringAtIndex(0) != item)
            ++index;
        return index;
    }

    // Finds the pack's place, in ID order, among the level packs that share its storyline and
    // item; the third of them gives 2. The condition does not look at Hidden or iPadOnly, so packs
    // without a page are counted as well. A name that is not found gives the number of rows.
    int Screen_WorldSelect_v2::_packIndex(int storyline, const std::string& item, const std::string& packName)
    {
        Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY, "PackName", "LevelPackInfo",
                                       "Storyline = ? AND IsLevelPack = 1 AND ID >= 0 AND IAP_item_id = ?", "ID ASC",
                                       {Kelvane::DatabaseValue(storyline), Kelvane::DatabaseValue(item)});
        int index = 0;
        while (rows.next() && rows.getStringAtIndex(0) != packName)
            ++index;
        return index;
    }

    void Screen_WorldSelect_v2::_playMusicForCurrentScreen()
    {
        // A page without an entry counts as storyline 0, which falls through to theme 7 like any
        // storyline other than 1000 and 1001.
        const auto found = mPageStorylines.find(mCurrentPage);
        const int storyline = found == mPageStorylines.end() ? 0 : found->second;
        Kelvane::SoundManager::getInstancePtr()->switchThemeMusicTo(storyline == 1001 ? 1 : storyline == 1000 ? 0 : 7);
    }

    void Screen_WorldSelect_v2::_initializeCloudSpeeds()
    {
        for (int i = 0; i < kCloudCount; ++i)
            mCloudSpeeds.push_back(2.8f + 0.00052f * float(std::rand() % 10001));
    }
}
