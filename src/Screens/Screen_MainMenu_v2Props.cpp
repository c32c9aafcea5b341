// What the hub shows of the save database's state: the level-of-the-week countdown, the props of finished packs
// and the daily-dose streak.
#include <Pondle/Core/TextTableFormat.h>
#include <Pondle/Screens/Screen_MainMenu_v2.h>

#include <string>
#include <vector>

#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/HubCalendar.h>
#include <Pondle/Screens/HubQueries.h>

namespace Pondle
{
    namespace
    {
        // The id the countdown label must have in the hub's layout;
        // _rebuildTextLabelForStoryLine() returns quietly when that widget is missing or is not a
        // label.
        const int kCountdownLabel = 3401;
        const size_t kLongCountdown = 31;
        const size_t kMaxCountdownText = 255;
        const char* const kDailyDose = "DailyDose";

        struct PackProp
        {
            // Compared as a whole string with PackName from LevelPackInfo, so the spelling must
            // match the database exactly.
            const char* pack;
            int widgetId;
        };
        // Packs whose finished state simply shows a prop.
        const PackProp kPackProps[] = {{"LP_VARORE", 4401}, {"LP_FLAMES", 4411}, {"LP_GROWING", 4405},
                                       {"LP_GOAT", 4403},   {"LP_ORSOLO", 4412}, {"LP_ARTIST", 4410}};

        // A pack is complete when its stars add up to at least three per level: 15 levels need 45,
        // and 44 is not enough. One query fetches both the count and the total. SQLite's TOTAL
        // gives 0.0 rather than NULL when there is nothing to add, so index 1 can be read as a
        // float in every case.
        bool packComplete(const std::string& pack)
        {
            Kelvane::DatabaseIterator levels(PondleGame::SAVE_DATABASE_KEY,
                                             "SELECT COUNT(*), TOTAL(Stars) FROM LevelInfo WHERE PackName = ?",
                                             {Kelvane::DatabaseValue(pack)});
            if (!levels.isValid() || !levels.next())
                return false;
            return levels.getFloatAtIndex(1) >= 3.0f * float(levels.getIntAtIndex(0));
        }

        // Returns false when there is no DailyDose row, and then leaves both outputs as the caller
        // set them.
        bool dailyDoseRow(int& count, std::string& stamp)
        {
            Kelvane::DatabaseIterator row(PondleGame::SAVE_DATABASE_KEY,
                                          "SELECT EventValue, EventStringValue FROM PlayerData WHERE EventName = ?",
                                          {Kelvane::DatabaseValue(kDailyDose)});
            if (!row.isValid() || !row.next())
                return false;
            count = row.getIntAtIndex(0);
            // A NULL stamp is turned into an empty string, which _checkDailyDose() takes as a
            // streak that has to start over.
            stamp = row.isNullAtIndex(1) ? std::string() : row.getStringAtIndex(1);
            return true;
        }
    }

    void Screen_MainMenu_v2::_rebuildTextLabelForStoryLine(int storyline)
    {
        Kelvane::DatabaseIterator week(PondleGame::SAVE_DATABASE_KEY,
                                       "SELECT LevelName, ExpirationDate, PackName FROM LOWInfo WHERE Storyline = ?",
                                       {Kelvane::DatabaseValue(storyline)});
        // Without a row for the storyline the label keeps the text it already has.
        if (!week.isValid() || !week.next())
            return;
        const std::string levelName = week.getStringAtIndex(0);
        const std::string expiry = week.getStringAtIndex(1);
        const std::string packName = week.getStringAtIndex(2);
        Kelvane::DatabaseIterator level(PondleGame::SAVE_DATABASE_KEY,
                                        "SELECT TimesPlayed FROM LevelInfo WHERE Name = ? AND PackName = ?",
                                        {Kelvane::DatabaseValue(levelName), Kelvane::DatabaseValue(packName)});
        // The checks run left to right, so the value is read only after a row has been found. A
        // level with no row in LevelInfo therefore counts as not played.
        const bool played = level.isValid() && level.next() && level.getIntAtIndex(0) != 0;

        // Sent before mLOTWSecondsLeft is read below, so that a value stored while the message is
        // handled is the one the countdown uses.
        broadcastMessage(MID_RequestTimeUntilDate, "gulloTime", Kelvane::Property(expiry));

        const HubCalendar::Countdown countdown = HubCalendar::countdown(mLOTWSecondsLeft, played, storyline);
        std::string text = TextTableFormat::fillNumber(Kelvane::TextManager::getString(countdown.key), countdown.count);
        // Caps the finished text, after the number has been filled in, at 255 bytes.
        if (text.size() > kMaxCountdownText)
            text.resize(kMaxCountdownText);
        auto* label = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(kCountdownLabel));
        if (!label)
            return;
        label->setText(text);
        // A text of 31 or more is enlarged by a tenth, while one of 30 keeps its scale. Both
        // scales take the same factor so that their ratio holds, and the top left corner is worked
        // out last because it has to follow the new scale.
        if (label->mText.size() >= kLongCountdown)
        {
            label->mTextScale *= 1.1f;
            label->mBaseTextScale *= 1.1f;
            label->_setTextTopLeft();
        }
    }

    void Screen_MainMenu_v2::_rebuildTextInHubForStoryLine(SubscreenIdentifier id)
    {
        // The play buttons carry no text of their own; rebuilding one restores its template's look.
        const int idx = int(id) - SUBSCREEN_PONDLE;
        // The subscreens and the button ids run in step: SUBSCREEN_PONDLE itself gives 302 and the
        // identifier after it gives 303. Reordering either side would dress the wrong button.
        auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(302 + idx));
        auto* playTemplate = dynamic_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(1016));
        if (!button || !playTemplate)
            return;
        button->setTexture(0, playTemplate->getTexture(0));
        button->setTexture(1, playTemplate->getTexture(1));
    }

    void Screen_MainMenu_v2::_checkLevelPackProps()
    {
        // The names are gathered first, so packComplete() runs its own query per pack after this
        // list has been read to its end.
        std::vector<std::string> packs;
        // IS NOT also keeps the rows whose Hidden is NULL, which a plain <> 1 would drop.
        Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY,
                                       "SELECT PackName FROM LevelPackInfo WHERE Hidden IS NOT 1 AND PackName <> ?",
                                       {Kelvane::DatabaseValue("LP_BONUS")});
        while (rows.isValid() && rows.next())
            packs.push_back(rows.getStringAtIndex(0));
        Kelvane::TextureManager* textures = Kelvane::TextureManager::getManager();
        for (const std::string& pack : packs)
        {
            if (!packComplete(pack))
                continue;
            // Props are only ever switched on here; an unfinished pack leaves its prop in whatever
            // state the layout gave it.
            for (const PackProp& prop : kPackProps)
                if (pack == prop.pack)
                    if (Kelvane::Widget* widget = mWidgetManager->getWidget(prop.widgetId))
                        widget->setVisible(true);
            // These two packs change how an existing widget looks instead of revealing one, so
            // they are kept out of kPackProps.
            if (pack == "LP_ZR")
            {
                if (Kelvane::Widget* cloud = mWidgetManager->getWidget(4451))
                    cloud->setTexture(0, textures->getTexture("/Pondle/Textures/MM_spaceship.webp"));
            }
            else if (pack == "LP_DUNMARROW")
            {
                if (auto* toggle = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(4406)))
                {
                    toggle->setTextureOn(textures->getTexture("/Pondle/Textures/MM_trashCan_boy.webp"));
                    toggle->mSoundGroup = 201;
                }
            }
        }
    }

    // Moves the streak on by at most one step per call. The stored row holds the count and a stamp
    // of the form "today:day"; the stamp decides the step and is then replaced.
    void Screen_MainMenu_v2::_checkDailyDose()
    {
        std::string today;
        std::string day;
        HubCalendar::localDate(today, day);
        int count = 0;
        std::string stamp;
        // Both writes below are UPDATE statements, which cannot create the row, so there is
        // nothing to do without one.
        if (!dailyDoseRow(count, stamp))
            return;
        // An empty stamp has nothing to compare with today, so it restarts the streak without
        // asking dailyDoseStep().
        const HubCalendar::DoseStep step =
            stamp.empty() ? HubCalendar::DOSE_RESTART : HubCalendar::dailyDoseStep(count, stamp, today, day);
        // Once the stamp has been compared, it is stored with the day's leading zeros removed.
        const std::string newStamp = today + ":" + (stamp.empty() ? day : HubCalendar::trimDay(day));
        if (step == HubCalendar::DOSE_KEEP)
            return;
        const Kelvane::DatabaseValues where = {Kelvane::DatabaseValue(kDailyDose)};
        if (step == HubCalendar::DOSE_ADD)
        {
            // A count of -1 is never raised, though its stamp still moves on below. Other counts
            // grow by one, so 2 becomes the 3 that _reportDailyDose() looks for.
            if (count != -1)
                Kelvane::DatabaseManager::incrementValue(PondleGame::SAVE_DATABASE_KEY, "PlayerData", "EventValue",
                                                         "EventName = ?", where);
            Kelvane::DatabaseManager::queryDatabase(PondleGame::SAVE_DATABASE_KEY,
                                                    "UPDATE PlayerData SET EventStringValue = ? WHERE EventName = ?",
                                                    {Kelvane::DatabaseValue(newStamp), where[0]});
            return;
        }
        // A restart stores 1 and not 0, because today is already the first day of the new streak.
        Kelvane::DatabaseManager::queryDatabase(
            PondleGame::SAVE_DATABASE_KEY,
            "UPDATE PlayerData SET EventValue = 1, EventStringValue = ? WHERE EventName = ?",
            {Kelvane::DatabaseValue(newStamp), where[0]});
    }

    // Reads the stored count, so it sees today's step only if _checkDailyDose() has run before.
    // The match is exact: 3 reports the achievement, 2 and 4 do not.
    void Screen_MainMenu_v2::_reportDailyDose()
    {
        int count = 0;
        if (HubQueries::playerEventValue(kDailyDose, count) && count == 3)
            Kelvane::AchievementManager::getInstancePtr()->reportAchievement(
                PondleConstants::AchievementNames[PondleConstants::AN_DailyDose], -1, 100.0f, true);
    }
}
