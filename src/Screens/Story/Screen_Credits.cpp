/*
 * Runs the credits screen: a widget layout loaded through a callback, with star seeds falling over
 * it in repeating waves. Entering creates the stars and queues the first wave; each update
 * advances the star timeline and queues another wave once every star's track is empty. A page
 * button only records which page is wanted and asks for a connection test, and the page opens when
 * the answer arrives as a message. The version label works the same way, asked for once the layout
 * is built and filled in when the reply comes.
 */
#include <Pondle/Screens/Story/Screen_Credits.h>

#include <algorithm>
#include <cstdlib>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Actions/Action_ObjectTweens.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Screens/Boot/ScreenSettings.h>
#include <Pondle/Screens/Boot/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        // The "URLName" of each pending page 0 .. 3: help, home, terms of use, privacy policy.
        const int kPageURLNames[] = {4, 5, 2, 3};
        // Positions are fractions of the screen's width or height, with y growing downwards. Waves
        // start above the top edge (y below 0) and land just under the bottom (1.09). A later wave
        // falls 1.4 + 1.09 = 2.49 screen heights against 1.39 for the first, in the same range of
        // durations, so its stars move faster.
        const float kFirstWaveX[] = {0.19f, 0.5f, 0.81f};
        const float kFurtherFirstWaveX = 0.09f;
        const float kFirstWaveDelay = 0.25f;
        const float kFirstWaveY = -0.3f;
        const float kLaterWaveY = -1.4f;
        const float kLandingY = 1.09f;
        const float kMaxX = 0.91f;

        // A random number's share of its range 0 .. 10000.
        float spread(int r) { return static_cast<float>(r % 10001); }

        // The version label's layout text with its one string field filled in; the text comes from content, so
        // it is never used as a printf format.
        std::string withVersion(const std::string& format, const std::string& version)
        {
            // Only the first "%s" is replaced: "v%s" with "1.2" gives "v1.2". A text without the
            // field comes back unfilled, and either result is cut to 127 bytes.
            const std::size_t field = format.find("%s");
            const std::string filled =
                field == std::string::npos ? format : format.substr(0, field) + version + format.substr(field + 2);
            return filled.substr(0, 127);
        }
    }

    Screen_Credits::Screen_Credits() : RWScreen(ST_CREDITS), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
        mStarTimeline.reserve(STAR_COUNT);
    }

    Screen_Credits::~Screen_Credits()
    {
        // The queued actions were given plain pointers to the stars, so they are dropped before
        // the stars are deleted.
        mStarTimeline.clearActions();
        for (StarSeed* star : mStars)
            delete star;
    }

    void Screen_Credits::enter()
    {
        AnalyticsEvents::send(AnalyticsEvents::pageView("screen_credits"));
        _buildUI();
        const float height = Kelvane::ScreenCoord::sScreenSize.y;
        for (int i = 0; i < STAR_COUNT; ++i)
        {
            auto* star = new StarSeed(Kelvane::Vector2(), 0.0f, Kelvane::Vector2(1.0f, 1.0f));
            star->init("/Pondle/Objects/star.hs", Kelvane::PropertyList(), Kelvane::SharedPtr<Kelvane::Callback>());
            // The screen draws y downwards.
            star->setLocalScale2D(Kelvane::Vector2(0.01f * height, -0.01f * height));
            star->mDecorative = true;
            mStars.push_back(star);
        }
        _resetStars();
    }

    void Screen_Credits::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            "/Pondle/Data/SN_Credits.xml", mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_Credits::_finishedLoadingWidgets));
    }

    void Screen_Credits::_finishedLoadingWidgets(void* result)
    {
        // Any other result leaves the layout untouched, and the version is not asked for either.
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        // Asked for only now, because the reply is written into a label that the layout has to
        // contain first.
        broadcastMessage(MID_RequestVersion);
        ScreenSettings::setTextToSmallestScale(mWidgetManager, W_SHARED_SCALE_FIRST, W_SHARED_SCALE_LAST,
                                               ScreenSettings::ANY_TEXT_WIDGET);
        // The four page buttons stand in two rows of one size: their captions read at one size too. They are
        // the only buttons from the terms button's id to the home page's.
        ScreenSettings::setTextToSmallestScale(mWidgetManager, W_TERMS, W_HOME, Kelvane::WT_PUSH_BUTTON);
        if (Kelvane::TextManager::mCurrentLanguage == Kelvane::RUSSIAN)
            if (Kelvane::Widget* first = mWidgetManager->getWidget(W_SHARED_SCALE_FIRST))
                first->setVisible(false);
    }

    // Star i always uses track i. Its track holds a delay followed by the fall, and a spin, if
    // there is one, runs alongside the fall.
    void Screen_Credits::_resetStars()
    {
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        float previousX = 0.0f;
        for (std::size_t i = 0; i < mStars.size(); ++i)
        {
            StarSeed* star = mStars[i];
            float x = 0.0f;
            float y = kLaterWaveY;
            float delay = kFirstWaveDelay;
            bool spins = false;
            if (mFirstWave)
            {
                x = i < 3 ? kFirstWaveX[i] : kFurtherFirstWaveX;
                y = kFirstWaveY;
                star->makeHappy();
            }
            else
            {
                // Later stars stand 0.28 to 0.40 of the width right of the one before: from 0.09,
                // the second lands in 0.37 to 0.49 and the third in 0.65 to 0.89. With three stars
                // the cap at 0.91 is therefore not reached; it would hold back further ones.
                const int r = std::rand();
                // The stars spread left to right across the wave.
                x = i == 0 ? kFurtherFirstWaveX : previousX / screen.x + 0.28f + spread(r) * 0.000012f;
                x = x > 0.0f ? std::min(x, kMaxX) : 0.0f;
                // 0 to 6 seconds, so the stars of one wave come down apart from each other.
                delay = spread(std::rand()) * 0.0006f;
                // Of the 100 values, 0 to 45 make a happy star (46%) and 84 to 99 an afraid,
                // spinning one (16%). The 38 between are split evenly by another draw into sad and
                // abandoned.
                const int mood = std::rand() % 100;
                if (mood <= 45)
                    star->makeHappy();
                else if (mood > 83)
                {
                    star->makeAfraid();
                    spins = true;
                }
                else if (std::rand() % 2 == 1)
                    star->makeSad();
                else
                    star->wasAbandoned();
            }
            // A star that spun in the last wave still has its final angle, so it is set upright
            // before it falls again.
            star->setLocalAngleZ(0.0f);
            star->setLocalPosition2D(Kelvane::Vector2(x * screen.x, y * screen.y));
            // Kept in pixels, which is why the next star divides it by the screen width again.
            previousX = x * screen.x;

            // 6.5 to 8.5 seconds. The spin is given the same duration, so it ends together with
            // the fall.
            const float duration = 6.5f + spread(std::rand()) * 0.0002f;
            auto* fall = new Kelvane::ActionConcurrent();
            fall->addAction(new Action_MoveInteractiveObject(
                star, Kelvane::Vector2(x * screen.x, kLandingY * screen.y), duration, false));
            if (spins)
                fall->addAction(new Action_RotateInteractiveObject(star, 7.5f + spread(std::rand()) * 0.00215f,
                                                                   duration));
            auto* wave = new Kelvane::ActionSequence();
            wave->addAction(new Kelvane::Action_Delay(delay));
            wave->addAction(fall);
            mStarTimeline.addActionToTrack(static_cast<int>(i), Kelvane::CreateActionPtr(wave));
        }
        // Cleared after the loop, so that all stars of the first wave get the fixed places and the
        // happy mood.
        mFirstWave = false;
    }

    void Screen_Credits::update(float dt, bool)
    {
        mStarTimeline.execute(dt);
        bool allDone = true;
        // One star still waiting or falling holds back the next wave for all. With the longest
        // delay and fall, a later wave takes up to 6 + 8.5 = 14.5 seconds.
        for (int track = 0; track < STAR_COUNT; ++track)
            allDone = allDone && mStarTimeline.getActionUnitsForTrack(track) == 0;
        if (allDone)
            _resetStars();
        mWidgetManager->update(dt);
        for (StarSeed* star : mStars)
            star->update(dt);
    }

    void Screen_Credits::draw(int layer)
    {
        if (layer == 0)
            return;
        _startScreenPass();
        // Widgets go into the batch before the stars, so the stars fall in front of them.
        mWidgetManager->drawAll(mSpriteBatch);
        for (StarSeed* star : mStars)
            star->draw(&mSpriteBatch, InteractiveObject::DL_Front, false, 0.2f);
        mSpriteBatch.flush();
    }

    void Screen_Credits::backKeyPressed()
    {
        // The back button comes through here too, so pressing both it and the back key leaves only
        // once.
        if (mLeaving)
            return;
        mLeaving = true;
        ScreenSettings::goSettings(false, Kelvane::PropertyList());
    }

    void Screen_Credits::_askForPage(int page)
    {
        // Stored before the request goes out, so that an answer arriving during the broadcast
        // already finds it. There is one slot: a second button pressed before the answer replaces
        // the first page.
        mPendingPage = page;
        broadcastMessage(MID_RequestConnectionTest);
    }

    void Screen_Credits::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        switch (widgetId)
        {
        case W_BACK:
            backKeyPressed();
            break;
        case W_TERMS:
            _askForPage(2);
            break;
        case W_PRIVACY:
            _askForPage(3);
            break;
        case W_HELP:
            _askForPage(0);
            break;
        case W_HOME:
            _askForPage(1);
            break;
        default:
            break;
        }
    }

    bool Screen_Credits::messageRx(const Kelvane::Message& message)
    {
        // Only the answer to this screen's own request opens a page or tells of the missing network; answers
        // other screens asked for pass by.
        if (message.mID == MID_NotifyConnectionTest && mPendingPage >= 0 && mPendingPage < NO_PAGE)
        {
            // An answer without the property counts as not connected.
            const Kelvane::Property* connected = message.mProperties.getValueForKey("IsConnected");
            if (!connected || connected->asInt() == 0)
                ScreenSettings::goNoInternetDialogue();
            else
            {
                Kelvane::Message open(Kelvane::MC_Game, MID_RequestOpenPageInGame);
                // The page number is an index, not the value sent: the home button asks for page
                // 1, which sends 5. The range check above keeps the index inside the table.
                open.setValueForKey("URLName", Kelvane::Property(kPageURLNames[mPendingPage]));
                Kelvane::BroadcastManager::getInstancePtr()->messageTx(open);
            }
            // Emptied whether or not the page opened, so a further answer does nothing until a
            // button is pressed again.
            mPendingPage = NO_PAGE;
        }
        else if (message.mID == MID_NotifyVersion)
        {
            // Null when the widget is missing or is not a label, and the version is then dropped.
            // A reply without a version fills the field with nothing.
            auto* label = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_VERSION));
            const Kelvane::Property* version = message.mProperties.getValueForKey("version");
            if (label)
                label->setText(withVersion(label->mText, version ? version->asString() : std::string()));
        }
        return false;
    }
}
