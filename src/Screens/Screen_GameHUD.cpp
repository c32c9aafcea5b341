// The gameplay HUD's animation: the level title, the star and skull icons, the bonus clock and intro, the
// collectible fly-in, the tutorial finger and the challenge button.

#include <Pondle/Screens/Screen_Game.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Core/MathConstants.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/Camera.h>
#include <Kelvane/Graphics/CameraController.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Actions/Action_SetValue.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/World/World.h>

namespace Pondle
{
    using Kelvane::Vector2;
    using namespace PondleConstants;

    namespace
    {
        // The reciprocal of 0.15: a fade from 0 to 1 at this rate takes 0.15 seconds.
        const float TITLE_FADE_RATE = 6.6666665f;
        const int BONUS_STAR_LOST_SOUND = 11;

        float clamp01(float value) { return std::min(std::max(value, 0.0f), 1.0f); }

        Kelvane::Color grey(float alpha)
        {
            // Clamped before the conversion, because a float outside the range of unsigned char
            // has no defined result. Colour and alpha get the same value: 0.5 gives 127 in all
            // four channels.
            const unsigned char c = static_cast<unsigned char>(clamp01(alpha) * 255.0f);
            return Kelvane::Color(c, c, c, c);
        }

        /// Tints a widget's text and, when it shows a texture, its picture.
        void tint(Kelvane::Widget* widget, const Kelvane::Color& colour)
        {
            if (auto* label = dynamic_cast<Kelvane::Widget_Label*>(widget))
            {
                label->mTextColor = colour;
                // Without a picture the background keeps its own colour; tinting it would colour
                // the bare box.
                if (label->getTexture(0))
                    label->mBGColor = colour;
            }
            else if (auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(widget))
            {
                button->mTextColor = colour;
                button->mNormalColor = colour;
            }
        }

        void setText(Kelvane::Widget* widget, const std::string& text)
        {
            // The cast gives null for a null widget and for one that is not a label, so callers
            // can pass the result of _widget directly.
            if (auto* label = dynamic_cast<Kelvane::Widget_Label*>(widget))
                label->setText(text);
        }

        /// Whether the save database lists the level of `levelFile` (a content path without extension).
        bool listedInSave(const std::string& levelFile)
        {
            return Kelvane::DatabaseManager::numResults(SaveDatabaseKey, "Name", "LevelInfo", "Filename = ?",
                                                        {Kelvane::DatabaseValue(levelFile)}) > 0;
        }

        /// The text of `key` in the current language, or the key itself where the tables have none (a level the
        /// editor saved).
        std::string textOr(const std::string& key)
        {
            const auto table = Kelvane::TextManager::mDictionary.find(Kelvane::TextManager::mCurrentLanguage);
            return table != Kelvane::TextManager::mDictionary.end() && table->second.count(key)
                       ? Kelvane::TextManager::getString(key)
                       : key;
        }
    }

    // Tests the tightest limit first, so the multipliers have to grow from three stars to one. A
    // time exactly on a limit still earns its stars. Callers pass whole seconds with the fraction
    // cut off, so 12.9 counts as 12.
    int Screen_Game::bonusStarsFor(int seconds, float required)
    {
        const float t = static_cast<float>(seconds);
        if (t <= required * BONUS_3_STAR_MULTIPLIER)
            return 3;
        if (t <= required * BONUS_2_STAR_MULTIPLIER)
            return 2;
        if (t <= required * BONUS_1_STAR_MULTIPLIER)
            return 1;
        return 0;
    }

    std::string Screen_Game::clockText(float seconds)
    {
        const int whole = std::max(static_cast<int>(seconds), 0);
        // Cuts to whole seconds and stops the minutes at 1000. 75.8 gives 1:15, a negative time
        // gives 0:00, 59999 gives 999:59, and from 60000 on the minutes stay at 1000 while the
        // seconds keep turning.
        const int minutes = whole < 60 ? 0 : (whole > 59999 ? 1000 : whole / 60);
        char text[32];
        std::snprintf(text, sizeof(text), "%d:%02d", minutes, whole % 60);
        return text;
    }

    void Screen_Game::_showLevelTitle()
    {
        if (!_widget(W_TITLE))
            return;
        // The value doubles as a mark that the title has just been set up, which
        // _updateTitleWidgets recognises. After a change to the next level the title gets three
        // more seconds, spent invisible.
        mTitleTimer = mCameFromNextLevel ? 6.0f : 3.0f;
        Kelvane::Widget* title = _widget(W_TITLE);
        title->setLocalPosition2D(Vector2(Kelvane::ScreenCoord::sScreenSize.x / 2.0f, title->getLocalPosition2D().y));
        // All four stay hidden until the camera has come to rest and _updateTitleWidgets shows
        // them.
        for (int id : {W_TITLE, W_SHORT_NAME, W_TITLE_BACKING, W_TITLE_BACKING_2})
            _show(id, false);
        const std::string fileName =
            Kelvane::StringHelper::removeExtension(Kelvane::StringHelper::removePath(mLevelPath));
        if (!GameSettings::currentLevelIsLOTW && !listedInSave(_levelRowFile()))
        {
            // The current level's state is what the level played before left: no pack holds this one, so it has
            // no number, and it is named by its file, as every level's name is its text key.
            setText(title, textOr(fileName));
            setText(_widget(W_SHORT_NAME), std::string());
            return;
        }
        const std::string& name = GameSettings::currentLevelName;
        // A name stored as the text NULL stands for no name, and the file name is shown instead of
        // looking up a text key.
        setText(title, name == "NULL" ? fileName : Kelvane::TextManager::getString(name));
        setText(_widget(W_SHORT_NAME),
                GameSettings::levelShorthand(GameSettings::currentLevelPackIndex, GameSettings::currentLevelIndex,
                                             GameSettings::currentStoryline, isBonusLevel(), false));
    }

    void Screen_Game::_updateTitleWidgets(float dt)
    {
        // The timer stands still while the camera moves, so none of the title's time is lost
        // during the opening flight.
        if (mTitleTimer <= 0.0f || mCameraController->isAnimating())
            return;
        // The banner lies over the goal's portal; once the level is decided the portal opens out over it.
        if (mGameEnded && !isBonusLevel())
        {
            _endLevelTitle();
            return;
        }
        // An exact comparison works because _showLevelTitle stores exactly 3 or 6 and nothing is
        // subtracted before this point. The first update with the camera at rest therefore makes
        // the widgets visible, ahead of the fade below.
        if (mTitleTimer == 3.0f || mTitleTimer == 6.0f)
        {
            if (isBonusLevel())
                for (int id : {W_TITLE_BACKING, W_TITLE_BACKING_2, W_TARBO_HINT})
                    _show(id, false);
            else
            {
                for (int id : {int(W_TITLE), int(W_SHORT_NAME), mTitleBackingId})
                    _show(id, true);
                const bool tarboHint = GameSettings::currentStoryline == ST_Tarbo && GameSettings::shouldShowTarboHint;
                _show(W_TARBO_HINT, tarboHint);
                // Cleared as soon as the hint is up, so that the following levels do not show it
                // again.
                if (tarboHint)
                    GameSettings::shouldShowTarboHint = false;
            }
        }
        mTitleTimer = std::max(mTitleTimer - dt, 0.0f);
        // Fades in over the first 0.15 of the last three seconds and out over the final 0.15. A
        // timer of 2.925 gives 0.5, 2 gives far more than 1 and is clamped, and 0.075 gives 0.5
        // again. Between 6 and 3 the value is negative, which clamps to invisible.
        const float alpha = (mTitleTimer > 2.85f ? 3.0f - mTitleTimer : mTitleTimer) * TITLE_FADE_RATE;
        // A bonus level only lets the timer run out. Its title belongs to the bonus timeline, and
        // the fade and _endLevelTitle would hide it there.
        if (isBonusLevel())
            return;
        for (int id = W_TITLE; id <= W_TITLE_BACKING_2; ++id)
            if (Kelvane::Widget* widget = _widget(id))
                tint(widget, grey(alpha));
        if (mTitleTimer <= 0.0f)
            _endLevelTitle();
    }

    void Screen_Game::_endLevelTitle()
    {
        mTitleTimer = 0.0f;
        // The longer wait applies to one title; the next level has to ask for it again.
        mCameFromNextLevel = false;
        for (int id = W_TITLE; id <= W_TITLE_BACKING_2; ++id)
            _show(id, false);
        // Starts the tutorial finger's fade-in, which _updateSpecialAnimations runs down once the
        // title is gone.
        mFingerFadeIn = 0.25f;
    }

    void Screen_Game::_placeStarIcons()
    {
        const GameStateView state = mServices->gameState(*mWorld);
        // Hands out the icons from the left, type by type: counts of 2, 0, 1 and 0 with three
        // goals give two stars of type 0 and then one of type 2. The loop stops at three of a
        // type, at the last icon and at the number of goals. A missing widget still uses up its
        // place.
        int icon = W_STAR_FIRST;
        for (int type = 0; type < 4; ++type)
            for (int n = 0; n < std::min(state.secondaryGoalsByType[type], 3) && icon <= W_STAR_LAST &&
                            icon - W_STAR_FIRST < state.secondaryGoals;
                 ++n, ++icon)
                if (Kelvane::Widget* widget = _widget(icon))
                    widget->setTexture(0, mEmptyStars[static_cast<size_t>(type)]);
    }

    void Screen_Game::_updateStarCounter()
    {
        const GameStateView state = mServices->gameState(*mWorld);
        const size_t entry = GameSettings::currentStoryline == ST_Tarbo ? 3 : 2;
        const int goals = std::min(state.secondaryGoals, 3);
        // Textures are set only when a count has changed. Stars fill from the left and skulls from
        // the right, so three goals with one success and one failure read star, empty, skull.
        if (state.secondarySuccesses != mStarsShown)
        {
            for (int k = 0; k < goals; ++k)
                if (k < std::min(state.secondarySuccesses, 3))
                    if (Kelvane::Widget* icon = _widget(W_STAR_FIRST + k))
                        icon->setTexture(0, mFullStars[entry]);
            mStarsShown = state.secondarySuccesses;
        }
        if (state.secondaryFailures != mSkullsShown)
        {
            for (int k = 0; k < goals; ++k)
                if (k < std::min(state.secondaryFailures, 3))
                    if (Kelvane::Widget* icon = _widget(W_STAR_LAST - k))
                        icon->setTexture(0, mSkulls[entry]);
            mSkullsShown = state.secondaryFailures;
        }
        mStars = state.secondarySuccesses;
        mFailures = state.secondaryFailures;
    }

    void Screen_Game::_updateStarCounterBonus()
    {
        const int t = static_cast<int>(mPlayTime);
        const float required = mServices->bonusTristarTime(*mWorld);
        const int n = bonusStarsFor(t, required);
        // Cut to whole seconds, like t, so that the warning below ends together with the displayed
        // second.
        const int thresholds[3] = {static_cast<int>(required * BONUS_1_STAR_MULTIPLIER),
                                   static_cast<int>(required * BONUS_2_STAR_MULTIPLIER),
                                   static_cast<int>(required * BONUS_3_STAR_MULTIPLIER)};
        // Finds the limit whose last three seconds are running: with a limit of 20 that is t = 18,
        // 19 or 20. The index is also that of the icon about to turn into a skull. Counting from
        // the one-star limit, the first match wins.
        int warning = -1;
        for (int i = 0; i < 3 && warning < 0; ++i)
            if (thresholds[i] - 3 < t && t <= thresholds[i])
                warning = i;
        for (int k = 0; k < 3; ++k)
        {
            Kelvane::Widget* icon = _widget(W_STAR_FIRST + k);
            if (!icon)
                continue;
            // Swings between 0.5 and 1. The factor is six times pi, which makes three pulses a
            // second, and the phase is taken from three seconds before the limit, where the cosine
            // is 1, so the icon starts from fully opaque.
            const float pulse =
                0.5f + 0.25f * (1.0f + std::cos((mPlayTime - static_cast<float>(thresholds[k] - 3)) * 18.849556f));
            icon->mTransparency = k == warning && !mGameEnded ? pulse : 1.0f;
            icon->setTexture(0, n > k ? mFullStars[2] : mSkulls[2]);
        }
        mStars = n;
    }

    void Screen_Game::_updateBonusClock(float dt)
    {
        if (!mBonusClockRunning)
            return;
        const float required = mServices->bonusTristarTime(*mWorld);
        const int before = bonusStarsFor(static_cast<int>(mPlayTime), required);
        mPlayTime += dt;
        // Compares the stars before and after this step, so the sound plays on the one frame that
        // crosses a limit. On the next frame both counts are already lower.
        if (bonusStarsFor(static_cast<int>(mPlayTime), required) < before)
            Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(BONUS_STAR_LOST_SOUND, 1.0f, 1.0f);
        setText(_widget(W_BONUS_CLOCK), clockText(mPlayTime));
    }

    void Screen_Game::_startBonusIntro()
    {
        _clipCameraToWorld();
        _show(W_PORTAL_BUTTON, false);
        for (int id : {int(W_BONUS_CLOCK), 290, 291, 294})
            _show(id, true);
        for (int id : {W_SHORT_NAME, W_TITLE_BACKING, W_TITLE_BACKING_2})
            _show(id, false);
        // Bundles several visibility changes into one concurrent action, so that they happen in
        // the same step of the track. Widgets missing from the layout are left out.
        const auto toggles = [this](std::initializer_list<std::pair<int, bool>> changes) {
            auto* together = new Kelvane::ActionConcurrent();
            for (const auto& change : changes)
                if (Kelvane::Widget* widget = _widget(change.first))
                    together->addAction(new Action_ToggleWidgetVisible(widget, change.second));
            mTimeline.addActionToTrack(TRACK_BONUS, together);
        };
        // Each round waits 0.5, 0.25 and 0.5 seconds, so the three rounds take 3.75. With the 0.25
        // fade after them, the countdown begins after about four seconds unless it is started
        // early.
        for (int i = 0; i < 3; ++i)
        {
            toggles({{291, true}, {293, false}, {292, false}});
            mTimeline.addActionToTrack(TRACK_BONUS, new Kelvane::Action_Delay(0.5f));
            toggles({{292, true}});
            mTimeline.addActionToTrack(TRACK_BONUS, new Kelvane::Action_Delay(0.25f));
            toggles({{291, false}, {293, true}});
            mTimeline.addActionToTrack(TRACK_BONUS, new Kelvane::Action_Delay(0.5f));
        }
        mTimeline.addActionToTrack(TRACK_BONUS, new Kelvane::Action_FloatSlerpIn(&mInstructionAlpha, 0.0f, 0.25f));
        mTimeline.addActionToTrack(
            TRACK_BONUS, new Kelvane::Action_Callback(Kelvane::CreateMemberCallbackPtr(*this, &Screen_Game::_onBonusIntroDone),
                                                      nullptr));
    }

    void Screen_Game::_onBonusIntroDone(void*) { _runBonusTutorialStage2(); }

    void Screen_Game::_startBonusCountdownNow()
    {
        mBonusStarted = true;
        // The clearing has to come first: the intro's remaining actions end with a callback that
        // would otherwise start the countdown a second time.
        mTimeline.mTracks[TRACK_BONUS]->clear();
        mTimeline.addActionToTrack(TRACK_BONUS, new Kelvane::Action_FloatSlerpIn(&mInstructionAlpha, 0.0f, 0.25f));
        _runBonusTutorialStage2();
    }

    void Screen_Game::_runBonusTutorialStage2()
    {
        mBonusStarted = true;
        Kelvane::Widget* countdown = _widget(W_BONUS_COUNTDOWN);
        Kelvane::Widget* title = _widget(W_TITLE);
        if (!countdown || !title)
        {
            // Without the countdown's widgets there is nothing to show, but the clock still has to
            // start or the level's time would never run.
            mBonusClockRunning = true;
            return;
        }
        // Enlarges the widget from its present size, so a second run on the same widget would make
        // it 1.96 times as large. The countdown should be reached once per loaded layout.
        if (Kelvane::TextManager::mCurrentLanguage >= 9 && Kelvane::TextManager::mCurrentLanguage <= 12)
            countdown->setBaseSize(countdown->mBaseSize * 1.4f);
        setText(countdown, "3");
        if (Kelvane::Widget* anchor = _widget(W_BONUS_TITLE_ANCHOR))
            title->setLocalPosition2D(anchor->getLocalPosition2D());
        auto* label = dynamic_cast<Kelvane::Widget_Label*>(countdown);
        mTimeline.addActionToTrack(TRACK_BONUS, new Action_ToggleWidgetVisible(title, true));
        mTimeline.addActionToTrack(TRACK_BONUS, new Action_ToggleWidgetVisible(countdown, true));
        // The 3 is already in place, and a change follows every half second, so GO appears 1.5
        // seconds after the countdown comes up. The delays are queued even without a label, which
        // keeps the start of the clock at the same moment.
        for (const char* step : {"2", "1", "GO"})
        {
            mTimeline.addActionToTrack(TRACK_BONUS, new Kelvane::Action_Delay(0.5f));
            if (label)
                mTimeline.addActionToTrack(
                    TRACK_BONUS, new Action_SetValue<std::string>(
                                     &label->mText, std::string(step) == "GO" ? Kelvane::TextManager::getString("GO")
                                                                              : std::string(step)));
        }
        // Queued right behind GO, so play time starts with the word; the half second and the fade
        // that follow only clear it away.
        mTimeline.addActionToTrack(TRACK_BONUS, new Action_SetValue<bool>(&mBonusClockRunning, true));
        mTimeline.addActionToTrack(TRACK_BONUS, new Kelvane::Action_Delay(0.5f));
        mTimeline.addActionToTrack(TRACK_BONUS, new Kelvane::Action_FloatSlerpIn(&mCountdownAlpha, 0.0f, 0.25f));
    }

    void Screen_Game::_startCollectibleFlyIn(const Vector2& worldPosition, const Vector2& worldSize,
                                             const Kelvane::Color& colour)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const Vector2 cameraSize = mCamera->getSize();
        const Vector2 corner = screenToWorld(Vector2(0.0f, 0.0f));
        // Turns a world position into pixels through its share of the camera's view, measured from
        // the top left corner. A point a quarter of the view to the right lands at 250 on a screen
        // 1000 wide. The y difference is reversed because world and screen count y in opposite
        // directions; the size below changes its sign for the same reason.
        mCollectibleStart = Vector2((worldPosition.x - corner.x) / cameraSize.x * screen.x,
                                    (corner.y - worldPosition.y) / cameraSize.y * screen.y);
        mCollectibleStartSize = Vector2(worldSize.x / cameraSize.x * screen.x, -worldSize.y / cameraSize.y * screen.y);
        if (Kelvane::Widget* icon = _widget(W_COLLECTIBLE_ICON))
        {
            icon->setLocalPosition2D(mCollectibleStart);
            icon->setVisible(true);
            tint(icon, colour);
            // tint colours a label's background only if it has a texture; here the background
            // takes the colour in either case.
            if (auto* label = dynamic_cast<Kelvane::Widget_Label*>(icon))
                label->mBGColor = colour;
        }
        mCollectibleTimer = 2.0f;
    }

    void Screen_Game::_updateCollectibleAnimation(float dt)
    {
        if (mCollectibleTimer <= 0.0f)
            return;
        mCollectibleTimer -= dt;
        if (mCollectibleTimer <= 0.0f)
        {
            // Set to exactly zero, and the method carries on: the last pass then places the icon
            // precisely on its target, after which the check at the top ends the animation.
            mCollectibleTimer = 0.0f;
            _show(W_COLLECTIBLE_SLOT, false);
        }
        const float s = mCollectibleTimer * 0.6666667f;
        // The timer runs from 2 to 0. Down to 1.5 the angle stays at a right angle and the icon
        // waits where it was collected; the remaining 1.5 seconds bring the angle to zero.
        const float angle = s <= 0.0f ? 0.0f : (s >= 1.0f ? Kelvane::MathConstants::HALF_PI : s * Kelvane::MathConstants::HALF_PI);
        // Falls from 1 to 0 during the half second of waiting. It fades the slot out and drives
        // the icon's wobble over the same time.
        const float e = clamp01((mCollectibleTimer - 1.5f) * 2.0f);
        if (Kelvane::Widget* slot = _widget(W_COLLECTIBLE_SLOT))
            tint(slot, grey(e));
        Kelvane::Widget* icon = _widget(W_COLLECTIBLE_ICON);
        if (!icon)
            return;
        if (mCurveLoaded && mBounceFadeCurve)
        {
            const float o = (mBounceFadeCurve->evaluate(1.0f - e) - 1.0f) * 2.0f * JIGGLE_CURVE_FACTOR;
            // Width and height change by opposite amounts, which squashes and stretches the icon;
            // where the curve gives 1 it keeps its normal shape.
            icon->setLocalScale2D(Vector2(1.0f + o, 1.0f - o));
        }
        // The share of the way still to go. It starts at 1, is about 0.29 halfway through the
        // flight and ends at 0, so the icon leaves quickly and slows down on arrival.
        const float g = 1.0f - std::cos(angle);
        icon->setLocalPosition2D(mCollectibleTarget + (mCollectibleStart - mCollectibleTarget) * g);
        icon->setBaseSize(mCollectibleTargetSize + (mCollectibleStartSize - mCollectibleTargetSize) * g);
    }

    void Screen_Game::_setupTutorialFinger()
    {
        mFingerTimer = 0.0f;
        // These two values switch the finger off: _updateSpecialAnimations does nothing with a
        // negative widget id or a timer at zero. The early returns below rely on that.
        mFingerWidget = -1;
        if (GameSettings::currentStoryline != ST_Pondle || GameSettings::currentLevelPackIndex != 0 || isBonusLevel())
            return;
        const int level = GameSettings::currentLevelIndex;
        if (level != 0 && level != 1)
            return;
        const int finger = level == 1 ? W_FINGER_1 : W_FINGER_0;
        Kelvane::Widget* start = _widget(finger);
        Kelvane::Widget* end = _widget(level == 1 ? W_FINGER_1_END : W_FINGER_0_END);
        if (!start || !end)
            return;
        mFingerWidget = finger;
        mFingerStart = start->getLocalPosition2D();
        mFingerEnd = end->getLocalPosition2D();
        // Starts at the point in the cycle where the finger is fully visible and still at rest,
        // because mFingerFadeIn takes care of its first appearance.
        mFingerTimer = level == 1 ? 3.375f : 1.875f;
        if (level == 1)
        {
            if (Kelvane::Widget* marker = _widget(W_FINGER_MARKER))
                mFingerMarkerPosition = marker->getLocalPosition2D();
            const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
            // On a screen narrower than two to three, both ends of the path and the marker move by
            // a tenth of the height. They share one offset, so the gesture keeps its shape.
            if (screen.x / screen.y < 0.6666667f)
            {
                const float dy = 0.1f * screen.y;
                mFingerStart.y += dy;
                mFingerEnd.y += dy;
                mFingerMarkerPosition.y += dy;
                if (Kelvane::Widget* marker = _widget(W_FINGER_MARKER))
                    marker->setLocalPosition2D(mFingerMarkerPosition);
            }
        }
        start->setLocalPosition2D(mFingerStart);
        start->mTransparency = 0.0f;
        start->setVisible(true);
    }

    void Screen_Game::_updateSpecialAnimations(float dt)
    {
        Kelvane::Widget* finger = mFingerWidget >= 0 ? _widget(mFingerWidget) : nullptr;
        // The finger waits for more than five seconds of play, so a player who gets going at once
        // does not see it.
        if (!finger || mFingerTimer <= 0.0f || mPlayTime <= 5.0f)
            return;
        if (mFingerFadeIn > 0.0f)
        {
            mFingerFadeIn -= dt;
            // mFingerFadeIn runs from 0.25 down to 0: at 0.125 the finger is half visible. The
            // cycle's own timer stands still until this is done.
            finger->mTransparency = 1.0f - clamp01(4.0f * mFingerFadeIn);
            return;
        }
        if (mTitleTimer > 0.0f)
            return;
        mFingerTimer -= dt;
        const bool second = mFingerWidget == W_FINGER_1;
        // Marks on a timer that counts down: the finger fades in from e to d, rests at its start
        // until b, and reaches its end at c. For both fingers the fade takes 0.3 seconds and the
        // movement 1.2.
        const float d = second ? 3.375f : 1.875f, e = second ? 3.675f : 2.175f;
        const float b = second ? 3.225f : 1.725f, c = second ? 2.025f : 0.525f;
        // 2.025 is also c for the second finger, so the marker appears as the finger arrives at
        // its end.
        if (second && mFingerTimer > 0.0f && mFingerTimer < 2.025f)
            _show(W_FINGER_MARKER, true);
        if (mFingerTimer <= 0.0f)
        {
            // The first finger repeats for as long as it is updated. The second repeats only while
            // there is fluid in the cloud and otherwise disappears for good, since its timer stays
            // at or below zero. Restart values lie a little above e, so a new cycle begins
            // invisible.
            if (!second)
                mFingerTimer = 2.25f;
            else if (mServices->fluidInTutorialCloud(*mWorld))
                mFingerTimer = 3.75f;
            else
            {
                finger->setVisible(false);
                _show(W_FINGER_MARKER, false);
                return;
            }
        }
        float alpha = 1.0f - clamp01((mFingerTimer - d) / (e - d));
        // Eases from 1 at b to 0 at c. For the first finger a timer of 1.125 is halfway and gives
        // 0.5, which puts it in the middle of its path.
        const float k = 0.5f - 0.5f * std::cos(Kelvane::MathConstants::PI * clamp01((mFingerTimer - c) / (b - c)));
        finger->setLocalPosition2D(mFingerEnd + (mFingerStart - mFingerEnd) * k);
        // Fades out during the last part of the cycle: 0.375 is still fully visible, 0.225 gives
        // 0.5, and from 0.075 on nothing is left. This replaces the fade-in value, and the marker
        // goes as the fade begins.
        const float v = (mFingerTimer - 0.075f) * 3.3333333f;
        if (v < 1.0f)
        {
            alpha = clamp01(v);
            _show(W_FINGER_MARKER, false);
        }
        finger->mTransparency = alpha;
    }

    void Screen_Game::_setupChallengeButton()
    {
        Kelvane::Widget* button = _widget(W_CHALLENGE);
        if (!button)
            return;
        // An id below 1 means that the level has no challenge, and a level being played as a
        // challenge does not offer another.
        if (GameSettings::currentLevelChallengeID < 1 || GameSettings::currentLevelIsChallenge)
        {
            button->setVisible(false);
            return;
        }
        button->setVisible(true);
        mChallengeEnd = button->getLocalPosition2D();
        // The starting place lies one and a half times the button's scaled height before its
        // layout position in y. With a height of 100 at scale 1, an end at y = 80 gives a start at
        // -70.
        mChallengeStart =
            Vector2(mChallengeEnd.x, mChallengeEnd.y - 1.5f * button->mBaseSize.y * button->getWorldScale2D().y);
        // Below zero the button stays at its start, so this gives it one second of waiting before
        // the one second of movement.
        mChallengeProgress = -1.0f;
    }

    void Screen_Game::_updateChallengeButton(float dt)
    {
        if (GameSettings::currentLevelChallengeID < 1 || mChallengeProgress >= 1.0f)
            return;
        mChallengeProgress = std::min(std::max(mChallengeProgress + dt, -500.0f), 1.0f);
        Kelvane::Widget* button = _widget(W_CHALLENGE);
        if (!button)
            return;
        const float t = clamp01(mChallengeProgress);
        // The curve shapes the arrival. Until it is there, the button moves evenly and still ends
        // at its layout position.
        const float k = mBrickBounceCurve ? mBrickBounceCurve->evaluate(t) : t;
        button->setLocalPosition2D(mChallengeStart + (mChallengeEnd - mChallengeStart) * k);
    }
}
