/*
 * Builds the main menu hub: pages placed side by side from database rows, a prop group, the fixed
 * controls, and the camera and music that go with them. enter() makes the camera before it asks
 * for the layout, because the layout continuation hands that camera to the page scroller. The
 * continuation stops early when the layout is incomplete; otherwise it works out the player's
 * state, builds the groups, and then picks the page to open on. The first-load and no-stars flags
 * steer most of these steps, so both are settled before the first group is built. The page last
 * viewed is kept in GameSettings between visits.
 */
#include <Pondle/Screens/Menus/Screen_MainMenu_v2.h>

#include <cstdlib>

#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/SkeletalAnimation/SkeletonActorManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableCamera.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/Menus/HubQueries.h>
#include <Pondle/Screens/Results/PortalSettings.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const char* const kLayoutPath = "/Pondle/Data/SN_MainMenu_v2.xml";
        const char* const kBounceCurvePath = "/Pondle/Curves/zero_to_one_with_bounce.xml";
        // Columns are read by position in _buildPages (0 storyline, 1 title texture, 2 frame
        // texture, 3 item query), so a change of order here must be made there too. The sort must
        // stay the same as in _getSubscreenIDForCurrentIndex, which finds a page by its row
        // offset.
        const char* const kPagesQuery =
            "SELECT Storyline, TitleTexture, FrameTexture, ItemSQL1 FROM HubInfo ORDER BY DisplayOrder";
        // Widgets every page builder copies or the hub moves; the layout must hold them.
        const int kRequiredWidgets[] = {0, 2, 3, 4, 5, 16, 101, 151, 751, 1016, 3999, 4000,
                                        4300, 4301, 4302, 4303, 4304, 4305, 4306, 4307};
        // Id 4200 is the one template that kRequiredWidgets does not demand, so the loop that
        // hides these has to allow for a missing widget.
        const int kTemplates[] = {151, 751, 1016, 4200, 4300, 4301, 4302, 4303, 4304, 4305, 4306, 4307};
        const int kFixedControls[] = {0, 1, 2, 3, 5, 4, 30, 31};
        // Holds each group _playMusicForCurrentScreen can switch to; a new theme there needs its
        // group here, or it is not started by enter().
        const int kHubMusicGroups[] = {0, 1, 7};
        const int kFirstProp = 4400;
        // The range includes both ends, and the layout may leave gaps in it.
        const int kLastProp = 4450;
        const int kCloudCount = 15;
        const float kPageSpacing = 0.7f; // screen widths between pages
        const float kFirstPageX = 0.35f; // screen widths

        Kelvane::Vector2 screenSize()
        {
            return Kelvane::ScreenCoord::sScreenSize;
        }
    }

    const Kelvane::Vector2 Screen_MainMenu_v2::PONDLE_OFFSET(-0.012f, 0.04f);
    const Kelvane::Vector2 Screen_MainMenu_v2::TARBO_OFFSET(-0.01f, 0.035f);
    const Kelvane::Vector2 Screen_MainMenu_v2::SCREEN_CAMERA_LEFT_EDGE(-0.5f, 0.5f);
    const Kelvane::Vector2 Screen_MainMenu_v2::SCREEN_CAMERA_RIGHT_EDGE_OFFSET(0.15f, 0.0f);

    Screen_MainMenu_v2::Screen_MainMenu_v2()
        : RWScreen(ST_MAIN_MENU_V2), Kelvane::MessageReceiver(Kelvane::MC_Game), mPageScroller(nullptr),
          mCamera(nullptr), mCurrentPage(0), mSettledPage(0), mLastReportedPage(-1),
          mCurrentSubscreen(SUBSCREEN_PONDLE), mStartupMessagesSent(false), mHubState(HS_BROWSING),
          mTapCooldown(0.0f), mFirstLoad(false), mIntroReady(true), mWidgetsLoaded(false), mPlayerSeenTarbo(false),
          mOpenLOTWPage(false), mNoStars(false), mPendingButton(-1), mLOTWUpdateRequested(false), mIdleTime(0.0f),
          mIntroCameraX(0.0f), mRewardLevelPending(false), mRatePromptPending(false), mLOTWCheckPending(false),
          mShortsCheckPending(false), mReferralStorePending(false), mLOTWSecondsLeft(0)
    {
        mTimeline.reserve(8);
        mWidgetManager->mAllowMultipleFingers = true;
    }

    // A screen that was never entered still has a null camera, which delete accepts. The
    // timeline's actions are dropped while the camera still exists.
    Screen_MainMenu_v2::~Screen_MainMenu_v2()
    {
        mTimeline.clearActions();
        delete mCamera;
    }

    std::string Screen_MainMenu_v2::pageName(int page)
    {
        return "main_menu_page_" + std::to_string(page);
    }

    bool Screen_MainMenu_v2::isWebLink(const std::string& link)
    {
        return link.compare(0, 7, "http://") == 0 || link.compare(0, 8, "https://") == 0;
    }

    // Only the presence of the key counts, not its value. This has to run before enter(), which
    // places the camera by this flag.
    void Screen_MainMenu_v2::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        mFirstLoad = properties.keyExists("FirstLoad");
    }

    void Screen_MainMenu_v2::enter()
    {
        const Kelvane::Vector2 size = screenSize();
        mCamera = new Kelvane::Camera(size * 0.5f, size);
        // The camera's x is the middle of the view, so a first load starts one whole screen to the
        // left: with a width of 1000, x goes from 500 to -500 and the view covers -1000 to 0.
        if (mFirstLoad)
            mCamera->setPosition(Kelvane::Vector2(-size.x * 0.5f, mCamera->getPosition().y));
        mCameraStartPosition = mCamera->getPosition();
        GameSettings::currentLevelIsLOTW = false;
        GameSettings::currentLevelIsBonus = false;
        mLOTWUpdateRequested = false;
        int seen = 0;
        // A player without stars counts as not having seen Tarbo, and the database is then not
        // asked. A failed lookup also gives false.
        mPlayerSeenTarbo = GameSettings::getStarCount(PondleConstants::ST_Pondle) != 0 &&
                           HubQueries::playerEventValue("Player_Seen_Tarbo", seen) && seen != 0;
        // The shell answers at once, so the pages built below already know whether the player is in the USA.
        broadcastMessage(MID_RequestCountryCode);

        _buildUI();

        Kelvane::CurveManager::getManager()->getCurve(&mBounceCurve, kBounceCurvePath, Kelvane::SharedPtr<Kelvane::Callback>());
        // Each visit reads the portal settings afresh (downloads may have changed them); the old store goes.
        PortalSettings::reload();
        _initializeCloudSpeeds();

        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        sound->stopMusic();
        // The groups are started even when music is turned off; the setting only decides whether a
        // theme is chosen and the volume raised below.
        for (int group : kHubMusicGroups)
            sound->playHubMusicFromGroup(group, 2.0f, false);
        if (GameSettings::musicOn)
        {
            sound->setMusicVolume(PondleConstants::MUSIC_VOL);
            _playMusicForCurrentScreen();
        }
    }

    // Without stars the hub is held on page 0, so the remembered page is left alone instead of
    // being overwritten. The camera stays alive until the destructor.
    void Screen_MainMenu_v2::exit()
    {
        if (!mNoStars)
            GameSettings::currentScreenIndex = mCurrentPage;
        if (PondleGame* game = PondleGame::getInstance())
            game->hideAds(ST_MAIN_MENU_V2);
    }

    void Screen_MainMenu_v2::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            kLayoutPath, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_MainMenu_v2::_finishedLoadingWidgets));
    }

    // Goes through the whole list instead of stopping at the first gap, so the log names every
    // missing widget at once. The last test relies on widget 16 being in that list: its type is
    // only read once its presence is proved, and _finishedLoadingWidgets casts it on the strength
    // of this answer.
    bool Screen_MainMenu_v2::_hasRequiredWidgets() const
    {
        bool complete = true;
        for (int id : kRequiredWidgets)
            if (!mWidgetManager->getWidget(id))
            {
                Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "hub layout %s lacks widget %d\n",
                                        kLayoutPath, id);
                complete = false;
            }
        return complete && mWidgetManager->getWidget(16)->mType == Kelvane::WT_SCROLLABLE_CAMERA;
    }

    // An early return leaves mWidgetsLoaded false and mPageScroller null, the state
    // _getSubscreenIDForCurrentIndex checks for. The code below uses required widgets such as 3999
    // and 4000 without a null test because this check has passed.
    void Screen_MainMenu_v2::_finishedLoadingWidgets(void* result)
    {
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built || !_hasRequiredWidgets())
            return;
        for (int id : {7, 99998, 99999})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(false);
        mWidgetsLoaded = true;

        mPageScroller = static_cast<Kelvane::Widget_ScrollableCamera*>(mWidgetManager->getWidget(16));
        mWidgetManager->removeWidget(mPageScroller);
        mWidgetManager->addWidget(mPageScroller, 2);
        mPageScroller->initCamera(mCamera);
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        mPageScroller->setPaginationTextures(textures->getTexture("/Pondle/Textures/btn_pagination_on.webp"),
                                             textures->getTexture("/Pondle/Textures/btn_pagination_off.webp"));
        // On a first load the camera is locked and the arrows are hidden; widget 4000 is hidden
        // and the connection test requested here only on later visits.
        mPageScroller->mCameraLocked = mFirstLoad;
        if (mFirstLoad)
        {
            for (int id : {30, 31})
                if (Kelvane::Widget* arrow = mWidgetManager->getWidget(id))
                    arrow->setVisible(false);
        }
        else
        {
            mWidgetManager->getWidget(4000)->setVisible(false);
            broadcastMessage(MID_RequestConnectionTest);
        }

        // Must be known before _buildPages and _chooseFirstPage, which both depend on it.
        mNoStars = GameSettings::getStarCount(PondleConstants::ST_Pondle) == 0;
        mOpenLOTWPage = false;
        int seenLOTW = 0;
        if (!mNoStars && mFirstLoad && GameSettings::localeIsUSA && GameSettings::isInspiredByContentAvailable() &&
            HubQueries::playerEventValue("PlayerSeenLOTW", seenLOTW))
        {
            // Opens that page once: a stored 0 opens it and is replaced by 1 straight away, so the
            // next first load finds 1 and uses the remembered page. If the lookup fails, the page
            // is not opened.
            mOpenLOTWPage = seenLOTW == 0;
            if (mOpenLOTWPage)
                HubQueries::setPlayerEventValue("PlayerSeenLOTW", 1);
        }

        _buildPropGroup();
        Kelvane::SkeletonActorManager::getInstancePtr()->clearChannel("game");
        _buildPages();
        // Every template goes out of sight, also those of a page kind the hub has no row for.
        for (int id : kTemplates)
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(false);
        _buildFixedControls();
        // Comes after _buildPages, which gives the scroller the pages this index refers to.
        _chooseFirstPage();
        _applySoundSettings();

        GameSettings::currentStoryline = PondleConstants::ST_Pondle;
        _setGameLogoForLanguage();
        // A first load waits for the intro and shows no ads from here; ads are requested only on
        // later visits, and only for a player with stars.
        if (mFirstLoad)
        {
            mIntroReady = true;
            mHubState = HS_INTRO_WAIT;
        }
        else if (!mNoStars)
        {
            if (PondleGame* game = PondleGame::getInstance())
                game->showAds(ST_MAIN_MENU_V2);
        }
        if (Kelvane::Widget* back = mWidgetManager->getWidget(1))
            back->setVisible(false);
        _checkLevelPackProps();
        _checkDailyDose();
        _reportDailyDose();
        // Puts 4000 one layer above 3999.
        mWidgetManager->getWidget(3999)->setLayer(20);
        mWidgetManager->getWidget(4000)->setLayer(21);
        // _chooseFirstPage may have taken the subscreen from the remembered page, while a player
        // without stars is shown page 0; this puts the value back to Pondle.
        if (mNoStars)
            mCurrentSubscreen = SUBSCREEN_PONDLE;
    }

    void Screen_MainMenu_v2::_buildPropGroup()
    {
        auto* group = new Kelvane::Widget_Group(2001, Kelvane::Vector2(0.0f, 0.0f), Kelvane::Vector2(0.2f, 0.2f));
        if (Kelvane::Widget* hiddenLevel = mWidgetManager->getWidget(9999))
            group->addWidget(hiddenLevel);
        for (int id = kFirstProp; id <= kLastProp; ++id)
            if (Kelvane::Widget* prop = mWidgetManager->getWidget(id))
                group->addWidget(prop);
        auto* logo = static_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(101));
        _adjustTextureSize(logo);
        // Recorded after the texture size is adjusted and before the logo joins the group, so
        // nothing the group contributes is part of the base scale.
        mLogoBaseScale = logo->getWorldScale2D();
        group->addWidget(logo);
        group->setLocalPosition2D(Kelvane::Vector2(0.0f, 0.0f));
        mWidgetManager->addWidget(group, 2);
    }

    // Each row takes one page slot, even a storyline the switch does not know, which gets an empty
    // group. That keeps the page index equal to the row offset used by
    // _getSubscreenIDForCurrentIndex. If the query is not valid, no page is built.
    void Screen_MainMenu_v2::_buildPages()
    {
        const float width = screenSize().x;
        Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY, kPagesQuery);
        for (int page = 0; rows.isValid() && rows.next(); ++page)
        {
            const int storyline = rows.getIntAtIndex(0);
            auto* group = new Kelvane::Widget_Group(storyline + 902, Kelvane::Vector2(0.0f, 0.0f),
                                                    Kelvane::Vector2(0.2f, 0.2f));
            switch (storyline)
            {
            case SUBSCREEN_PONDLE:
            case SUBSCREEN_TARBO:
            case SUBSCREEN_STORY_EXTRA:
                // The last argument counts storylines from Pondle, which gives 0 for Pondle
                // itself.
                _createUIStorySubscreen(*group, SubscreenIdentifier(storyline), rows.getStringAtIndex(1),
                                        rows.getStringAtIndex(2), storyline - SUBSCREEN_PONDLE);
                break;
            case SUBSCREEN_SHORTS:
                _createShortsSubscreen(*group, 2, rows.getStringAtIndex(3));
                break;
            case SUBSCREEN_CROSS_PROMOTION:
                _createCrossPromotionSubscreen(*group, 3, rows.getStringAtIndex(3));
                break;
            default:
                break;
            }
            // With a width of 1000, pages 0, 1 and 2 sit at x 350, 1050 and 1750; neighbours are
            // less than a screen apart.
            group->setLocalPosition2D(Kelvane::Vector2(width * (kFirstPageX + kPageSpacing * float(page)), 0.0f));
            mWidgetManager->addWidget(group, 2);
            mSubscreenIds.push_back(storyline);
            mPageScroller->addGroup(group, !mNoStars);
        }
    }

    void Screen_MainMenu_v2::_buildFixedControls()
    {
        auto* group = new Kelvane::Widget_Group(1901, Kelvane::Vector2(0.0f, 0.0f), Kelvane::Vector2(0.2f, 0.2f));
        for (int id : kFixedControls)
            if (Kelvane::Widget* control = mWidgetManager->getWidget(id))
                group->addWidget(control);
        // Can only hide: when the condition holds, the widget keeps the visibility the layout gave
        // it.
        const auto showOnlyIf = [this](int id, bool shown)
        {
            if (Kelvane::Widget* control = mWidgetManager->getWidget(id); control && !shown)
                control->setVisible(false);
        };
        // Without the referral store's address its button would lead nowhere.
        showOnlyIf(3, GameSettings::referralStoreAvailable);
        showOnlyIf(4, GameSettings::enabledFeatures[kFeatureSocialNetwork]);
        showOnlyIf(5, GameSettings::enabledFeatures[kFeatureMicroBlog]);
        _buildLOWScreen();
        // The scroller keeps a movable group at its home plus the camera's x, and the camera's x is the middle
        // of the view: a home half a screen to the left keeps the controls where the layout puts them.
        group->setLocalPosition2D(Kelvane::Vector2(-screenSize().x * 0.5f, 0.0f));
        // With a width of 1000 the group's home is -500; the camera resting at 500 brings it to 0,
        // and the first-load camera at -500 brings it to -1000, so the controls move along with
        // the view.
        mWidgetManager->addWidget(group, 2);
        mPageScroller->addMovableGroup(group);
    }

    // Having no stars overrides everything and gives page 0; after that comes the one-time page at
    // index 2, then the remembered page. The first two cannot clash, since mOpenLOTWPage is only
    // set for a player with stars.
    void Screen_MainMenu_v2::_chooseFirstPage()
    {
        int index = mOpenLOTWPage ? 2 : GameSettings::currentScreenIndex;
        if (mNoStars)
        {
            for (int id : {30, 31})
                if (Kelvane::Widget* arrow = mWidgetManager->getWidget(id))
                    arrow->setVisible(false);
            index = 0;
        }
        mPageScroller->setIndex(index, 0.0f);
        if (mNoStars)
            mPageScroller->setEnabled(false);
        // On a first load the current page and subscreen keep their constructor values, 0 and
        // Pondle, whatever index the scroller was given. Otherwise the page must be set first,
        // because the subscreen lookup uses it as its row offset.
        if (!mFirstLoad)
        {
            mCurrentPage = GameSettings::currentScreenIndex;
            mCurrentSubscreen = _getSubscreenIDForCurrentIndex();
        }
    }

    // The two settings differ when their lookup fails: sound keeps its current flag and volume,
    // while music is flagged as on with its volume untouched.
    void Screen_MainMenu_v2::_applySoundSettings()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        int on = 0;
        if (HubQueries::settingValue("AudioOn", on))
        {
            sound->setSoundVolume(on ? 1.0f : 0.0f);
            GameSettings::soundOn = on != 0;
        }
        GameSettings::musicOn = true;
        if (HubQueries::settingValue("MusicOn", on))
        {
            sound->setMusicVolume(on ? PondleConstants::MUSIC_VOL : 0.0f);
            GameSettings::musicOn = on != 0;
        }
    }

    void Screen_MainMenu_v2::_initializeCloudSpeeds()
    {
        // The remainder runs from 0 to 10000, so speeds lie between 2.8 and 8.0 in steps of
        // 0.00052; a remainder of 5000 gives 5.4.
        for (int i = 0; i < kCloudCount; ++i)
            mCloudSpeeds.push_back(2.8f + 0.00052f * float(std::rand() % 10001));
    }

    // Raises the volume without looking at GameSettings::musicOn, so callers must test that first,
    // as enter() does. Any page other than Pondle and Tarbo, including SUBSCREEN_NONE, gets group
    // 7.
    void Screen_MainMenu_v2::_playMusicForCurrentScreen()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        sound->setMusicVolume(PondleConstants::MUSIC_VOL);
        int group = 7;
        if (mCurrentSubscreen == SUBSCREEN_PONDLE)
            group = 0;
        else if (mCurrentSubscreen == SUBSCREEN_TARBO)
            group = 1;
        sound->switchThemeMusicTo(group);
    }

    // Skips as many rows as the page index, so page 2 reads the third row. A missing scroller, a
    // negative page, a failed query or an index past the last row gives SUBSCREEN_NONE. Matching
    // the built pages relies on DisplayOrder values being distinct, as SQL leaves the order of
    // equal ones open.
    Screen_MainMenu_v2::SubscreenIdentifier Screen_MainMenu_v2::_getSubscreenIDForCurrentIndex() const
    {
        if (!mPageScroller || mCurrentPage < 0)
            return SUBSCREEN_NONE;
        Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY,
                                       "SELECT Storyline FROM HubInfo ORDER BY DisplayOrder LIMIT 1 OFFSET ?",
                                       {Kelvane::DatabaseValue(mCurrentPage)});
        if (!rows.isValid() || !rows.next())
            return SUBSCREEN_NONE;
        return SubscreenIdentifier(rows.getIntAtIndex(0));
    }
}
