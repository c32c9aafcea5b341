#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include <Kelvane/Core/Vector2.h>
#include <Pondle/Screens/LevelSelect/CalendarGifts.h>
#include <Pondle/Screens/LevelSelect/LevelList.h>

namespace Kelvane
{
    class WidgetManager;
    class Widget_PushButton;
}

namespace Pondle
{
    /// The level buttons of a level select and what each stands for: the current pack's rows on buttons 300 +
    /// row, each dressed for its state (a lock, a transparent calendar lock, a gift over it), the calendar levels
    /// that open in this visit written unlocked, and the screen's own dressing of every playable row. Owns the
    /// gifts; the buttons belong to the screen's widget manager. Main thread only.
    class LevelSelectList
    {
    public:
        /// Finishes a playable row's button: its number, look and badge.
        using DressPlayable = std::function<void(int row, const LevelListRow& info, LevelRowState state,
                                                 Kelvane::Widget_PushButton& button)>;

        /// The list on `manager`'s buttons; `lockedLook` is the look widget of a locked level.
        LevelSelectList(Kelvane::WidgetManager& manager, int lockedLook);

        /// Builds a row per LevelInfo row of the current pack (the file list is asked for when there is no pack),
        /// hides the level buttons past the pack's rows and takes the size and text scale of button 300 for the
        /// openings; returns the number of rows.
        int load(const DressPlayable& dressPlayable);
        /// The entry of level button `widgetId`; null for a button without a row.
        const LevelButtonInfo* entry(int widgetId) const;
        /// The text key of the level on button `widgetId`'s row; only for a button with an entry.
        const std::string& nameKey(int widgetId) const;
        /// For a locked calendar level, the full-screen alert with its start date; false for any other level.
        bool explainLockedLevel(int widgetId) const;

        const std::map<int, LevelButtonInfo>& buttonInfos() const { return mButtonInfos; }
        CalendarGifts& gifts() { return mGifts; }
        const CalendarGifts& gifts() const { return mGifts; }
        /// Button 300's base size times its world scale, in points, once the list is built.
        Kelvane::Vector2 buttonSize() const { return mButtonSize; }

    private:
        void _loadRow(int row, const LevelListRow& info, long long now, const DressPlayable& dressPlayable);

        Kelvane::WidgetManager& mManager;
        int mLockedLook;
        std::map<int, LevelButtonInfo> mButtonInfos;
        std::vector<std::string> mLevelNames;
        CalendarGifts mGifts;
        Kelvane::Vector2 mButtonSize;
    };
}
