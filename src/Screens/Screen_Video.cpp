/*
 * Plays a movie with a tap-to-skip prompt, then moves on to a level or to the chapter select.
 * loadPropertyList has to run before enter, which queues the wait for the movie's end, builds the
 * widgets and requests playback by message. After that, update reports the shrink height and
 * advances the timeline, whose two tracks drive the prompt and the departure. The end of the movie
 * and a skip tap both lead to progressToNextScreen, and mSkipped lets exit tell the two apart for
 * analytics.
 */
#include <Pondle/Screens/Screen_Video.h>

#include <cmath>

#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Canvas.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Actions/Action_WaitForMovieToComplete.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        // Track 0 runs the skip prompt's slide, track 1 the wait for the movie's end.
        const int kPromptTrack = 0;
        const int kMovieTrack = 1;
        // The canvas's event for a tap.
        const int kTapEvent = 3;
        // The prompt slides in and out this fast and stays this long, seconds.
        const float kPromptSlide = 0.3f;
        const float kPromptShown = 2.0f;
        // The movie view covers the top share of the screen.
        const float kMovieHeightShare = 0.45f;
        const float kSkipBarShare = 0.075f;
        // Leaving fades out over half a second, held black for a tenth.
        const float kLeaveFade = 0.5f;
        const float kLeavePause = 0.1f;

        // Reads the current pack, level pack, storyline and bonus flag at each call, so an event
        // carries the values that hold when it is sent.
        std::string packContext()
        {
            return GameSettings::levelPackNameForAnalytics(GameSettings::currentIAPPackIndex,
                                                           GameSettings::currentLevelPackIndex,
                                                           GameSettings::currentStoryline,
                                                           GameSettings::currentLevelIsBonus);
        }

        // Without a key the message goes out bare and the value is ignored.
        void send(int id, const char* key = nullptr, const Kelvane::Property& value = Kelvane::Property())
        {
            Kelvane::Message message(Kelvane::MC_Game, id);
            if (key)
                message.setValueForKey(key, value);
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
        }
    }

    Screen_Video::Screen_Video() : RWScreen(ST_VIDEO), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
        mTimeline.reserve(2);
    }

    Screen_Video::~Screen_Video() = default;

    // Each key is optional, and a missing one leaves its member unchanged. "Intro" chooses between
    // two levels for analytics: true gives INTRO_LEVEL, false gives OUTRO_LEVEL.
    void Screen_Video::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        if (const Kelvane::Property* url = properties.getValueForKey("MovieURL"))
            mMoviePath = url->asString();
        if (const Kelvane::Property* next = properties.getValueForKey("NextLevelName"))
            mNextLevelName = next->asString();
        if (const Kelvane::Property* pack = properties.getValueForKey("PackIndex"))
            mPackIndex = pack->asInt();
        if (const Kelvane::Property* intro = properties.getValueForKey("Intro"))
            mAnalyticsLevel = intro->asBool() ? INTRO_LEVEL : OUTRO_LEVEL;
    }

    void Screen_Video::enter()
    {
        AnalyticsEvents::send(AnalyticsEvents::pageView("screen_video"));
        mMovieShrinkHeight = 1.0f;
        // Actions on one track run one after another, so the callback queued next fires only when
        // this wait is over.
        mTimeline.addActionToTrack(kMovieTrack, Kelvane::CreateActionPtr(new Action_WaitForMovieToComplete()));
        mTimeline.addActionToTrack(
            kMovieTrack, Kelvane::CreateActionPtr(new Kelvane::Action_Callback(
                             Kelvane::CreateMemberCallbackPtr(*this, &Screen_Video::progressToNextScreen), nullptr)));
        _buildUI();
        playMovie(mMoviePath);
    }

    // Places the widgets by shares of the screen. On a 1080 by 1920 screen the skip bar is 144
    // high and centred at 1843.2, so it reaches from 1771.2 to 1915.2 and stays inside the screen.
    void Screen_Video::_buildUI()
    {
        const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
        const Kelvane::Vector2 centre = size * 0.5f;
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();

        auto* tapArea = new Kelvane::Widget_Canvas(W_TAP_AREA, centre, size);
        tapArea->setLayer(0);
        mWidgetManager->addWidget(tapArea, 5);

        auto* backdrop = new Kelvane::Widget_Label(W_BACKDROP, centre, size, textures->getTexture("/Pondle/Textures/black.webp"));
        backdrop->setLayer(0);
        mWidgetManager->addWidget(backdrop, 0);

        // Kept in a member because handleEvent shrinks the movie by this same height, so the room
        // made matches the prompt.
        mSkipBarHeight = size.y * kSkipBarShare;
        auto* prompt = new Kelvane::Widget_Label(
            W_SKIP_PROMPT, Kelvane::Vector2(size.x * 0.5f, size.y * 0.96f), Kelvane::Vector2(size.x * 0.95f, mSkipBarHeight),
            textures->getTexture("/Pondle/Textures/transparent_black.webp"),
            Kelvane::TextManager::getString("CINEMATIC_SKIP_PROMPT"), "normal", 0.05f, 0.05f, 0.2f, 0.2f,
            Kelvane::Widget_Label::VA_CENTER, Kelvane::Widget_Label::HA_CENTER);
        prompt->mTextColor = Kelvane::Color(255, 255, 255, 255);
        prompt->setLayer(6);
        prompt->setVisible(false);
        mWidgetManager->addWidget(prompt, 6);
    }

    void Screen_Video::_sendGagEvent(const char* action) const
    {
        AnalyticsEvent event = AnalyticsEvents::gameAction(packContext(), action);
        event.properties.setValueForKey("level", Kelvane::Property(mAnalyticsLevel));
        AnalyticsEvents::send(event);
    }

    void Screen_Video::playMovie(const std::string& path)
    {
        // Opens the pair of events for one showing: "gag_skip" or "gag_completed" follows,
        // depending on how the screen is left.
        _sendGagEvent("gag_start");
        const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
        Kelvane::Message request(Kelvane::MC_Game, MID_RequestPlayMovie);
        request.setValueForKey("MovieURL", Kelvane::Property(path));
        // Truncated to whole units: a screen height of 1334 gives 600.3, which is sent as 600.
        request.setValueForKey("Rect", Kelvane::Property(Kelvane::Rect(0.0f, 0.0f, std::trunc(size.x),
                                                                       std::trunc(size.y * kMovieHeightShare))));
        // A looping movie would not come to the end that the wait on the movie track needs.
        request.setValueForKey("Loop", Kelvane::Property(false));
        Kelvane::BroadcastManager::getInstancePtr()->messageTx(request);
    }

    void Screen_Video::update(float dt, bool)
    {
        mWidgetManager->update(dt);
        // Sent before the timeline runs, so a height changed by a slide goes out with the next
        // update.
        send(MID_RequestMovieFrame, "ShrinkHeight", Kelvane::Property(mMovieShrinkHeight));
        mTimeline.execute(dt);
    }

    void Screen_Video::draw(int layer)
    {
        if (layer != 0)
            _drawWidgets();
    }

    void Screen_Video::notifyTransitionPhaseChange(unsigned int phase)
    {
        // exit sends the same request, so the receiver can get more than one stop for one movie.
        if (phase == 0)
            send(MID_RequestStopMovie);
    }

    // A tap has three outcomes: with the prompt showing it skips, with the movie playing it brings
    // up the prompt, and otherwise it resumes the movie. Without a game instance the last two do
    // nothing.
    void Screen_Video::handleEvent(int, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*)
    {
        if (ret.valInt != kTapEvent)
            return;
        if (mSkipPromptShown)
        {
            _sendGagEvent("gag_skip");
            // Set before leaving, since exit reads it to hold back "gag_completed".
            mSkipped = true;
            progressToNextScreen(nullptr);
            return;
        }
        PondleGame* game = PondleGame::getInstance();
        if (game && game->isVideoPlaying())
        {
            // The movie slides up to make room for the prompt, which stays a while before the movie takes the
            // whole screen again.
            mTimeline.mTracks[kPromptTrack]->clear();
            // The track was emptied first because a tap during the closing slide finds
            // mSkipPromptShown already false; without that, the new prompt would wait behind the
            // rest of the old sequence.
            auto* showing = new Kelvane::ActionConcurrent();
            // Runs alongside the slide rather than after it, so a second tap within the first 0.3
            // seconds already counts as a skip.
            showing->addAction(new Kelvane::Action_Callback(
                Kelvane::CreateMemberCallbackPtr(*this, &Screen_Video::_showSkip), nullptr));
            // Writes straight into mMovieShrinkHeight through the pointer; update passes the value
            // on in its messages.
            showing->addAction(new Kelvane::Action_FloatLerpTo(&mMovieShrinkHeight, mSkipBarHeight, kPromptSlide));
            auto* hiding = new Kelvane::ActionConcurrent();
            hiding->addAction(new Kelvane::Action_Callback(
                Kelvane::CreateMemberCallbackPtr(*this, &Screen_Video::_hideSkip), nullptr));
            hiding->addAction(new Kelvane::Action_FloatLerpTo(&mMovieShrinkHeight, 0.0f, kPromptSlide));
            // Queued in this order, the prompt is up for about 2.3 seconds: 0.3 of opening slide
            // and 2.0 of delay. It is hidden as the closing slide starts.
            mTimeline.addActionToTrack(kPromptTrack, Kelvane::CreateActionPtr(showing));
            mTimeline.addActionToTrack(kPromptTrack, Kelvane::CreateActionPtr(new Kelvane::Action_Delay(kPromptShown)));
            mTimeline.addActionToTrack(kPromptTrack, Kelvane::CreateActionPtr(hiding));
        }
        else if (game)
        {
            game->resumeMovieImmediate();
        }
    }

    // Sets the flag that turns the next tap into a skip. The parameter is unused and only fits the
    // callback's signature.
    void Screen_Video::_showSkip(void*)
    {
        mSkipPromptShown = true;
        if (Kelvane::Widget* prompt = mWidgetManager->getWidget(W_SKIP_PROMPT))
            prompt->setVisible(true);
    }

    void Screen_Video::_hideSkip(void*)
    {
        mSkipPromptShown = false;
        if (Kelvane::Widget* prompt = mWidgetManager->getWidget(W_SKIP_PROMPT))
            prompt->setVisible(false);
    }

    // Reached from the movie track's callback or from a skip tap. Members are still read after
    // popAllScreens, so this object must outlive the whole call.
    void Screen_Video::progressToNextScreen(void*)
    {
        // Emptying the movie's track first keeps its end from leaving a second time.
        mTimeline.mTracks[kMovieTrack]->clear();
        _hideSkip(nullptr);
        Kelvane::ScreenManager::popAllScreens();
        Kelvane::PropertyList fade;
        fade.setValueForKey(Kelvane::Transition::tk_pauseLength, Kelvane::Property(kLeavePause));
        Kelvane::ScreenManager::commitScreenChanges(ScreenSettings::TRANSITION_FADE, kLeaveFade, fade);
        if (!mNextLevelName.empty())
        {
            // With a next level named, the method ends here, so no ads are requested on the way
            // into a level.
            GameSettings::goPlayLevel(mNextLevelName, true, -1, false, false);
            return;
        }
        Kelvane::PropertyList chapter;
        // Names the pack after this movie's own: a PackIndex of 2 sends 3.
        chapter.setValueForKey("DollyToPackIndex", Kelvane::Property(mPackIndex + 1));
        ScreenSettings::goChapterSelect(false, chapter);
        if (PondleGame* game = PondleGame::getInstance())
            game->showAds(static_cast<int>(mName));
    }

    void Screen_Video::exit()
    {
        // Leaving without a skip tap is reported as completed. Both events come from one flag, so
        // a showing does not send the two together.
        if (!mSkipped)
            _sendGagEvent("gag_completed");
        send(MID_RequestStopMovie);
    }
}
