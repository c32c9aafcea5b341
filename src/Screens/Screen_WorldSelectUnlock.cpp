// The first-generation pack select's life after the build: the entry move and unlock plan, the cross-fade of
// the packs unlocked in this visit, the frame, the drawing and the buttons.
#include <Pondle/Screens/Screen_WorldSelect.h>

#include <algorithm>

#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableSet.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/MenuBands.h>
#include <Pondle/Screens/PackLocks.h>
#include <Pondle/Screens/ScreenSettings.h>

using Kelvane::Property;

namespace Pondle
{
    namespace
    {
        const float kSettleStep = 0.002f;         // one short update of the set settles a jump
        const float kSpinRate = 0.34906584f;      // 20 degrees per second, in radians
        const int kStorylinePondle = 1000;

        void settle(Kelvane::Widget_ScrollableSet& set)
        {
            // The set needs somewhere to report widget actions; whatever this update reports is
            // dropped.
            Kelvane::Widget::WidgetActionRet ret;
            set.update(kSettleStep, ret);
        }

        /// The pack of a card's button: locked buttons, locked art and the hidden range each carry an offset.
        int packOfButton(int id)
        {
            // The bounds leave out the bases themselves, which are template ids. 6012, 10012,
            // 14012 and 1012 all give pack 12. An unrelated id gives a number that _onPack does
            // not find and ignores.
            if (id > 6000 && id < 7000)
                return id - 6000;
            if (id > 10000 && id < 11000)
                return id - 10000;
            if (id > 14000 && id < 15000)
                return id - 14000;
            return id - 1000;
        }
    }

    // Decides where the set goes on entry from its arguments alone. unlockPacks must be sorted by
    // position, because its last entry is taken as the destination; _startUnlockPlan sorts it
    // beforehand.
    Screen_WorldSelect::UnlockPlan Screen_WorldSelect::planUnlock(int dollyTo,
                                                                  const std::vector<std::pair<int, int>>& unlockPacks,
                                                                  int current, int lastPlayed)
    {
        UnlockPlan plan;
        if (dollyTo == -1 && unlockPacks.empty())
        {
            // With nothing to show off, go back to the current pack, else to the last one played.
            // If both are -1 the plan is returned as constructed and the set stays put.
            plan.index = current != -1 ? current : lastPlayed;
            if (plan.index != -1)
            {
                plan.move = UnlockPlan::MOVE_JUMP;
                plan.settleAtOnce = true;
            }
            return plan;
        }
        // If the destination is already the current pack there is nothing to travel, so the time
        // shrinks to almost zero.
        const bool fast = (dollyTo != -1 && dollyTo == current) || (!unlockPacks.empty() && unlockPacks.back().first == current);
        const float d = fast ? 0.001f : 2.0f;
        plan.move = UnlockPlan::MOVE_DOLLY;
        if (unlockPacks.empty())
        {
            plan.index = dollyTo;
            plan.seconds = 2.0f;
            plan.settleAtOnce = true;
        }
        else
        {
            // Unlocked packs take precedence over a requested dolly: entries (1, 4) and (3, 9)
            // move the set to position 3.
            plan.index = unlockPacks.back().first;
            plan.seconds = d;
            plan.settleAtOnce = fast;
        }
        // Normally 1.5 * 2 = 3 seconds, so the cards rest for a second after a two-second move
        // before the fade. It has to stay above zero: _updateUnlock lifts the input block only
        // after counting it down.
        plan.delay = 1.5f * d;
        return plan;
    }

    void Screen_WorldSelect::_startUnlockPlan(int lastPlayed)
    {
        // Pairs sort by position first, which puts the furthest pack at the back for planUnlock.
        std::sort(mUnlockPacks.begin(), mUnlockPacks.end());
        mPlan = planUnlock(mDollyToPackIndex, mUnlockPacks, GameSettings::currentLevelPackIndex, lastPlayed);
        if (mPlan.move == UnlockPlan::MOVE_NONE)
            return;
        if (mPlan.move == UnlockPlan::MOVE_JUMP)
            mScrollableSet->setIndex(mPlan.index);
        else
            mScrollableSet->dollyTo(mPlan.index, mPlan.seconds);
        if (mPlan.settleAtOnce)
            settle(*mScrollableSet);
        // A jump has nothing to wait for, so it neither blocks input nor starts a delay.
        if (mPlan.move == UnlockPlan::MOVE_JUMP)
            return;
        mUnlockDelay = mPlan.delay;
        _block(true);
        // The new titles stay invisible during the delay; _setFaceColours first touches them when
        // the fade begins.
        for (const auto& entry : mUnlockPacks)
            if (auto* face = dynamic_cast<Kelvane::Widget_Group*>(mWidgetManager->getWidget(W_UNLOCKED_FACE + entry.second)))
                face->setColor(Kelvane::Color(0, 0, 0, 0));
    }

    // Sets both halves of the block: the flag stops handleEvent, and disabling the set stops
    // scrolling. backKeyPressed does not look at the flag, so the back key works throughout.
    void Screen_WorldSelect::_block(bool blocked)
    {
        mInputBlocked = blocked;
        if (mScrollableSet)
            mScrollableSet->setEnabled(!blocked);
    }

    int Screen_WorldSelect::lockedFaceAlpha(float fadeLeft)
    {
        // fadeLeft counts down, so the locked face goes from 255 to 0. With a quarter left it is
        // int(63.75) = 63.
        const float q = fadeLeft / CROSS_FADE_SECONDS;
        return q <= 0.0f ? 0 : q >= 1.0f ? 255 : int(q * 255.0f);
    }

    int Screen_WorldSelect::unlockedFaceAlpha(float fadeLeft)
    {
        const float q = fadeLeft / CROSS_FADE_SECONDS;
        // The mirror image: with a quarter left, 255 - 63 = 192. Both casts cut towards zero, so
        // the two alphas add up to 255.
        return q <= 0.0f ? 255 : q >= 1.0f ? 0 : 255 + int(q * -255.0f);
    }

    void Screen_WorldSelect::_setFaceColours(float fadeLeft)
    {
        const int a = lockedFaceAlpha(fadeLeft);
        const int b = unlockedFaceAlpha(fadeLeft);
        for (const auto& entry : mUnlockPacks)
        {
            // A pack named in the properties may have no such face on this screen, for instance
            // when it was already unlocked, so each one is looked up and may be missing.
            if (auto* locked = dynamic_cast<Kelvane::Widget_Group*>(mWidgetManager->getWidget(W_LOCKED_FACE + entry.second)))
                locked->setColor(Kelvane::Color(a, a, a, a));
            if (auto* unlocked = dynamic_cast<Kelvane::Widget_Group*>(mWidgetManager->getWidget(W_UNLOCKED_FACE + entry.second)))
                unlocked->setColor(Kelvane::Color(b, b, b, b));
        }
    }

    // Runs two timers in turn: the delay while the set moves, then the cross-fade. When the delay
    // expires the fade starts in the same call.
    void Screen_WorldSelect::_updateUnlock(float dt)
    {
        if (mUnlockDelay > 0.0f)
        {
            mUnlockDelay -= dt;
            if (mUnlockDelay <= 0.0f)
            {
                // A dolly without unlocks has no fade to follow, so input comes back right here.
                if (mUnlockPacks.empty())
                {
                    if (mUnlockFade <= 0.0f)
                        _block(false);
                }
                else
                    mUnlockFade = CROSS_FADE_SECONDS;
            }
        }
        if (mUnlockFade <= 0.0f)
            return;
        mUnlockFade -= dt;
        if (mUnlockFade <= 0.0f)
        {
            // The database was written during the build; this brings the buttons' own state into
            // line, so a tap now opens the pack instead of the locked dialogue.
            for (const auto& entry : mUnlockPacks)
            {
                if (Kelvane::Widget* locked = mWidgetManager->getWidget(W_LOCKED_FACE + entry.second))
                    locked->setVisible(false);
                mButtonInfos[entry.second].unlocked = true;
            }
            _block(false);
        }
        // Also runs on the final step, where a value at or below zero gives exactly 0 and 255 and
        // leaves no trace of a partial fade.
        _setFaceColours(mUnlockFade);
    }

    void Screen_WorldSelect::update(float dt, bool)
    {
        // Holds back the unlock timers as well, so the delay is counted only once the screen has
        // arrived.
        if (Kelvane::ScreenManager::isTransitioning())
            return;
        // Tablets report the banner height they need; nothing here waits for the answer.
        if (Kelvane::PlatformManager::getInstancePtr()->mDeviceType == Kelvane::PlatformManager::DEVICE_TYPE_TABLET)
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(Kelvane::Message(16, MID_RequestBannerHeight));
        mWidgetManager->update(dt);
        _updateUnlock(dt);
        for (Kelvane::Widget* spinner : mSpinningWidgets)
            spinner->applyAngleOffsetZ(dt * kSpinRate);
        mSquash.update(dt);
        // Acts once, on the first update after the screen transition, and takes the same path as
        // the challenges button.
        if (mGoChallenges)
        {
            mSquash.clear();
            ScreenSettings::goChallenges(W_CHALLENGES);
            mGoChallenges = false;
        }
    }

    void Screen_WorldSelect::draw(int layer)
    {
        if (layer == 0)
            return;
        _startScreenPass();
        drawMenuBands(mSpriteBatch, *mWidgetManager);
    }

    void Screen_WorldSelect::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        if (mInputBlocked)
            return;
        switch (widgetId)
        {
        case W_BACK:
            backKeyPressed();
            return;
        case W_COLLECTION:
        case W_COLLECTION_2:
            mSquash.clear();
            ScreenSettings::goCollectibles(widgetId, true);
            return;
        case W_ACHIEVEMENTS:
            mSquash.clear();
            ScreenSettings::goAchievements(widgetId);
            return;
        case W_STOP_SQUASH:
            mSquash.clear();
            return;
        case W_CHALLENGES:
            mSquash.clear();
            ScreenSettings::goChallenges(widgetId);
            return;
        case W_DEBUG:
            mSquash.clear();
            ScreenSettings::goDebugMenu(false);
            return;
        default:
            // Ids without a case of their own are taken for pack buttons; _onPack sorts out those
            // that are not.
            _onPack(packOfButton(widgetId));
            return;
        }
    }

    void Screen_WorldSelect::_onPack(int k)
    {
        // Looked up with find, because operator[] would add an entry for an unknown id.
        const auto found = mButtonInfos.find(k);
        if (found == mButtonInfos.end())
            return;
        const ButtonInfo& info = found->second;
        // An entry that is not a level pack opens nothing; the card just reacts to the press.
        if (!info.isLevelPack)
        {
            mSquash.press(mWidgetManager->getWidget(W_CARD + k));
            return;
        }
        if (!info.unlocked)
        {
            // The choice is stored before the dialogue opens, and the index makes this the current
            // pack, where the set starts when the screen is next built.
            GameSettings::selectedLevelPackName = info.packName;
            GameSettings::currentLevelPackIndex = info.packIndex;
            PackLocks::showLockedDialogue(std::max(
                info.starsRequired -
                    GameSettings::getStarCount(static_cast<PondleConstants::StorylineType>(GameSettings::currentStoryline)),
                0));
            mSquash.press(mWidgetManager->getWidget(W_CARD + k));
            return;
        }
        {
            Kelvane::DatabaseIterator album(PondleGame::SAVE_DATABASE_KEY, "FB_AlbumName", "LevelPackInfo", "PackName = ?",
                                            {Kelvane::DatabaseValue(info.packName)});
            // A pack without an album name sends no request and leaves the previously stored name
            // as it was.
            if (album.next() && !album.isNullAtIndex(0))
            {
                GameSettings::currentLevelPackFacebookName = album.getStringAtIndex(0);
                Kelvane::Message likes(16, MID_RequestFacebookPackLikes);
                likes.setValueForKey("LevelPackID", Property(GameSettings::currentLevelPackFacebookName));
                Kelvane::BroadcastManager::getInstancePtr()->messageTx(likes);
            }
        }
        // _nextScreen passes an empty property list, so the chosen pack is handed over through
        // these settings and they must be set first.
        GameSettings::currentLevelPackName = info.packName;
        GameSettings::currentLevelPackIndex = info.packIndex;
        _nextScreen();
    }

    void Screen_WorldSelect::_nextScreen()
    {
        mSquash.clear();
        ScreenSettings::goLevelSelect(Kelvane::PropertyList());
    }

    void Screen_WorldSelect::backKeyPressed()
    {
        // Reached from both the back button and the back key; the flag keeps a second press from
        // queueing the main menu again.
        if (mBackKeyHandled)
            return;
        mBackKeyHandled = true;
        mSquash.clear();
        if (GameSettings::currentStoryline == kStorylinePondle)
            GameSettings::currentScreenIndex = 1;
        Kelvane::ScreenManager::popAllScreens();
        ScreenSettings::goMainMenu_v2(false);
    }
}
