// The results screen's score and stars: reading the results, the star seeds that light up or grey one after
// another, the score rows that pop in, the total and its sound, the score message, the fading notification
// line, the clock, the bobbing rows and the bonus level's times. The reveal runs on track 5.

#include <Pondle/Screens/Screen_ResultsPortal.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Sprites/Sprite.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Actions/Action_SetValue.h>
#include <Pondle/Actions/Action_WidgetScaleByCurveWithAnchor.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Interactive/StarSeed.h>
#include <Pondle/Screens/Screen_Game.h>

namespace Pondle
{
    using Kelvane::Color;
    using Kelvane::Property;
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        const Color SCORE_COLOR(255, 255, 255, 255);
        const Color MAXED_SCORE_COLOR(255, 255, 255, 255);
        const Color CLOCK_COLOR(255, 150, 0, 255);
        const Color EARNED_STAR_COLOR(255, 255, 255, 255);
        const Color MISSED_STAR_COLOR(200, 200, 200, 255);
        const char* const STAR_FILE = "/Pondle/Objects/star.hs";
        const char* const TARBO_STAR_FILE = "/Pondle/Objects/tarbo_star.hs";
        const int ROW_SOUND_GROUP = 51;
        // Ordered from the lowest total to the highest; _showScoreUI picks an entry by the
        // thresholds 2999 and 4999.
        const int TOTAL_SOUND_GROUPS[] = {20, 21, 22};
        const int FINAL_SCORE_SOUND_GROUP = 112;
        const int STAR_SOUND_PONDLE = 10;
        const int STAR_SOUND_TARBO = 13;
        const int MISSED_STAR_SOUND = 23;
        // Notification times are read off a timer that counts down. A first line starts at 5.0,
        // stays invisible until 3.5, fades in until 2.8, holds, and fades out from 0.7 to 0. Later
        // lines start at 3.75, so they wait 0.25 seconds instead of 1.5 before fading in.
        const float NOTIFICATION_FIRST_TIME = 5.0f;
        const float NOTIFICATION_NEXT_TIME = 3.75f;
        const float NOTIFICATION_FADE_IN_FROM = 3.5f;
        const float NOTIFICATION_FADE_IN_TO = 2.8f;
        const float NOTIFICATION_FADE = 0.7f;
        const float BOB_HEIGHT = 15.0f;
        const float POST_SCORE_SOUND_DELAY = 3.0f;
        const int CLOCK_SEGMENTS = 16;

        // Gives null both for a missing widget and for one that is not a label, so callers need a
        // single check.
        Kelvane::Widget_Label* asLabel(Kelvane::Widget* widget) { return dynamic_cast<Kelvane::Widget_Label*>(widget); }

        // Prefers the first background sprite and falls back to the first foreground one. The
        // result is null when the seed has neither, and callers test for that.
        Kelvane::Sprite* firstSprite(const StarSeed& seed)
        {
            if (!seed.mBackgroundSprites.empty())
                return seed.mBackgroundSprites[0].sprite;
            return seed.mForegroundSprites.empty() ? nullptr : seed.mForegroundSprites[0].sprite;
        }

        // Pads to at least two digits, so 7 becomes "07"; larger numbers keep their full length.
        std::string twoDigits(int value)
        {
            char text[16];
            std::snprintf(text, sizeof text, "%02d", value);
            return text;
        }
    }

    // ---- reading the results ----

    void Screen_ResultsPortal::_updateWidgetsWithLoadedProperties(const Kelvane::PropertyList& results)
    {
        // Loads one set of results into the screen and rebuilds what depends on them. The flags of
        // the previous results are cleared first, because mScoreShown would otherwise block the
        // new reveal and an old collectible would be announced again.
        mGagOver = false;
        mScoreShown = false;
        mPendingCollectibleID.clear();
        // A key that is absent leaves the member as it was instead of setting it to zero.
        const auto readInt = [&results](const char* key, int& into) {
            if (results.keyExists(key))
                into = results[key].asInt();
        };
        // The -1 start tells an absent star count from a real zero: 0 is stored as no stars, while
        // an absent or negative value keeps mStars.
        int stars = -1;
        readInt("Stars", stars);
        if (stars >= 0)
            mStars = static_cast<float>(stars);
        readInt("BonusTime", mBonusTime);
        readInt("OverflowDropCount", mOverflowDropCount);
        readInt("ScoreStars", mStarScore);
        readInt("ScoreTime", mTimeScore);
        readInt("ScoreOverflow", mOverflowScore);
        readInt("ScoreTotal", mTotalScore);
        if (results.keyExists("IsHighScore"))
            mIsHighScore = results["IsHighScore"].asInt() != 0;
        if (results.keyExists("LocationTag"))
            mLocationTag = results["LocationTag"].asString();
        if (results.keyExists("CollectibleID"))
            mPendingCollectibleID = results["CollectibleID"].asString();
        // The two times come from the properties stored with the screen, not from the results
        // passed in.
        if (mStoredProperties.keyExists("TimeUsed"))
            mTimeUsed = mStoredProperties["TimeUsed"].asInt();
        if (mStoredProperties.keyExists("TimeRequired"))
            mTimeRequired = mStoredProperties["TimeRequired"].asInt();
        // Unlike the values above, these two flags fall back to false when their key is absent, so
        // a first is not carried over from earlier results.
        mIsFirstTristar = results.keyExists("IsFirstTristar") && results["IsFirstTristar"].asInt() == 1;
        mIsFirstCollectible = results.keyExists("IsFirstCollectible") && results["IsFirstCollectible"].asInt() == 1;

        // Has to run before the seeds and the notifications are made. It sets mStarsShown to zero,
        // which is where _createStarSeeds starts counting, and it empties the notification lines
        // that _queueNotifications fills.
        _resetUI();
        if (mTimeUsed != -1)
            _setText(W_TIME_USED, _getTime(mTimeUsed));
        // The star count of a bonus level is worked out from its time and replaces the one read
        // above. It must be settled before _startScoreBonus queues the reveal that reads it.
        if (mIsBonus)
            _chooseBonusStars();
        _createStarSeeds();
        if (mIsBonus)
            _startScoreBonus();
        // Blanked before _queueNotifications, which may write the first line into the same widget.
        _setText(W_NOTIFICATION, "");
        _setText(W_SHARE_LABEL, "");
        _layoutForLanguage();
        _showCollectible();
        _queueNotifications();

        Kelvane::PropertyList likes;
        likes.setValueForKey("LevelPackID", Property(GameSettings::currentLevelPackFacebookName));
        likes.setValueForKey("LevelID", Property(GameSettings::currentLevelIndex + 1));
        _broadcast(MID_NotifyLevelResults, likes);
        _publishLevelResultsToFacebook();
    }

    // Rates a bonus time from 3 stars down to 0, testing the 3 star limit first. Each limit is cut
    // down to whole seconds and is inclusive: a limit of 37.8 becomes 37, so 37 seconds earns the
    // rating and 38 does not.
    int Screen_ResultsPortal::bonusStars(int used, int required)
    {
        if (used <= static_cast<int>(static_cast<float>(required) * BONUS_3_STAR_MULTIPLIER))
            return 3;
        if (used <= static_cast<int>(static_cast<float>(required) * BONUS_2_STAR_MULTIPLIER))
            return 2;
        return used <= static_cast<int>(static_cast<float>(required) * BONUS_1_STAR_MULTIPLIER) ? 1 : 0;
    }

    void Screen_ResultsPortal::_chooseBonusStars()
    {
        const int stars = bonusStars(mTimeUsed, mTimeRequired);
        mStars = static_cast<float>(stars);
        // The hint about the next star is prepared when the run took at least one whole second
        // longer than required. Equal or faster times skip it.
        if (mTimeUsed - mTimeRequired >= 1)
        {
            const float multipliers[] = {BONUS_1_STAR_MULTIPLIER, BONUS_2_STAR_MULTIPLIER, BONUS_3_STAR_MULTIPLIER};
            // The multipliers are ordered by star, so the number of stars earned is also the index
            // of the next one. With 1 star the index is 1, which picks the 2 star limit; 3 stars
            // are held at index 2 to stay inside the array. The marker ids must follow the same
            // order without gaps.
            const int next = std::min(stars, 2);
            mTimeRequirementLabel = _widget(W_TIME_NEEDED);
            mTimeRequirementMarker = _widget(W_MARKER_ONE_STAR + next);
            _setText(W_TIME_NEEDED,
                     _getTime(static_cast<int>(static_cast<float>(mTimeRequired) * multipliers[next])));
        }
        // Bonus results show these buttons without text, and the font is fitted again after the
        // text has gone.
        for (int id : {W_REPLAY, W_LEVELS, W_COLLECTION})
            if (auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(_widget(id)))
            {
                button->mText.clear();
                button->_resizeFont();
            }
    }

    // Puts a star seed at the position, angle and scale of each star widget that exists. The seeds
    // are made before the reveal starts and stay invisible until _setStarColor gives them a
    // colour.
    void Screen_ResultsPortal::_createStarSeeds()
    {
        // The gameplay screen is consulted for its preset when the results sit over a game; the
        // stand-alone screen uses the ordinary star.
        const bool tarbo = !_standAlone() && _game() && _game()->isGamePreset(1);
        for (int i = mStarsShown; i < 3; ++i)
        {
            Kelvane::Widget* place = _widget(W_STAR_FIRST + i);
            if (!place)
                continue;
            auto* seed = new StarSeed(place->getLocalPosition2D(), place->getLocalAngleZ(), place->getLocalScale2D());
            seed->init(tarbo ? TARBO_STAR_FILE : STAR_FILE, Kelvane::PropertyList(), Kelvane::SharedPtr<Kelvane::Callback>());
            // Zero alpha hides the seed while it already exists, so the reveal has only to change
            // its colour.
            seed->setColor(Color(0, 0, 0, 0));
            seed->mBobPhase = ROW_PHASES[i];
            mStarSeeds[i] = seed;
            // Makes sure the index below exists even if an earlier star widget was missing. After
            // the first pass the size is already 3 and this changes nothing.
            mStarSpriteSizes.resize(3);
            if (firstSprite(*seed))
                mStarSpriteSizes[static_cast<size_t>(i)] = seed->getSpriteWorldSizeAt(0);
        }
    }

    void Screen_ResultsPortal::_layoutForLanguage()
    {
        const Kelvane::Language language = Kelvane::TextManager::mCurrentLanguage;
        Kelvane::Widget* caption = _widget(W_SHARE_CAPTION);
        Kelvane::Widget* shareLabel = _widget(W_SHARE_LABEL);
        // These three languages get the wider share texts, provided both widgets exist. The
        // positions are worked out before the new scale is applied, so the bonus offset uses the
        // label's earlier height.
        if ((language == Kelvane::GERMAN || language == Kelvane::JAPANESE || language == Kelvane::RUSSIAN) && caption &&
            shareLabel)
        {
            const Vector2 wide(1.8f, 1.0f);
            if (mIsBonus)
            {
                // The midpoint is taken before either widget moves. The label goes there and the
                // caption sits one label height away from it, at the smaller y.
                const Vector2 middle = (caption->getLocalPosition2D() + shareLabel->getLocalPosition2D()) * 0.5f;
                shareLabel->setLocalPosition2D(middle);
                caption->setLocalPosition2D(
                    Vector2(middle.x, middle.y - shareLabel->mBaseSize.y * shareLabel->getWorldScale2D().y));
            }
            else if (Kelvane::Widget* panel = _widget(W_SCORE_PANEL))
            {
                // Spreads the two texts around the panel's position by shares of its width. For a
                // panel at x 500 that is 400 wide, the caption lands at 420 and the label at 590.
                const Vector2 at = panel->getLocalPosition2D();
                const float width = panel->mBaseSize.x * panel->getWorldScale2D().x;
                const float y = caption->getLocalPosition2D().y;
                caption->setLocalPosition2D(Vector2(at.x - 0.2f * width, y));
                shareLabel->setLocalPosition2D(Vector2(at.x + 0.225f * width, y));
                if (Kelvane::Widget* line = _widget(W_NOTIFICATION))
                    line->setLocalPosition2D(
                        Vector2(line->getLocalPosition2D().x,
                                at.y + 0.5f * panel->mBaseSize.y * panel->getWorldScale2D().y +
                                    0.75f * line->mBaseSize.y * line->getWorldScale2D().y));
            }
            caption->setLocalScale2D(wide);
            shareLabel->setLocalScale2D(wide);
        }
        // Japanese passes through both blocks. With both widgets present its label is first set to
        // 1.8 by 1.0 and then becomes 1.98 by 0.8; the Chinese languages start from the scale the
        // label already has.
        if ((language == Kelvane::JAPANESE || language == Kelvane::CHINESE_SIMPLIFIED ||
             language == Kelvane::CHINESE_TRADITIONAL) &&
            shareLabel)
        {
            const Vector2 scale = shareLabel->getLocalScale2D();
            shareLabel->setLocalScale2D(Vector2(scale.x * 1.1f, scale.y * 0.8f));
            const Vector2 at = shareLabel->getLocalPosition2D();
            shareLabel->setLocalPosition2D(Vector2(at.x, at.y * 1.03f));
        }
    }

    void Screen_ResultsPortal::_showCollectible()
    {
        Kelvane::Widget* picture = _widget(W_COLLECTIBLE_PICTURE);
        auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(_widget(W_COLLECTION));
        auto* pictureLabel = asLabel(picture);
        // The picture is tied to the button once. The search keeps later results on the same
        // screen from adding the label a second time.
        if (button && pictureLabel && std::find(button->mLabels.begin(), button->mLabels.end(), pictureLabel) ==
                                          button->mLabels.end())
            button->addLabel(pictureLabel);
        // Bonus results offer the collection button but never the picture. Other results show both
        // when a collectible is pending, and otherwise leave their visibility untouched.
        if (mIsBonus)
        {
            _show(W_COLLECTION, true);
            _show(W_COLLECTIBLE_PICTURE, false);
        }
        else if (!mPendingCollectibleID.empty())
        {
            gotCollectibleAfterLevelComplete(mPendingCollectibleID);
            _show(W_COLLECTIBLE_PICTURE, true);
            _show(W_COLLECTION, true);
        }
    }

    void Screen_ResultsPortal::_queueNotifications()
    {
        Kelvane::Widget_Label* line = asLabel(_widget(W_NOTIFICATION));
        // The fades overwrite the label's own colour, so they work from this stored one.
        if (line)
            mNotificationBaseColor = line->mTextColor;
        mNotificationLines.clear();
        mNotificationIndex = 0;
        mKeepLastNotification = false;
        if (mBonusTime > 0)
        {
            // Minutes stay unpadded and seconds get two digits: 125 is shown as 2:05 and 60 as
            // 1:00.
            const int seconds = mBonusTime % 60;
            mNotificationLines.push_back(Kelvane::TextManager::getString("BONUS_TIME") + " " +
                                         std::to_string(mBonusTime / 60) + ":" + (seconds < 10 ? "0" : "") +
                                         std::to_string(seconds));
        }
        if (mIsHighScore && !mIsBonus)
        {
            mNotificationLines.push_back(Kelvane::TextManager::getString("HI_SCORE"));
            // The flag keeps whichever line turns out to be last, not this one in particular. If a
            // collectible line follows, the high score line still fades out and the collectible
            // line stays.
            mKeepLastNotification = true;
        }
        if (!mPendingCollectibleID.empty())
        {
            mNotificationLines.push_back(Kelvane::TextManager::getString("FIRST_COLLECTIBLE"));
            mKeepLastNotification = true;
        }
        if (!mNotificationLines.empty())
        {
            // The first line is written now, but _updateNotifications keeps it transparent for the
            // first 1.5 seconds.
            _setText(W_NOTIFICATION, mNotificationLines[0]);
            mNotificationTimer = NOTIFICATION_FIRST_TIME;
        }
    }

    // ---- the hidden start ----

    void Screen_ResultsPortal::_resetUI()
    {
        // Relies on the label ids being consecutive from W_LABEL_TIME to W_LABEL_EXTRA; an id
        // placed between them would be set to "0" as well.
        for (int id = W_LABEL_TIME; id <= W_LABEL_EXTRA; ++id)
            _setText(id, "0");
        _setupScoreUI();
    }

    // Returns the score to its hidden start, both for new results and when play is handed back by
    // a next or a replay. It leaves mScoreShown alone, so a tap after a next or a replay cannot
    // start the reveal again.
    void Screen_ResultsPortal::_setupScoreUI()
    {
        mStarsShown = 0;
        mClockValue = 0;
        _show(W_TAP_AREA, true);
        // The colour is restored along with hiding, since the previous reveal may have given a row
        // the maxed colour.
        for (int id : {W_LABEL_TIME, W_LABEL_STARS, W_LABEL_OVERFLOW, W_LABEL_TOTAL})
        {
            _show(id, false);
            if (Kelvane::Widget_Label* label = asLabel(_widget(id)))
                label->mTextColor = SCORE_COLOR;
        }
        for (int id : {W_ICON_TIME, W_ICON_STARS, W_ICON_OVERFLOW, W_ICON_OVERFLOW_TARBO, W_BURST, W_SCORE_MESSAGE})
            _show(id, false);
        // The seeds are kept and only made transparent.
        for (StarSeed* seed : mStarSeeds)
            if (seed)
                seed->setColor(Color(0, 0, 0, 0));
        // A line kept from these results would otherwise stay in the portal over the next level.
        mNotificationLines.clear();
        mNotificationIndex = 0;
        _setText(W_NOTIFICATION, "");
    }

    // ---- the reveal ----

    void Screen_ResultsPortal::_addPop(Kelvane::ActionConcurrent& group, int widgetId, float magnitude, float duration)
    {
        // A widget that the layout lacks adds nothing to the group, so callers can list optional
        // ones without checking.
        if (Kelvane::Widget* widget = _widget(widgetId))
            group.addAction(new Action_WidgetScaleByCurveWithAnchor(widget, magnitude, duration, 0.0f,
                                                                    Action_WidgetScaleByCurveWithAnchor::AM_None,
                                                                    mPopCurve));
    }

    // The two storylines have separate overflow icons. The reveal and the bobbing both ask here,
    // so they work on the same one.
    int Screen_ResultsPortal::_overflowIcon() const
    {
        return GameSettings::currentStoryline == ST_Tarbo ? W_ICON_OVERFLOW_TARBO : W_ICON_OVERFLOW;
    }

    // Builds the whole reveal as a sequence on the score track: remaining stars, three rows,
    // total, message. It may be called by a tap or by the end of the gag, and the guards below
    // make it run once for each set of results.
    void Screen_ResultsPortal::_showScoreUI(void*)
    {
        // A gag shorter than the portal's zoom ends before the score snapshot: the score waits for it.
        if (mAwaitingResults)
        {
            mScoreRequestedEarly = true;
            return;
        }
        if (mScoreShown)
            return;
        mScoreShown = true;
        // Records the rest positions before any bobbing starts. Icon and label of a row must stay
        // next to each other here, because _updateBobbing derives the row from the position in
        // this list.
        mBobbingWidgets.clear();
        for (int id : {static_cast<int>(W_ICON_TIME), static_cast<int>(W_LABEL_TIME), static_cast<int>(W_ICON_STARS),
                       static_cast<int>(W_LABEL_STARS), static_cast<int>(W_LABEL_OVERFLOW), _overflowIcon(),
                       static_cast<int>(W_BURST), static_cast<int>(W_LABEL_TOTAL), static_cast<int>(W_SCORE_MESSAGE)})
            if (Kelvane::Widget* widget = _widget(id))
                mBobbingWidgets.push_back({widget, widget->getLocalPosition2D()});

        Kelvane::ActionSequence& track = *mTimeline.mTracks[TRACK_SCORE];
        // Drops reveal steps still waiting, such as those of the bonus stars, so that nothing is
        // shown twice.
        track.clear();
        _show(W_TAP_AREA, false);
        // _onShowNextStar queues one star and raises mStarsShown. The separate countdown ends the
        // loop even when a star widget is missing and the call returns without raising it. With
        // one star already shown, two calls are made.
        for (int remaining = 3 - mStarsShown; mStarsShown <= 2 && remaining > 0; --remaining)
            _onShowNextStar();
        track.addAction(new Kelvane::Action_Delay(0.25f));

        // The texts are filled in while the labels are still hidden; the queued rows make them
        // visible later.
        _setText(W_LABEL_TIME, std::to_string(mTimeScore));
        _setText(W_LABEL_STARS, std::to_string(mStarScore));
        _setText(W_LABEL_OVERFLOW, std::to_string(mOverflowScore));
        // Each row has its own measure of a maximum: points for time, the star count for stars,
        // and the number of drops, not their points, for overflow.
        const bool maxed[] = {mTimeScore >= MAX_SCORE_TIME_BONUS, mStars == 3.0f,
                              mOverflowDropCount >= MAX_SCORE_OVERFLOW_DROPS};
        const int labels[] = {W_LABEL_TIME, W_LABEL_STARS, W_LABEL_OVERFLOW};
        for (int row = 0; row < 3; ++row)
            if (Kelvane::Widget_Label* label = asLabel(_widget(labels[row])))
                label->mTextColor = maxed[row] ? MAXED_SCORE_COLOR : SCORE_COLOR;
        // Sets how far _drawClock sweeps the clock face.
        mClockValue = mTimeScore;
        mAllMaxed = maxed[0] && maxed[1] && maxed[2];
        if (mAllMaxed)
            if (Kelvane::Widget_Label* total = asLabel(_widget(W_LABEL_TOTAL)))
                total->mTextColor = MAXED_SCORE_COLOR;

        // The rows go onto the sequence in this order, so they pop in one after another.
        _queueScoreRow(_widget(W_ICON_TIME), _widget(W_LABEL_TIME));
        _queueScoreRow(_widget(W_ICON_STARS), _widget(W_LABEL_STARS));
        _queueScoreRow(_widget(_overflowIcon()), _widget(W_LABEL_OVERFLOW));
        track.addAction(new Kelvane::Action_Delay(0.05f));
        // After the gag the total gets a lead-in sound chosen by its size: 2999 plays group 20,
        // 3000 plays 21 and 5000 plays 22. During the gag this is skipped and one fixed sound
        // plays together with the total instead.
        if (mGagOver)
        {
            const int group = mTotalScore > 4999 ? TOTAL_SOUND_GROUPS[2]
                              : mTotalScore > 2999 ? TOTAL_SOUND_GROUPS[1]
                                                   : TOTAL_SOUND_GROUPS[0];
            track.addAction(new Kelvane::Action_PlayGroupSound(group, false));
            // Holds the total back for 0.74 seconds so that the lead-in sound is heard first.
            track.addAction(new Kelvane::Action_Delay(0.74f));
        }
        auto* total = new Kelvane::ActionConcurrent();
        total->addAction(new Kelvane::Action_Callback(
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_onShowFinalScore), nullptr));
        _addPop(*total, W_BURST, 0.5f, 0.3f);
        _addPop(*total, W_LABEL_TOTAL, 0.5f, 0.3f);
        if (!mGagOver)
            total->addAction(new Kelvane::Action_PlayGroupSound(FINAL_SCORE_SOUND_GROUP, false));
        // Its three seconds count from the start of the total's group, not from the start of the
        // reveal.
        total->addAction(new Kelvane::Action_TimedCallback(
            POST_SCORE_SOUND_DELAY, Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_doPostGagSoundTasks),
            nullptr));
        track.addAction(total);
        // The message is a group of its own behind the total, so its text is chosen when its turn
        // comes.
        auto* message = new Kelvane::ActionConcurrent();
        message->addAction(new Kelvane::Action_Callback(
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_onShowScoreMessage), nullptr));
        _addPop(*message, W_SCORE_MESSAGE, 0.5f, 0.3f);
        track.addAction(message);
    }

    void Screen_ResultsPortal::_queueScoreRow(Kelvane::Widget* icon, Kelvane::Widget* label)
    {
        // Makes the icon and its label visible and pops them at the same moment, with a single
        // sound for the pair. Either widget may be null and is then skipped.
        auto* row = new Kelvane::ActionConcurrent();
        for (Kelvane::Widget* widget : {icon, label})
            if (widget)
            {
                row->addAction(new Action_ToggleWidgetVisible(widget, true));
                row->addAction(new Action_WidgetScaleByCurveWithAnchor(
                    widget, 0.15f, 0.1f, 0.0f, Action_WidgetScaleByCurveWithAnchor::AM_None, mPopCurve));
            }
        row->addAction(new Kelvane::Action_PlayGroupSound(ROW_SOUND_GROUP, false));
        mTimeline.addActionToTrack(TRACK_SCORE, row);
    }

    // Queues the reveal of one star on the score track. The seed takes its happy or abandoned
    // state at once, while its colour, pop and sound wait for the queued step.
    void Screen_ResultsPortal::_onShowNextStar(void*)
    {
        int index = mStarsShown;
        while (index <= 2 && !_widget(W_STAR_FIRST + index))
            ++index;
        if (index > 2)
            return;
        // Compares a zero-based index with the star count. With mStars at 2, indexes 0 and 1 pass
        // and index 2 is missed; with 0 stars none passes.
        const bool earned = static_cast<float>(index) <= mStars - 1.0f;
        const int storyline = GameSettings::currentStoryline;
        Color colour = EARNED_STAR_COLOR;
        int sound = storyline == ST_Tarbo ? STAR_SOUND_TARBO : STAR_SOUND_PONDLE;
        if (StarSeed* seed = mStarSeeds[index])
        {
            if (earned)
                seed->makeHappy();
            else
            {
                // A missed star also loses its first sprite, the background one if the seed has
                // any.
                seed->wasAbandoned();
                if (Kelvane::Sprite* sprite = firstSprite(*seed))
                    sprite->setVisible(false);
            }
        }
        if (!earned)
        {
            colour = MISSED_STAR_COLOR;
            // The two named storylines share a sound for a missed star. Any other storyline plays
            // the same sound as for an earned one.
            sound = storyline == ST_Pondle || storyline == ST_Tarbo ? MISSED_STAR_SOUND : STAR_SOUND_PONDLE;
        }
        // Counted when the step is queued, not when it plays, so that the loop in _showScoreUI
        // moves on to the next star right away.
        mStarsShown += 1;
        Kelvane::PropertyList starColour;
        starColour.setValueForKey("StarIndex", Property(index));
        starColour.setValueForKey("Color", Property(colour));
        auto* step = new Kelvane::ActionConcurrent();
        step->addAction(new Kelvane::Action_Callback(
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_setStarColor), &starColour));
        _addPop(*step, W_STAR_FIRST + index, 0.15f, 0.1f);
        step->addAction(new Kelvane::Action_PlayGroupSound(sound, false));
        step->addAction(new Kelvane::Action_Delay(0.15f));
        mTimeline.addActionToTrack(TRACK_SCORE, step);
    }

    void Screen_ResultsPortal::_setStarColor(void* parameters)
    {
        // The parameter is the property list built in _onShowNextStar. A null list, a missing key,
        // an index outside 0 to 2 or an absent seed leaves the colours unchanged.
        const auto* properties = static_cast<const Kelvane::PropertyList*>(parameters);
        if (!properties || !properties->keyExists("StarIndex") || !properties->keyExists("Color"))
            return;
        const int index = (*properties)["StarIndex"].asInt();
        if (index >= 0 && index < 3 && mStarSeeds[index])
            mStarSeeds[index]->setColor((*properties)["Color"].asColor());
    }

    // Starts the bonus stars without waiting for a tap. The callbacks come at about 0, 0.15 and
    // 0.3 seconds, with the time requirement at 0.45. Each star call appends its own step to this
    // same track, behind this group.
    void Screen_ResultsPortal::_startScoreBonus()
    {
        const auto next = [this] { return Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_onShowNextStar); };
        auto* steps = new Kelvane::ActionSequence();
        steps->addAction(new Kelvane::Action_TimedCallback(0.0f, next(), nullptr));
        steps->addAction(new Kelvane::Action_TimedCallback(0.15f, next(), nullptr));
        steps->addAction(new Kelvane::Action_TimedCallback(0.15f, next(), nullptr));
        steps->addAction(new Kelvane::Action_TimedCallback(
            0.15f, Kelvane::CreateMemberCallbackPtr(*this, &Screen_ResultsPortal::_onShowTimeRequirementLabel), nullptr));
        auto* group = new Kelvane::ActionConcurrent();
        group->addAction(steps);
        mTimeline.addActionToTrack(TRACK_SCORE, group);
    }

    void Screen_ResultsPortal::_onShowTimeRequirementLabel(void*)
    {
        // Marker and label are chosen in _chooseBonusStars when the run was slower than required,
        // so either pointer may be null here.
        if (mTimeRequirementMarker)
            mTimeRequirementMarker->setVisible(true);
        if (mTimeRequirementLabel)
            mTimeRequirementLabel->setVisible(true);
    }

    void Screen_ResultsPortal::_onShowFinalScore(void*)
    {
        _setText(W_LABEL_TOTAL, std::to_string(mTotalScore));
        _show(W_LABEL_TOTAL, true);
        _show(W_TAP_AREA, false);
        // The burst's pop is queued for every total, but the widget becomes visible only when the
        // three rows reached their maximum.
        _show(W_BURST, mAllMaxed);
    }

    // Picks one message by priority: the maximum score, then a new high score, then the previous
    // best from the save database.
    void Screen_ResultsPortal::_onShowScoreMessage(void*)
    {
        if (!_widget(W_SCORE_MESSAGE))
            return;
        _show(W_SCORE_MESSAGE, true);
        if (mAllMaxed)
        {
            _setText(W_SCORE_MESSAGE, Kelvane::TextManager::getString("MAX_SCORE"));
            return;
        }
        if (mIsHighScore)
        {
            _setText(W_SCORE_MESSAGE, Kelvane::TextManager::getString("HI_SCORE"));
            return;
        }
        // The table is searched by the level name without its file extension, passed as a bound
        // value so that quotes in a name cannot break the query.
        Kelvane::DatabaseIterator best(SaveDatabaseKey, "SELECT BestScore FROM LevelInfo WHERE Name = ?",
                                       {Kelvane::DatabaseValue(
                                           Kelvane::StringHelper::removeExtension(GameSettings::currentLevelName))});
        // Without a stored row there is no earlier best to name, so the message that was just made
        // visible is hidden again.
        if (!best.next())
        {
            _show(W_SCORE_MESSAGE, false);
            return;
        }
        Kelvane::PropertyList values;
        // The key "s" is the placeholder that the translated text is expected to contain for the
        // score.
        values.setValueForKey("s", Property(std::to_string(best.getIntAtIndex(0))));
        _setText(W_SCORE_MESSAGE,
                 Kelvane::StringHelper::formatString(Kelvane::TextManager::getString("PREV_HI_SCORE"), values));
    }

    // ---- per frame ----

    void Screen_ResultsPortal::_updateBobbing()
    {
        // Moves the recorded widgets up and down around their rest positions. The offset is added
        // to the stored rest each time, never to the current position, so the rows cannot drift.
        if (!mBobCurve)
            return;
        for (size_t i = 0; i < mBobbingWidgets.size(); ++i)
        {
            // Five rows share four phases: the lone message row takes the last one again.
            const size_t row = std::min<size_t>(i / 2, 3);
            const float offset = mBobCurve->evaluate(ROW_PHASES[row] + mBobPhase) * BOB_HEIGHT;
            const Vector2 rest = mBobbingWidgets[i].second;
            mBobbingWidgets[i].first->setLocalPosition2D(Vector2(rest.x, rest.y + offset));
        }
    }

    // Advances the current line by one frame and sets its colour from the countdown. Once the
    // index has passed the last line it returns at once, which is also the state without any
    // notifications.
    void Screen_ResultsPortal::_updateNotifications(float dt)
    {
        if (mNotificationIndex >= static_cast<int>(mNotificationLines.size()))
            return;
        Kelvane::Widget_Label* line = asLabel(_widget(W_NOTIFICATION));
        mNotificationTimer -= dt;
        const Color base = mNotificationBaseColor;
        const bool last = mNotificationIndex == static_cast<int>(mNotificationLines.size()) - 1;
        if (line && mNotificationTimer >= NOTIFICATION_FADE_IN_TO)
        {
            // Here b is the share still to fade in. At 3.15 it is 0.5 and a channel of 200 becomes
            // 100; from 3.5 upwards it is held at 1 and the line is fully transparent. Alpha is
            // scaled like the other channels.
            const float b =
                std::clamp((mNotificationTimer - NOTIFICATION_FADE_IN_TO) / (NOTIFICATION_FADE_IN_FROM - NOTIFICATION_FADE_IN_TO),
                           0.0f, 1.0f);
            const auto in = [b](int c) { return c + static_cast<int>(b * static_cast<float>(-c)); };
            line->mTextColor = Color(in(base.r), in(base.g), in(base.b), in(base.a));
        }
        else if (line && mNotificationTimer <= NOTIFICATION_FADE && (!last || !mKeepLastNotification))
        {
            // The share left to show falls with the timer: at 0.35 seconds it is 0.5, and below
            // zero it is held at 0 so no channel turns negative.
            const float b = std::clamp(mNotificationTimer / NOTIFICATION_FADE, 0.0f, 1.0f);
            const auto out = [b](int c) { return static_cast<int>(b * static_cast<float>(c)); };
            line->mTextColor = Color(out(base.r), out(base.g), out(base.b), out(base.a));
        }
        if (mNotificationTimer > 0.0f)
            return;
        ++mNotificationIndex;
        // Ends after the last line without touching the widget, which leaves a kept line in place.
        if (mNotificationIndex >= static_cast<int>(mNotificationLines.size()))
            return;
        mNotificationTimer = NOTIFICATION_NEXT_TIME;
        _setText(W_NOTIFICATION, mNotificationLines[static_cast<size_t>(mNotificationIndex)]);
    }

    // Draws a swept disc over the time icon, filled in proportion to the time score. It follows
    // the icon's visibility, so the clock appears with its row and disappears when the score is
    // hidden.
    void Screen_ResultsPortal::_drawClock()
    {
        Kelvane::Widget* clock = _widget(W_ICON_TIME);
        if (!clock || !clock->isVisible() || clock->mTextures.empty() || !clock->mTextures[0])
            return;
        const Kelvane::SharedPtr<Kelvane::Texture>& texture = clock->mTextures[0];
        // The texture's own minimum and maximum are used, so a picture that occupies part of a
        // larger sheet is drawn without its neighbours.
        const Vector2 low = texture->getMinUV();
        const float radius = clock->mBaseSize.y * clock->getWorldScale2D().y * 0.5f;
        mSpriteBatch.drawSweptCircle(texture, clock->getLocalPosition2D(), radius,
                                     Kelvane::Rect(low, texture->getMaxUV() - low), CLOCK_COLOR, CLOCK_SEGMENTS,
                                     static_cast<float>(mClockValue) / static_cast<float>(MAX_SCORE_TIME_BONUS));
    }

    // Formats seconds as minutes and seconds, adding hours from 3600 on: 75 gives 1:15 and 3725
    // gives 1:02:05. The leading part is not padded. French puts spaces around the colon.
    std::string Screen_ResultsPortal::_getTime(int seconds)
    {
        const std::string separator = Kelvane::TextManager::mCurrentLanguage == Kelvane::FRENCH_PAL ? " : " : ":";
        // The sign is taken off first and written once in front, because the remainder of a
        // negative number would be negative too: -75 gives -1:15.
        const int magnitude = std::abs(seconds);
        const std::string sign = seconds < 0 ? "-" : "";
        if (magnitude < 3600)
            return sign + std::to_string(magnitude / 60) + separator + twoDigits(magnitude % 60);
        return sign + std::to_string(magnitude / 3600) + separator + twoDigits(magnitude / 60 % 60) + separator +
               twoDigits(magnitude % 60);
    }
}
