/*
 * Shows a level's name in one shared bubble that follows the finger across the level buttons.
 * Focus events move the bubble at once through _point(), while showing and hiding run as timed
 * callbacks on the timeline. Each new action is preceded by clearActions(), so a pending show and
 * a pending hide never compete; this also wipes anything else on that timeline. mCount goes up
 * when the name shows or a finger enters a button, and callers read a nonzero count as a name
 * being on display.
 */
#include <Pondle/Screens/LevelToolTip.h>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Pondle/Screens/LevelList.h>
#include <Pondle/Widgets/Widget_ToolTip.h>

namespace Pondle
{
    namespace
    {
        const int kToolTipLayer = 25;
    }

    LevelToolTip::LevelToolTip(int widgetId, Kelvane::WidgetManager& manager, Kelvane::ActionTimeline& timeline)
        : mManager(manager), mTimeline(timeline), mToolTip(new Widget_ToolTip(widgetId, "", Kelvane::Color(0, 0, 0, 191))),
          mCount(0)
    {
        mToolTip->setLayer(kToolTipLayer);
        mToolTip->setVisible(false);
        mToolTip->setToolTipOffset(Kelvane::Vector2(0.0f, -18.0f));
        // One track is enough, since every action here goes on track 0.
        mTimeline.reserve(1);
        mManager.addWidget(mToolTip, 2);
    }

    void LevelToolTip::takeTextScaleFrom(const Kelvane::Widget_Label& label)
    {
        mToolTip->mBaseTextScale = label.mTextScale;
        mToolTip->mTextScale = label.mTextScale;
        mToolTip->_setTextTopLeft();
    }

    void LevelToolTip::_point(Kelvane::Widget* button, const std::string& nameKey)
    {
        mToolTip->setText(Kelvane::TextManager::getString(nameKey));
        // Scales with the button: a base height of 100 gives an offset of -30.
        mToolTip->setToolTipOffset(Kelvane::Vector2(0.0f, -0.3f * button->mBaseSize.y));
        mToolTip->setArrowPosition(button->getWorldPosition2D());
    }

    void LevelToolTip::handleFocus(Kelvane::Widget* button, Kelvane::FocusEvent event, bool unlocked,
                                   const std::string& nameKey)
    {
        switch (event)
        {
        case Kelvane::FE_FINGER_DOWN:
            if (!unlocked)
                return;
            mTimeline.clearActions();
            _point(button, nameKey);
            // With a name already on display, the press only moves the bubble, and the clearing
            // above has cancelled any pending hide.
            if (mCount == 0)
                mTimeline.addActionToTrack(
                    0, new Kelvane::Action_TimedCallback(
                           SHOW_DELAY, Kelvane::CreateMemberCallbackPtr(*this, &LevelToolTip::_showToolTip), nullptr));
            return;
        case Kelvane::FE_FINGER_ENTERED:
            if (!unlocked)
                return;
            _point(button, nameKey);
            // No show delay here: buttons are set to accept entering fingers by _showToolTip(),
            // when the bubble is already visible.
            ++mCount;
            mTimeline.clearActions();
            return;
        case Kelvane::FE_FINGER_LEFT:
        {
            if (!unlocked)
                return;
            const int before = mCount;
            // A finger that leaves before the name shows has nothing to take back.
            if (mCount > 0)
                --mCount;
            // Uses the count from before the decrement: at 3 the bubble stays, at 2 or less a hide
            // is scheduled, which entering another unlocked button in time cancels. At 0 this
            // replaces the pending show, so the name never appears.
            if (before <= 2)
                _clearToolTip(LEAVE_DELAY);
            return;
        }
        case Kelvane::FE_FINGER_UP:
            // Hiding goes through the timeline even with no delay, so mCount keeps its value for a
            // press reported by the same lift. After a quick tap it is still 0.
            if (mCount <= 1)
                _clearToolTip(0.0f);
            return;
        default:
            return;
        }
    }

    // Leaves mCount alone, so the note does not make callers ignore the next press as a name on
    // display would.
    void LevelToolTip::noteLocked(Kelvane::Widget* button)
    {
        Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(LOCKED_SOUND_GROUP, 1.0f, 1.0f);
        _point(button, LOCKED_NOTE);
        mToolTip->setVisible(true);
        _clearToolTip(LOCKED_NOTE_TIME);
    }

    void LevelToolTip::_showToolTip(void*)
    {
        mToolTip->setVisible(true);
        ++mCount;
        _letButtonsTakeEnteringFingers(true);
    }

    void LevelToolTip::_clearToolTip(float delay)
    {
        mTimeline.clearActions();
        mTimeline.addActionToTrack(
            0, new Kelvane::Action_TimedCallback(delay, Kelvane::CreateMemberCallbackPtr(*this, &LevelToolTip::_hideToolTip),
                                                 nullptr));
    }

    void LevelToolTip::_hideToolTip(void*)
    {
        // Reset outright rather than counted down, so missed leave events cannot keep the count
        // above 0.
        mCount = 0;
        mToolTip->setVisible(false);
        _letButtonsTakeEnteringFingers(false);
    }

    void LevelToolTip::_letButtonsTakeEnteringFingers(bool take)
    {
        for (int id = LevelList::FIRST_BUTTON_ID; id < LevelList::FIRST_BUTTON_ID + LevelList::MAX_BUTTONS; ++id)
        {
            Kelvane::Widget* widget = mManager.getWidget(id);
            // The type test is what makes the static_cast below valid; ids without a widget are
            // skipped.
            if (widget && widget->mType == Kelvane::WT_PUSH_BUTTON)
                static_cast<Kelvane::Widget_PushButton*>(widget)->mAcceptsEntered = take;
        }
    }
}
