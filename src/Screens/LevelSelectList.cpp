/*
 * Turns the rows of the current level pack into the states of the level buttons, and afterwards
 * answers what a button stands for. load() reads the rows, and _loadRow() classifies each one,
 * records its file and name, hands gifts and openings to mGifts and lets the caller's callback
 * dress the playable ones. A row's index ties everything together: its button has the id
 * FIRST_BUTTON_ID plus the row. The lookups by widget id therefore give answers only after load().
 */
#include <Pondle/Screens/LevelSelectList.h>

#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Utilities/DateTime.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/LevelButtons.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    LevelSelectList::LevelSelectList(Kelvane::WidgetManager& manager, int lockedLook)
        : mManager(manager), mLockedLook(lockedLook), mButtonSize(0.0f, 0.0f)
    {
    }

    // Returns the number of rows read. Without a current pack it asks for the level files instead
    // and returns 0, leaving the level buttons as the layout made them.
    int LevelSelectList::load(const DressPlayable& dressPlayable)
    {
        int rows = 0;
        if (GameSettings::currentLevelPackName.empty())
            LevelList::requestLevelFiles();
        else
        {
            const std::vector<LevelListRow> list = LevelList::readRows(GameSettings::currentLevelPackName);
            // Read once, so that all rows are judged against the same moment.
            const long long now = Kelvane::DateTime::getCurrentUnixLocalTime();
            for (size_t i = 0; i < list.size(); ++i)
                _loadRow(int(i), list[i], now, dressPlayable);
            rows = int(list.size());
            // The layout has a button for the largest pack: those past this pack's levels stand for nothing.
            for (int row = rows; row < LevelList::MAX_BUTTONS; ++row)
                if (Kelvane::Widget_PushButton* unused = LevelButtons::button(mManager, LevelList::FIRST_BUTTON_ID + row))
                    unused->setVisible(false);
        }
        if (Kelvane::Widget_PushButton* first = LevelButtons::button(mManager, LevelList::FIRST_BUTTON_ID))
        {
            mButtonSize = LevelButtons::scaledSize(*first);
            mGifts.setButtonMetrics(mButtonSize, first->mTextScale);
        }
        return rows;
    }

    void LevelSelectList::_loadRow(int row, const LevelListRow& info, long long now, const DressPlayable& dressPlayable)
    {
        // Names are appended while entries are keyed by row, so the two agree only if rows arrive
        // in order from 0 into an empty list. Both are stored before the button lookup, so a row
        // without a button still has them.
        mLevelNames.push_back(info.name);
        const LevelRowState state = LevelList::stateOf(info, now);
        const bool playable = LevelList::isPlayable(state, info);
        mButtonInfos[row] = LevelButtonInfo{info.file, playable};
        // The local state stays Opening after this call, so the steps below still treat the row as
        // one that is just opening.
        if (state == LevelRowState::Opening)
            LevelList::unlockLevel(info.name, GameSettings::currentLevelPackName);
        Kelvane::Widget_PushButton* button = LevelButtons::button(mManager, LevelList::FIRST_BUTTON_ID + row);
        if (!button)
            return;
        if (state == LevelRowState::Gift)
            mGifts.addGift(row, button);
        else if (state == LevelRowState::Opening)
            mGifts.addOpening(row, button);
        if (state == LevelRowState::Plain)
            button->mHilightColor = Kelvane::Color(255, 255, 255, 255);
        if (state == LevelRowState::Plain && !playable)
        {
            button->mText.clear();
            button->_resizeFont();
            LevelButtons::applyLook(*button, mManager, mLockedLook);
        }
        if (state == LevelRowState::Gift || state == LevelRowState::Expired)
            LevelButtons::makeTransparent(*button);
        if (!playable)
            return;
        // Comes before the shrinking below; in the other order the callback could overwrite the
        // zero size and text scale.
        dressPlayable(row, info, state, *button);
        if (state == LevelRowState::Opening)
        {
            // The opening fade grows the button back.
            button->setBaseSize(Kelvane::Vector2(0.0f, 0.0f));
            button->mTextScale = 0.0f;
        }
    }

    const LevelButtonInfo* LevelSelectList::entry(int widgetId) const
    {
        const auto found = mButtonInfos.find(widgetId - LevelList::FIRST_BUTTON_ID);
        return found == mButtonInfos.end() ? nullptr : &found->second;
    }

    // Does no range check: call it only with an id for which entry() is not null.
    const std::string& LevelSelectList::nameKey(int widgetId) const
    {
        return mLevelNames[size_t(widgetId - LevelList::FIRST_BUTTON_ID)];
    }

    // True means an alert was pushed; false leaves it to the caller to give some other sign.
    bool LevelSelectList::explainLockedLevel(int widgetId) const
    {
        const std::string text = LevelList::lockedLevelText(nameKey(widgetId), GameSettings::currentLevelPackName);
        if (text.empty())
            return false;
        Kelvane::PropertyList alert;
        alert.setValueForKey("Text", Kelvane::Property(text));
        Kelvane::ScreenManager::pushScreen(ST_FULL_SCREEN_ALERT, alert);
        Kelvane::ScreenManager::commitScreenChanges();
        return true;
    }
}
