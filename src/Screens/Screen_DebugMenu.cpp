/*
 * Runs a developer menu whose ticked toggles change the save database and a few global settings
 * when the apply button is pressed. Entering loads one of two layouts, and the load callback
 * groups the panel, writes the toggle texts for the current storyline and asks for build
 * information, which comes back as a message. Applying walks a table of database actions, then
 * sets the overlay and finger settings, then refreshes the screen stack. A signed slide time moves
 * the panel in and out, and the screen is popped when the slide out ends.
 */
#include <Pondle/Screens/Screen_DebugMenu.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Kelvane/Utilities/BroadcastManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/SaveKeys.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::DatabaseManager;
using Kelvane::Property;
using Kelvane::PropertyList;
using Kelvane::Vector2;

namespace Pondle
{
    const char* const Screen_DebugMenu::LAYOUT = "/Pondle/Data/SN_DebugMenu.xml";
    const char* const Screen_DebugMenu::VERSION_LAYOUT = "/Pondle/Data/SN_DebugMenu_Version.xml";

    namespace
    {
        const int kDatabase = PondleConstants::SaveDatabaseKey;
        // Highest widget id that _gatherPanel tries when it collects the members of the panel.
        const int kLastPanelMember = 500;

        void update(const char* table, const std::string& set, const char* where)
        {
            DatabaseManager::updateEntry(kDatabase, table, set, where);
        }

        // A null key sends the bare message id, and the value is then ignored.
        void broadcast(int id, const char* key = nullptr, int value = 0)
        {
            Kelvane::Message message(Kelvane::MC_Game, id);
            if (key)
                message.setValueForKey(key, Property(value));
            Kelvane::BroadcastManager::getInstancePtr()->messageTx(message);
        }

        // Both counters are set to 1 rather than raised, so applying it twice leaves the same
        // result.
        void finishPack(const char* where)
        {
            update("LevelInfo", "TimesFinished = 1, TimesPlayed = 1", where);
        }

        // ---- what each toggle does to the save database when applied ----

        void resetDatabase(int, PropertyList& refresh)
        {
            // The language and the localization request follow the database reset. The ReloadFonts
            // key put in the list is the one loadPropertyList looks for; only its presence counts
            // there.
            if (PondleGame* game = PondleGame::getInstance())
                game->resetUserDatabase(kDatabase);
            Kelvane::TextManager::mCurrentLanguage = GameSettings::systemLanguage;
            broadcast(MID_RequestReloadLocalization);
            Kelvane::AchievementManager::getInstancePtr()->resetAchievementProgress();
            refresh.setValueForKey("ReloadFonts", Property(1));
        }

        void unlockLevels(int, PropertyList&)
        {
            // The bonus pack's levels are left out of both level updates; finishBonusLevels deals
            // with them under their own toggle.
            update("LevelInfo", "Unlocked = 1", "PackName != 'LP_BONUS'");
            update("LevelInfo", "TimesPlayed = 1", "PackName != 'LP_BONUS'");
            update("LevelPackInfo", "Unlocked = 1", "ID >= 0");
        }

        void tristarLevels(int, PropertyList&)
        {
            update("LevelInfo", "Stars = 3", "");
            update("PlayerData", "EventValue = 1", "EventName = 'RateMePromptEligible'");
            // The sum is read back from the database, and the prompt threshold is stored one below
            // it: with 40 finishes counted, 39 is written.
            const int finished = DatabaseManager::sumColAsInt(kDatabase, "TimesFinished", "LevelInfo", "");
            update("PlayerData", "EventValue = " + std::to_string(finished - 1), "EventName = 'RateMePromptNumToPrompt'");
        }

        void unlockCollectiblesOrChallenges(int storyline, PropertyList&)
        {
            // The storyline decides what the shared toggle means. For Vexo it completes the
            // challenges and also finishes that storyline's bonus pack; a storyline that is
            // neither of the two changes nothing.
            if (storyline == PondleConstants::ST_Vexo)
            {
                update("VexoChallengeInfo", "Completed = 1", "");
                finishPack("PackName = 'LP_BONUS_VEXO'");
            }
            else if (storyline == PondleConstants::ST_Pondle)
                update("CollectibleInfo", "Unlocked = 1", "");
        }

        void unlockAchievements(int storyline, PropertyList&)
        {
            if (storyline != PondleConstants::ST_Pondle)
                return;
            Kelvane::AchievementManager* achievements = Kelvane::AchievementManager::getInstancePtr();
            // Copied ids: a report may reorder the manager's own lists.
            std::vector<std::string> ids;
            for (const Kelvane::Achievement& achievement : achievements->getAchievements())
                ids.push_back(achievement.id);
            for (const std::string& id : ids)
                achievements->reportAchievement(id, -1, 100.0f, true);
        }

        void finishBonusLevels(int storyline, PropertyList&)
        {
            // Each storyline has its own bonus pack, so only the pack of the current one is marked
            // as finished.
            if (storyline == PondleConstants::ST_Vexo)
                finishPack("PackName = 'LP_BONUS_VEXO'");
            else if (storyline == PondleConstants::ST_Pondle)
                finishPack("PackName = 'LP_BONUS'");
        }

        // Ties a toggle id to the action run for it. Actions get the current storyline and may add
        // keys to the property list that _apply later hands to the stack refresh.
        struct DatabaseToggle
        {
            int toggleId;
            void (*apply)(int storyline, PropertyList& refreshProperties);
        };

        // In the order they are applied.
        const DatabaseToggle kDatabaseToggles[] = {
            {Screen_DebugMenu::TOGGLE_RESET, resetDatabase},
            {Screen_DebugMenu::TOGGLE_UNLOCK_LEVELS, unlockLevels},
            {Screen_DebugMenu::TOGGLE_TRISTAR, tristarLevels},
            {Screen_DebugMenu::TOGGLE_COLLECTIBLES_OR_CHALLENGES, unlockCollectiblesOrChallenges},
            {Screen_DebugMenu::TOGGLE_ACHIEVEMENTS, unlockAchievements},
            {Screen_DebugMenu::TOGGLE_BONUS_LEVELS, finishBonusLevels},
        };

        // 0 at rest, 1 a quarter second away from it, eased at both ends.
        float slideEase(float t)
        {
            // The absolute value makes the curve serve both signs of the slide time. At t = 0.125,
            // x is 0.5 and the result is 0.5; from 0.25 upwards x is capped at 1 and the result
            // stays 1.
            const float x = std::min(4.0f * std::fabs(t), 1.0f);
            return 0.5f - 0.5f * std::cos(x * static_cast<float>(M_PI));
        }
    }

    // Null and the empty string mean different things to the callers. Null makes _setToggleTexts
    // keep whatever text the label already has, while an empty string is written to it and so
    // makes _alignToggles hide the row.
    const char* Screen_DebugMenu::toggleText(int toggleId, int storyline)
    {
        const bool pondle = storyline == PondleConstants::ST_Pondle;
        const bool vexo = storyline == PondleConstants::ST_Vexo;
        switch (toggleId)
        {
        case TOGGLE_RESET:
            return "Reset Database.";
        case TOGGLE_UNLOCK_LEVELS:
            return "Unlock all levels.";
        case TOGGLE_TRISTAR:
            return "Tristar all levels.";
        case TOGGLE_COLLECTIBLES_OR_CHALLENGES:
            // Vexo is tested first, then Pondle; for another storyline the result is null.
            return vexo ? "Complete all challenges and unlock bonus levels." : pondle ? "Unlock all collectibles." : nullptr;
        case TOGGLE_ACHIEVEMENTS:
            return vexo ? "Unlock all evil objects." : pondle ? "Unlock all achievements." : nullptr;
        case TOGGLE_FINGER_DOT:
            return "Show finger dot.";
        case TOGGLE_BONUS_LEVELS:
            return "Complete all bonus levels";
        case TOGGLE_DEBUG_OVERLAY:
            return "Show Debug Info Overlay";
        case TOGGLE_UNUSED:
            return "";
        default:
            return nullptr;
        }
    }

    int Screen_DebugMenu::databaseVersion()
    {
        return SaveKeys::getSetting(PondleConstants::SN_DatabaseVersion, -1);
    }

    // The slide time starts at its full positive value, so the panel begins to slide in with the
    // first update.
    Screen_DebugMenu::Screen_DebugMenu()
        : RWScreen(ST_DEBUG_MENU), Kelvane::MessageReceiver(Kelvane::MC_Game), mSlideTime(SLIDE_TIME), mShowVersion(false)
    {
    }

    Screen_DebugMenu::~Screen_DebugMenu() = default;

    // ShowVersion has to arrive before enter, which picks the layout from it. ReloadFonts acts on
    // presence alone, but ShowVersion must hold 1 to switch the version layout on; any other value
    // switches it off, and a missing key leaves it as it was.
    void Screen_DebugMenu::loadPropertyList(const PropertyList& properties)
    {
        if (properties.keyExists("ReloadFonts"))
            GameFonts::reloadGameFonts();
        if (properties.keyExists("ShowVersion"))
            mShowVersion = properties.getValueForKey("ShowVersion")->asInt() == 1;
    }

    void Screen_DebugMenu::enter()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(mShowVersion ? VERSION_LAYOUT : LAYOUT, mWidgetManager,
                                              Kelvane::CreateMemberCallbackPtr(*this, &Screen_DebugMenu::_finishedLoadingWidgets));
        if (PondleGame* game = PondleGame::getInstance())
        {
            PropertyList properties;
            properties.setValueForKey("location", Property("screen_debug_menu"));
            game->sendAnalyticsEvent("page_view", properties);
        }
    }

    void Screen_DebugMenu::exit()
    {
    }

    void Screen_DebugMenu::_finishedLoadingWidgets(void* result)
    {
        // Anything but a built layout ends the set-up here, so no widget is touched and no build
        // information is requested.
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        // The order counts. Texts are set before alignment, because alignment hides rows whose
        // text is empty, and before scaling, because the common scale has to fit the final texts.
        _gatherPanel();
        _setToggleTexts();
        _alignToggles();
        ScreenSettings::setTextToSmallestScale(mWidgetManager, TOGGLE_RESET + LABEL_OFFSET, LAST_TOGGLE + LABEL_OFFSET,
                                               ScreenSettings::ANY_TEXT_WIDGET);
        // The two boxes start from the current settings. _apply copies both back, so a user who
        // leaves them alone keeps the settings unchanged.
        if (auto* fingerDot = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(TOGGLE_FINGER_DOT)))
            fingerDot->mOn = GameSettings::showFingerTexture;
        if (auto* overlay = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(TOGGLE_DEBUG_OVERLAY)))
            overlay->mOn = GameSettings::showDebugInfoOverlay;
        if (auto* background = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(BACKGROUND)))
            background->setTileAnimation(PondleConstants::LINES_TILE_SPEED);
        // Asked for only now, because messageRx writes the reply into a label that the layout has
        // to supply.
        broadcast(MID_RequestBuildInfo, "verbose", 1);
    }

    void Screen_DebugMenu::_gatherPanel()
    {
        auto* panel = dynamic_cast<Kelvane::Widget_Group*>(mWidgetManager->getWidget(PANEL));
        if (!panel)
            return;
        // Members are found by id alone, from just above PANEL to the upper limit, and gaps are
        // skipped. Moving the group then moves them along, so a widget that should slide with the
        // panel needs an id in this range.
        for (int id = PANEL + 1; id <= kLastPanelMember; ++id)
            if (Kelvane::Widget* member = mWidgetManager->getWidget(id))
                panel->addWidget(member);
    }

    void Screen_DebugMenu::_setToggleTexts()
    {
        for (int toggle = TOGGLE_RESET; toggle <= LAST_TOGGLE; ++toggle)
        {
            const char* text = toggleText(toggle, GameSettings::currentStoryline);
            // A toggle and its label are paired by id: the label's id is the toggle's plus
            // LABEL_OFFSET.
            auto* label = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(toggle + LABEL_OFFSET));
            if (text && label)
                label->setText(text);
        }
    }

    void Screen_DebugMenu::_alignToggles()
    {
        for (int toggle = TOGGLE_RESET; toggle <= LAST_TOGGLE; ++toggle)
        {
            Kelvane::Widget* box = mWidgetManager->getWidget(toggle);
            auto* label = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(toggle + LABEL_OFFSET));
            if (!box || !label)
                continue;
            // The box keeps its own x and takes only the label's y, so moving a label in the
            // layout moves its box as well.
            box->setLocalPosition2D(Vector2(box->getLocalPosition2D().x, label->getLocalPosition2D().y));
            if (label->mText.empty())
            {
                box->setVisible(false);
                label->setVisible(false);
            }
        }
    }

    bool Screen_DebugMenu::messageRx(const Kelvane::Message& message)
    {
        // Other messages are reported as not handled. The build information counts as handled even
        // if the layout has no label to show it.
        if (message.mID != MID_NotifyBuildInfo)
            return false;
        if (auto* label = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(LABEL_BUILD)))
        {
            const PropertyList& p = message.mProperties;
            // A missing property leaves its line empty instead of dropping it, so the database
            // version stays on the third line.
            const std::string build = p.keyExists("buildInfo") ? p.getValueForKey("buildInfo")->asString() : "";
            const std::string version = p.keyExists("version") ? p.getValueForKey("version")->asString() : "";
            label->setText(build + "\n" + version + "\nDB Version: " + std::to_string(databaseVersion()));
        }
        return true;
    }

    // A toggle that is absent from the layout, or is another kind of widget, counts as off.
    bool Screen_DebugMenu::_isOn(int toggleId) const
    {
        auto* toggle = dynamic_cast<Kelvane::Widget_Toggle*>(mWidgetManager->getWidget(toggleId));
        return toggle && toggle->mOn;
    }

    void Screen_DebugMenu::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        // Presses on the toggles themselves need no case: their state is read when the apply
        // button is pressed.
        switch (widgetId)
        {
        case BUTTON_APPLY:
            _apply();
            break;
        case BUTTON_BACK:
            backKeyPressed();
            break;
        case BUTTON_NEXT_LANGUAGE:
            _nextLanguage();
            break;
        default:
            break;
        }
    }

    void Screen_DebugMenu::_applyDatabaseToggles(PropertyList& refreshProperties)
    {
        // The reset stands first in the table, so when it is ticked together with unlocks, their
        // updates are issued after it and not before.
        for (const DatabaseToggle& toggle : kDatabaseToggles)
            if (_isOn(toggle.toggleId))
                toggle.apply(GameSettings::currentStoryline, refreshProperties);
    }

    void Screen_DebugMenu::_apply()
    {
        // The refresh comes last, so that it runs with the database and both settings already
        // changed. The list starts empty and carries only what the database actions put in.
        PropertyList refresh;
        _applyDatabaseToggles(refresh);
        GameSettings::showDebugInfoOverlay = _isOn(TOGGLE_DEBUG_OVERLAY);
        // The overlay is created or destroyed on every apply, whether or not its toggle was
        // changed.
        if (GameSettings::showDebugInfoOverlay)
            Kelvane::ScreenManager::initDebugInfoOverlay(ST_DEBUG_INFO_OVERLAY);
        else
            Kelvane::ScreenManager::destroyDebugInfoOverlay();
        GameSettings::showFingerTexture = _isOn(TOGGLE_FINGER_DOT);
        ScreenSettings::refreshStack(refresh, 1, true);
    }

    void Screen_DebugMenu::_nextLanguage()
    {
        GameSettings::nextLanguage();
        PropertyList properties;
        // A new language may need other fonts, so the same key is sent as after a database reset.
        properties.setValueForKey("ReloadFonts", Property(1));
        ScreenSettings::refreshStack(properties, 0, false);
    }

    void Screen_DebugMenu::backKeyPressed()
    {
        // Only the first press gets past this guard. At rest it sets a negative slide time, which
        // update then counts up to zero.
        if (mLeaving)
            return;
        mLeaving = true;
        // A press while the panel still slides in is used up: the panel stays.
        if (mSlideTime == 0.0f)
            mSlideTime = -SLIDE_TIME;
    }

    void Screen_DebugMenu::update(float dt, bool)
    {
        mWidgetManager->update(dt);
        // Zero means at rest, so the panel is moved only while a slide is running.
        if (mSlideTime != 0.0f)
            _slide(dt);
    }

    // The sign of mSlideTime gives the direction: positive counts down while the panel enters,
    // negative counts up while it leaves. Each frame applies only the difference between two
    // points of the easing curve, so the steps add up to the same distance at any frame rate.
    void Screen_DebugMenu::_slide(float dt)
    {
        Kelvane::Widget* panel = mWidgetManager->getWidget(PANEL);
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        Vector2 travel;
        if (panel)
        {
            const Vector2 size(panel->getSize().x * panel->getWorldScale2D().x, panel->getSize().y * panel->getWorldScale2D().y);
            // The full path of the panel, from its scaled size. A 1000 by 600 screen and a 400 by
            // 500 panel give (600, -500).
            travel = Vector2(screen.x - size.x, -size.y);
        }
        float next;
        float moved;
        if (mSlideTime > 0.0f)
        {
            // Clamping makes the time land on exactly 0, which the equality tests in update and
            // backKeyPressed depend on. Going from 0.25 to 0.125 moves the panel by 1 - 0.5, half
            // of the travel.
            next = std::max(mSlideTime - dt, 0.0f);
            moved = slideEase(mSlideTime) - slideEase(next);
        }
        else
        {
            next = std::min(mSlideTime + dt, 0.0f);
            // The operands are swapped, so the share is negative and the panel retraces its way:
            // from -0.25 to -0.125 it is 0.5 - 1 = -0.5.
            moved = slideEase(next) - slideEase(mSlideTime);
            if (next == 0.0f)
            {
                // The screen leaves the stack only when the slide out has reached its end.
                Kelvane::ScreenManager::popScreen(false);
                Kelvane::ScreenManager::commitScreenChanges();
            }
        }
        if (panel)
            panel->applyPositionOffset2D(Vector2(travel.x * moved, travel.y * moved));
        mSlideTime = next;
    }

    void Screen_DebugMenu::draw(int layer)
    {
        if (layer != 0)
            _drawWidgets();
    }
}
