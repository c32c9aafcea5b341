/*
 * Builds a scrolling list of storyline pages from the HubInfo table and opens the one the player
 * presses. The layout supplies one set of template widgets; for each database row they are copied
 * one step further down, filled with that row's texts and counts, then gathered into a scroll
 * group. A press is turned back into a row id by subtracting a widget base, and mButtonInfos tells
 * which storyline the row opens. Dialogue answers, the connection test and the asset check come
 * back later through messageRx.
 */
#include <Pondle/Screens/Screen_Hub.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameFonts.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Core/StoredQuery.h>
#include <Pondle/Screens/HubQueries.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const char* const kLayoutPath = "/Pondle/Data/SN_Hub.xml";
        const char* const kRowsQuery = "SELECT ID, Storyline, TitleTexture, MainTexture, FrameTexture, TextColor, "
                                       "TextLine1, TextLine2, StarCharacter, ItemCharacter, StarSQL1, StarSQL2, "
                                       "ItemSQL1, ItemSQL2, TextButton, AlertText FROM HubInfo";
        // A copy's id is its template's id plus the row id: row 3 has its title at 1903 and its
        // play button at 2003. The bases lie at least 100 apart, so row ids must stay between 1
        // and 99; row 100 of 1000 would land on template 1100, and row 0 on the template itself.
        const int kTemplates[] = {1900, 1000, 1800, 1100, 1200, 1300, 1400, 1500, 1600, 1700, 2000, 2300, 2400};
        // These two bound the search for list widgets and must span the templates and their
        // copies, from 1000 up to 2400 + 99 = 2499.
        const int kFirstListId = 999;
        const int kLastListId = 2500;
        const int kBackButton = 50;
        const int kTopMarker = 102;
        const int kListGroup = 100;
        const int kScrollGroup = 101;
        const int kRateDialogue = 4;
        const int kGiftDialogue = 5;
        const int kWhatsNewDialogue = 15;
        // The vudad-demo storyline keeps three items that every player has; only the others count.
        const int kVudadItemsGiven = 3;

        Kelvane::Vector2 screenSize()
        {
            return Kelvane::ScreenCoord::sScreenSize;
        }

        void openDialogue(int id, int type, const std::string& header, const std::string& body)
        {
            Kelvane::PropertyList properties;
            properties.setValueForKey("ID", Kelvane::Property(id));
            properties.setValueForKey("DialogueType", Kelvane::Property(type));
            properties.setValueForKey("Header", Kelvane::Property(header));
            properties.setValueForKey("Body", Kelvane::Property(body));
            ScreenSettings::goDialogue(properties);
        }

        /// A count as the player reads it: a whole number without its decimals ("12.0" from a TOTAL reads 12).
        /// A value that is no whole number of a sane size stays as the statement gave it.
        std::string countText(const std::string& value)
        {
            const double kLargestCount = 1e15;
            char* end = nullptr;
            const double number = std::strtod(value.c_str(), &end);
            // An empty value needs its own test, since strtod reads it as 0 with nothing left
            // over. The size test is negated so that NaN, which fails any comparison, also keeps
            // its text, and it comes before the cast because a double outside the range of long
            // long must not be converted. So "12.0" gives "12" while "7.5" and "12 of 30" stay as
            // they are.
            if (value.empty() || *end != '\0' || !(std::fabs(number) <= kLargestCount) || number != std::trunc(number))
                return value;
            return std::to_string(static_cast<long long>(number));
        }

        /// Where a row's stored statement is kept, for the log line of a refusal.
        std::string statementOrigin(int rowId, const char* column)
        {
            return "HubInfo row " + std::to_string(rowId) + " " + column;
        }

        /// The stored statement's first value as an int; -1 without a statement or a value, or for a value
        /// below 0, which is no count.
        int storedCount(const std::string& statement, const std::string& origin)
        {
            int value = -1;
            if (statement.empty() || !StoredQuery::firstInt(PondleGame::SAVE_DATABASE_KEY, statement, origin, value))
                return -1;
            return std::max(value, -1);
        }
    }

    // One row of the HubInfo query while its widgets are being built. A NULL column arrives here
    // as an empty string.
    struct Screen_Hub::HubRow
    {
        int id = 0;
        int storyline = 0;
        std::string titleTexture, mainTexture, frameTexture, textColor, textLine1, textLine2, starCharacter,
            itemCharacter, starSQL1, starSQL2, itemSQL1, itemSQL2, textButton, alertText;
    };

    // Pairs an action with the base id of the widgets that start it. handleEvent subtracts the
    // base from the pressed id to find the row.
    const std::map<Screen_Hub::HubAction, Screen_Hub::WidgetNameHub> Screen_Hub::HUB_ACTION_TO_WIDGET_REF_MAP = {
        {HA_OPEN_PICTURE, WNH_MAIN_PICTURE}, {HA_OPEN_PLAY, WNH_PLAY}, {HA_WHATS_NEW, WNH_WHATS_NEW}};

    Screen_Hub::Screen_Hub()
        : RWScreen(ST_HUB), Kelvane::MessageReceiver(Kelvane::MC_Game), mGiftEntryId(-1), mConnectionTestSent(false),
          mBackKeyHandled(false), mScroller(nullptr)
    {
    }

    void Screen_Hub::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        // Only the presence of the key counts; its value is not read.
        if (properties.keyExists("ReloadFonts"))
            GameFonts::reloadGameFonts();
    }

    void Screen_Hub::enter()
    {
        _buildUI();
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        // Music already playing from group 0 is left alone, so coming back from a screen that
        // shares it does not restart the track.
        if (GameSettings::musicOn && sound->mCurrentMusicGroup != 0)
            sound->playMusicFromGroup(0, false);
        // No level pack is chosen while the hub is open, which -1 and the empty name stand for.
        GameSettings::currentLevelPackIndex = -1;
        GameSettings::currentLevelPackName.clear();
    }

    void Screen_Hub::update(float dt, bool)
    {
        mWidgetManager->update(dt);
        // Sent once per screen object, from the first update. The answer comes back as
        // MID_NotifyConnectionTest and may open the rating prompt.
        if (!mConnectionTestSent)
        {
            mConnectionTestSent = true;
            broadcastMessage(MID_RequestConnectionTest);
        }
    }

    // Draws the widgets in three bands of layers, up to 5, 6 to 15, and from 16 on. Each band is
    // flushed before the next begins, so a higher band lands on top however the batch orders the
    // sprites inside one. A new band needs its own start and flush.
    void Screen_Hub::draw(int layer)
    {
        if (layer == 0)
            return;
        _startScreenPass();
        mWidgetManager->drawLayerRange(mSpriteBatch, -1, 5);
        mSpriteBatch.flush();
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        mWidgetManager->drawLayerRange(mSpriteBatch, 6, 15);
        mSpriteBatch.flush();
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        mWidgetManager->drawLayerRange(mSpriteBatch, 16, -1);
        mSpriteBatch.flush();
    }

    void Screen_Hub::backKeyPressed()
    {
        // One press is enough to leave; further ones are ignored while the main menu is on its
        // way.
        if (mBackKeyHandled)
            return;
        mBackKeyHandled = true;
        ScreenSettings::goMainMenu(false);
    }

    void Screen_Hub::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(kLayoutPath, mWidgetManager,
                                              Kelvane::CreateMemberCallbackPtr(*this, &Screen_Hub::_finishedLoadingWidgets));
    }

    // Adds the widget if there is one and hands the same pointer back, null included, so a copy
    // can be made, added and tested in one expression.
    template <class W>
    W* Screen_Hub::_add(W* widget, int priority)
    {
        if (widget)
            mWidgetManager->addWidget(widget, priority);
        return widget;
    }

    // Runs when the layout has loaded: checks the templates, measures the distance between rows,
    // builds a set of widgets for each database row, hides the templates and sets up scrolling.
    // The order matters, as the later steps use the templates without testing for null.
    void Screen_Hub::_finishedLoadingWidgets(void* result)
    {
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        for (int id : kTemplates)
            if (!mWidgetManager->getWidget(id))
            {
                Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "hub layout %s lacks template %d\n",
                                        kLayoutPath, id);
                return;
            }
        // Read once for the whole list. Without a star in the Pondle storyline the other ordinary
        // storylines are locked.
        const bool noStars = GameSettings::getStarCount(PondleConstants::ST_Pondle) == 0;
        for (int id : {60, 70})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(false);

        Kelvane::Widget* play = mWidgetManager->getWidget(2000);
        Kelvane::Widget* title = mWidgetManager->getWidget(1900);
        const float playHeight = play->mBaseSize.y * play->getWorldScale2D().y;
        const float titleHeight = title->mBaseSize.y * title->getWorldScale2D().y;
        // One row's height, from the top edge of the title to the bottom edge of the play button,
        // plus 5 percent as a gap. With a title 40 high at y 100 and a play button 60 high at y
        // 500 it is ((60 + 40) * 0.5 + 400) * 1.05 = 472.5, and row 2 stands 945 below the
        // templates.
        const Kelvane::Vector2 step(0.0f, ((playHeight + titleHeight) * 0.5f +
                                           (play->getWorldPosition2D().y - title->getWorldPosition2D().y)) *
                                              1.05f);

        Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY, kRowsQuery);
        // The index counts rows as they arrive and sets their place in the list; the query has no
        // ORDER BY, so the database decides the order. The row id serves only for widget ids and
        // lookups.
        for (int index = 0; rows.isValid() && rows.next(); ++index)
        {
            HubRow row;
            row.id = rows.getIntAtIndex(0);
            row.storyline = HubQueries::storylineOfPage(rows.getIntAtIndex(1));
            // The order here must match the SELECT list after ID and Storyline: entry 0 takes
            // column 2, entry 13 takes column 15. A column added to the query needs its place here
            // and a new loop limit.
            std::string* texts[] = {&row.titleTexture, &row.mainTexture, &row.frameTexture, &row.textColor,
                                    &row.textLine1,    &row.textLine2,   &row.starCharacter, &row.itemCharacter,
                                    &row.starSQL1,     &row.starSQL2,    &row.itemSQL1,      &row.itemSQL2,
                                    &row.textButton,   &row.alertText};
            for (int column = 0; column < 14; ++column)
                *texts[column] = rows.isNullAtIndex(column + 2) ? std::string() : rows.getStringAtIndex(column + 2);
            _buildRow(row, index, step, noStars);
        }
        // Hidden only now that the copies are made. They stay in the manager, because the list's
        // bounds are still measured from them.
        for (int id : kTemplates)
            mWidgetManager->getWidget(id)->setVisible(false);
        _boundAndScrollList();
    }

    // Copies each template for one row, shifted by index steps, and fills the copies in. Optional
    // pieces may come back null and are tested before use. The second line is placed before its
    // text is set and wrapped, so wrapping works with the final box.
    void Screen_Hub::_buildRow(const HubRow& row, int index, const Kelvane::Vector2& step, bool noStars)
    {
        // This entry is what makes the row known to handleEvent; a press on a row without one is
        // ignored.
        mButtonInfos[row.id] = ButtonInfo{row.storyline, row.alertText};
        auto label = [this](int id) { return static_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(id)); };
        auto button = [this](int id) { return static_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(id)); };
        const Kelvane::Color colour = Kelvane::Color::parseColorFromString(row.textColor);

        Kelvane::Widget_Label* title = _add(ScreenSettings::copyAndFormatLabel(label(1900), 1900 + row.id, index, step,
                                                                               "", HubQueries::textureName(row.titleTexture), false, true, false),
                                            5);
        _add(ScreenSettings::copyAndFormatButton(button(1000), 1000 + row.id, index, step, "", HubQueries::textureName(row.mainTexture),
                                                 HubQueries::textureName(row.mainTexture), false, false),
             5);
        _add(ScreenSettings::copyAndFormatLabel(label(1800), 1800 + row.id, index, step, "", HubQueries::textureName(row.frameTexture),
                                                false, false, false),
             5);
        _add(ScreenSettings::copyAndFormatLabel(label(1100), 1100 + row.id, index, step, "", "", false, false, false), 5);
        if (title)
            _fitTitle(title);

        Kelvane::Widget_Label* lines[2] = {
            _add(ScreenSettings::copyAndFormatLabel(label(1200), 1200 + row.id, index, step, row.textLine1, "", true,
                                                    false, true),
                 5),
            _add(ScreenSettings::copyAndFormatLabel(label(1300), 1300 + row.id, index, step, row.textLine2, "", true,
                                                    false, true),
                 5)};
        for (Kelvane::Widget_Label* line : lines)
            if (line)
                line->mTextColor = colour;

        int found = -1;
        int total = -1;
        if (!row.itemCharacter.empty())
        {
            found = storedCount(row.itemSQL1, statementOrigin(row.id, "ItemSQL1"));
            total = storedCount(row.itemSQL2, statementOrigin(row.id, "ItemSQL2"));
            // A stored 8 of 10 shows as 5 of 7. A missing count of -1 becomes -4, which still
            // fails the test for found > 0 below.
            if (row.storyline == PondleConstants::ST_Vexo)
            {
                found -= kVudadItemsGiven;
                total -= kVudadItemsGiven;
            }
        }
        // Items appear only once at least one counts as found. A player with just the three given
        // items has 3 - 3 = 0 and sees no item counter.
        const bool showItems = !row.itemCharacter.empty() && found > 0;
        const bool showStars = !row.starCharacter.empty();
        if (lines[1])
            _placeSecondLine(lines[1], lines[0] != nullptr, showStars, showItems);

        // The row's lines may hold a placeholder named d, which is replaced by the number of
        // levels in the storyline.
        Kelvane::PropertyList levels;
        levels.setValueForKey(
            "d", Kelvane::Property(GameSettings::getTotalLevelCount(PondleConstants::StorylineType(row.storyline), false)));
        for (Kelvane::Widget_Label* line : lines)
            if (line)
            {
                line->setText(Kelvane::StringHelper::formatString(line->mText, levels));
                ScreenSettings::wrapTextInLabel(line, 1.0f);
            }
        // Wrapping may leave the two lines at different scales. Both take the smaller one, which
        // still fits, and their text origins are computed again because these depend on the scale.
        if (lines[0] && lines[1])
        {
            const float smallest = std::min(lines[0]->mTextScale, lines[1]->mTextScale);
            for (Kelvane::Widget_Label* line : lines)
            {
                line->mTextScale = smallest;
                line->_setTextTopLeft();
            }
        }
        _fillCounters(row, index, step, showItems, found, total);

        // Storylines below 0 are never locked. _openRow applies the same rule to a press, so the
        // two conditions must change together.
        const bool locked = noStars && row.storyline != PondleConstants::ST_Pondle && row.storyline >= 0;
        Kelvane::Widget_PushButton* play = _add(
            ScreenSettings::copyAndFormatButton(button(2000), 2000 + row.id, index, step, row.textButton, "", "", false,
                                                true),
            1);
        if (play && locked)
            play->setEnabled(false);
        if (!row.alertText.empty())
            _add(ScreenSettings::copyAndFormatButton(button(2300), 2300 + row.id, index, step, "", "", "", false, false),
                 1);
        if (locked)
            _add(ScreenSettings::copyAndFormatLabel(label(2400), 2400 + row.id, index, step, "", "", false, false, false),
                 1);
        // Compared with the raw column text, before any translation. _openRow uses the remembered
        // id to tell the gift row from other special rows; if several rows match, the last one
        // read wins.
        if (row.textButton == "GIFT")
            mGiftEntryId = row.id;
    }

    // Stretches the title sideways until its box has the proportions of its texture, keeping the
    // height. With a 400 by 100 texture and a box 100 wide and 50 high, a scale of 1 becomes 1 * 4
    // * 50 / 100 = 2, so the box is 200 by 50.
    void Screen_Hub::_fitTitle(Kelvane::Widget_Label* title)
    {
        Kelvane::SharedPtr<Kelvane::Texture> texture = title->getTexture(0);
        const float worldWidth = title->mBaseSize.x * title->getWorldScale2D().x;
        // Without a texture there are no proportions to follow, and a zero height or width would
        // be a divisor below.
        if (!texture || texture->getHeight() == 0 || worldWidth == 0.0f)
            return;
        const float aspect = float(texture->getWidth()) / float(texture->getHeight());
        const float worldHeight = title->mBaseSize.y * title->getWorldScale2D().y;
        const Kelvane::Vector2 scale = title->getLocalScale2D();
        title->setLocalScale2D(Kelvane::Vector2(scale.x * aspect * worldHeight / worldWidth, scale.y));
    }

    // Moves and scales the second line to fill the room left by a missing first line or missing
    // counters. Offsets are taken between templates, since a row's copies keep the same spacing.
    void Screen_Hub::_placeSecondLine(Kelvane::Widget_Label* line2, bool firstLine, bool stars, bool items)
    {
        auto at = [this](int id) { return mWidgetManager->getWidget(id)->getLocalPosition2D(); };
        // With both neighbours present the template's own place is right.
        if (firstLine && (stars || items))
            return;
        if (!firstLine && !stars && !items)
        {
            line2->applyScaleOffset2D(Kelvane::Vector2(0.0f, 1.5f));
            return;
        }
        // Without a first line, the second moves half the way up to where that line would be.
        // Without counters it moves down: with templates 1300 at y 200 and both 1400 and 1600 at y
        // 260, the offset is 260 - 230 = 30, which puts the line at 230, midway between its old
        // place and the counters.
        if (!firstLine)
            line2->applyPositionOffset2D((at(1200) - at(1300)) * 0.5f);
        else
            line2->applyPositionOffset2D(Kelvane::Vector2(0.0f, at(1600).y - (at(1300).y + at(1400).y) * 0.5f));
        line2->applyScaleOffset2D(Kelvane::Vector2(0.0f, 0.675f));
    }

    // Creates the star and item counters with their marks, centres a counter that stands alone,
    // and writes the numbers. The found and total values were already read and adjusted by
    // _buildRow, while the star numbers are fetched here.
    void Screen_Hub::_fillCounters(const HubRow& row, int index, const Kelvane::Vector2& step, bool showItems,
                                   int found, int total)
    {
        auto label = [this](int id) { return static_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(id)); };
        const Kelvane::Color colour = Kelvane::Color::parseColorFromString(row.textColor);
        const std::string items = showItems ? row.itemCharacter : std::string();
        Kelvane::Widget_Label* starCounter = _add(ScreenSettings::copyAndFormatLabel(
                                                      label(1400), 1400 + row.id, index, step, row.starCharacter, "",
                                                      true, false, false),
                                                  5);
        Kelvane::Widget_Label* itemCounter = _add(
            ScreenSettings::copyAndFormatLabel(label(1600), 1600 + row.id, index, step, items, "", true, false, false),
            5);
        Kelvane::Widget_Label* starMark = _add(ScreenSettings::copyAndFormatLabel(label(1500), 1500 + row.id, index, step,
                                                                                  row.starCharacter, "", true, false,
                                                                                  false),
                                               5);
        Kelvane::Widget_Label* itemMark = _add(
            ScreenSettings::copyAndFormatLabel(label(1700), 1700 + row.id, index, step, items, "", true, false, false),
            5);
        // True when exactly one of the counters exists. It then moves to the middle between the
        // two places, and its mark moves by the same amount to keep its distance. With stars at x
        // 100 and items at x 300, half is 200 - 100 = 100: a lone star counter goes right by 100,
        // a lone item counter left by 100, and both end at 200.
        if ((starCounter != nullptr) != (itemCounter != nullptr))
        {
            const Kelvane::Vector2 stars = mWidgetManager->getWidget(1400)->getLocalPosition2D();
            const Kelvane::Vector2 itemsAt = mWidgetManager->getWidget(1600)->getLocalPosition2D();
            const Kelvane::Vector2 half = (stars + itemsAt) * 0.5f - stars;
            Kelvane::Widget_Label* const moved[2] = {starCounter ? starCounter : itemCounter,
                                                     starCounter ? starMark : itemMark};
            for (Kelvane::Widget_Label* widget : moved)
                if (widget)
                    widget->applyPositionOffset2D(starCounter ? half : half * -1.0f);
        }
        if (starCounter)
        {
            const PondleConstants::StorylineType storyline = PondleConstants::StorylineType(row.storyline);
            std::string earned;
            std::string possible;
            // A row may bring its own statements for the earned and the possible stars; an empty
            // one falls back to the storyline's totals in GameSettings.
            if (row.starSQL1.empty())
                earned = std::to_string(GameSettings::getStarCount(storyline));
            else
                StoredQuery::firstValue(PondleGame::SAVE_DATABASE_KEY, row.starSQL1, statementOrigin(row.id, "StarSQL1"),
                                        earned);
            if (row.starSQL2.empty())
                possible = std::to_string(GameSettings::getTotalStarCount(storyline));
            else
                StoredQuery::firstValue(PondleGame::SAVE_DATABASE_KEY, row.starSQL2, statementOrigin(row.id, "StarSQL2"),
                                        possible);
            // Stored statements return text, so both sides go through countText: "12.0" and "30"
            // become "12/30".
            starCounter->setText(countText(earned) + "/" + countText(possible));
            starCounter->mTextColor = colour;
        }
        if (itemCounter)
        {
            itemCounter->setText(std::to_string(found) + "/" + std::to_string(total));
            itemCounter->mTextColor = colour;
        }
        // Side by side, the counters share the smaller scale so that their digits have one size.
        if (starCounter && itemCounter)
        {
            const float smallest = std::min(starCounter->mTextScale, itemCounter->mTextScale);
            for (Kelvane::Widget_Label* counter : {starCounter, itemCounter})
            {
                counter->mTextScale = smallest;
                counter->_setTextTopLeft();
            }
        }
    }

    // Measures the list, moves its widgets into one group and puts that group in a vertical
    // scroller. It must run after the rows are built, as it finds their widgets by id.
    void Screen_Hub::_boundAndScrollList()
    {
        Kelvane::Widget* top = mWidgetManager->getWidget(kTopMarker);
        auto* list = dynamic_cast<Kelvane::Widget_Group*>(mWidgetManager->getWidget(kListGroup));
        if (!top || !list)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "hub layout %s lacks widget %d or group %d\n",
                                    kLayoutPath, kTopMarker, kListGroup);
            return;
        }
        const Kelvane::Vector2 size = screenSize();
        const float topY = top->getWorldPosition2D().y;
        // The lowest bottom edge among the list widgets: centre plus half the scaled height. Gaps
        // in the id range are skipped.
        float bottom = 0.0f;
        for (int id = kFirstListId; id <= kLastListId; ++id)
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                bottom = std::max(bottom, widget->getWorldPosition2D().y +
                                              widget->mBaseSize.y * widget->getWorldScale2D().y * 0.5f);
        // Adds a margin below the last row, half the distance from the top marker to the picture
        // template. With the bottom at 2000, the marker at y 100 and the picture at y 300, extent
        // is 2000 + 200 * 0.5 = 2100.
        const float extent =
            bottom + (mWidgetManager->getWidget(1000)->getLocalPosition2D().y - top->getLocalPosition2D().y) * 0.5f;
        // The group is centred between the two ends and as high as their distance: from 100 to
        // 2100 it sits at y 1100 with a height of 2000.
        list->setLocalPosition2D(Kelvane::Vector2(size.x * 0.5f, (topY + extent) * 0.5f));
        list->setBaseSize(Kelvane::Vector2(list->mBaseSize.x, extent - topY));
        for (int id = kFirstListId; id <= kLastListId; ++id)
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                list->addWidget(widget);
        // The marker's id lies outside the range searched above, so it joins the group separately.
        list->addWidget(top);

        mScroller = new Kelvane::Widget_ScrollableGroup(kScrollGroup, size * 0.5f, size);
        mScroller->setGroup(list);
        mScroller->setDirectionMask(Kelvane::Vector2(0.0f, 1.0f));
        mScroller->snapTo(Kelvane::Vector2(0.5f, -1.0f));
        mWidgetManager->addWidget(mScroller, 0);
        // Coming back from another storyline, the list opens at that storyline's picture. The
        // first matching row is taken.
        if (GameSettings::currentStoryline != PondleConstants::ST_Pondle)
            for (const auto& entry : mButtonInfos)
                if (entry.second.storyline == GameSettings::currentStoryline)
                {
                    mScroller->snapTo(WNH_MAIN_PICTURE + entry.first);
                    break;
                }
        // A list of two rows or fewer does not scroll.
        if (mButtonInfos.size() <= 2)
            mScroller->setEnabled(false);
    }

    // Finds the row and action behind a pressed widget. For each known base it subtracts the base
    // from the id and accepts the result only if a row has that id.
    void Screen_Hub::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        if (widgetId == kBackButton)
        {
            backKeyPressed();
            return;
        }
        Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::DEBUG, "Press value: %i\n", widgetId - 2000);
        for (const auto& entry : HUB_ACTION_TO_WIDGET_REF_MAP)
        {
            const int row = widgetId - entry.second;
            // This test also protects the handlers, whose lookup with [] would insert an empty
            // entry for an unknown row.
            if (!mButtonInfos.count(row))
                continue;
            if (entry.first == HA_WHATS_NEW)
                _showWhatsNew(row);
            else
                _openRow(row);
            return;
        }
    }

    // Opens the storyline behind a row. Special rows never change the current storyline here; they
    // ask for an asset check or show the gift dialogue, and the rest of the work happens in
    // messageRx.
    void Screen_Hub::_openRow(int row)
    {
        const int storyline = mButtonInfos[row].storyline;
        if (storyline == SPECIAL_STORYLINE)
        {
            if (row == VUDAD_DEMO_ROW)
                broadcastMessage(MID_RequestAssetExists);
            else if (row == mGiftEntryId)
                openDialogue(kGiftDialogue, 2, Kelvane::TextManager::getString("GIFT_APP"),
                             Kelvane::TextManager::getString("GIFT_BODY"));
            return;
        }
        // Needed besides the disabled play button, because the row's picture leads here too and
        // stays enabled.
        if (GameSettings::getStarCount(PondleConstants::ST_Pondle) == 0 && storyline != PondleConstants::ST_Pondle &&
            storyline >= 0)
            return;
        // Opening the row clears its alert in the database, so the alert button is not built the
        // next time the hub loads.
        Kelvane::DatabaseManager::queryDatabase(PondleGame::SAVE_DATABASE_KEY,
                                                "UPDATE HubInfo SET AlertText = '' WHERE ID = ?",
                                                {Kelvane::DatabaseValue(row)});
        // Must be set before _nextScreen, which reads it to choose the destination.
        GameSettings::currentStoryline = storyline;
        if (storyline != PondleConstants::ST_Pondle)
            GameSettings::changeStoryline = true;
        HubQueries::requestFirstPackLikes();
        _nextScreen();
    }

    // The row's alert text is a key into the text table, not the text itself.
    void Screen_Hub::_showWhatsNew(int row)
    {
        AnalyticsEvents::send(AnalyticsEvents::navigationAction("whats_new_alert_id", "screen_hub", ""));
        GameSettings::currentStoryline = PondleConstants::ST_Pondle;
        openDialogue(kWhatsNewDialogue, 0, Kelvane::TextManager::getString("WHATS_NEW"),
                     Kelvane::TextManager::getString(mButtonInfos[row].alertText));
    }

    // A player without a star in the Pondle storyline goes straight into its pack LP_VARORE at
    // index 0. Anyone else, and any other storyline, gets the chapter select.
    void Screen_Hub::_nextScreen()
    {
        if (GameSettings::currentStoryline != PondleConstants::ST_Pondle ||
            GameSettings::getStarCount(PondleConstants::ST_Pondle) != 0)
        {
            ScreenSettings::goChapterSelect(true, Kelvane::PropertyList());
            return;
        }
        bool showedLevelSelect = false;
        GameSettings::goPlayPack("LP_VARORE", 0, showedLevelSelect);
    }

    // Receives the answers to what this screen asked for and returns true for those it handled.
    // Dialogue answers are told apart by the ID that openDialogue put in; a message without one
    // gets -1, which matches no dialogue.
    bool Screen_Hub::messageRx(const Kelvane::Message& message)
    {
        const Kelvane::Property* idProperty = message.mProperties.getValueForKey("ID");
        const int dialogueId = idProperty ? idProperty->asInt() : -1;
        switch (message.mID)
        {
        case MID_DialogueAccepted:
            if (dialogueId == kRateDialogue)
            {
                AnalyticsEvents::send(AnalyticsEvents::navigationAction("rate_prompt_yes", "screen_main_menu", ""));
                // Accepting and declining both write 0 here, so either answer settles the
                // question.
                HubQueries::setPlayerEventValue("RateMePromptEligible", 0);
                broadcastMessage(MID_RequestOpenPage, "URLName", Kelvane::Property(3));
                return true;
            }
            if (dialogueId == kGiftDialogue)
            {
                AnalyticsEvents::send(AnalyticsEvents::navigationAction("gift_app_yes", "screen_hub", ""));
                broadcastMessage(MID_RequestOpenPage, "URLName", Kelvane::Property(2));
                return true;
            }
            return false;
        case MID_DialogueDeclined:
            if (dialogueId == kRateDialogue)
            {
                AnalyticsEvents::send(AnalyticsEvents::navigationAction("rate_prompt_no", "screen_main_menu", ""));
                HubQueries::setPlayerEventValue("RateMePromptEligible", 0);
                return true;
            }
            if (dialogueId == kGiftDialogue)
            {
                AnalyticsEvents::send(AnalyticsEvents::navigationAction("gift_app_no", "screen_hub", ""));
                return true;
            }
            return false;
        // Nothing is done for a third choice, but the message counts as handled if it carries an
        // ID.
        case MID_DialogueThirdChoice:
            return idProperty != nullptr;
        case MID_NotifyConnectionTest:
            _checkRatePrompt(message);
            return true;
        // The reply to the check requested by the demo row. If the asset exists, the screens give
        // way to the game transition, whose UnloadCharacters value of 1 makes it release sound and
        // atlases; otherwise the demo screen fades in. The pop and the push come before the
        // commit, so they take effect together.
        case MID_NotifyAssetExists:
        {
            const Kelvane::Property* exists = message.mProperties.getValueForKey("exists");
            Kelvane::ScreenManager::popAllScreens();
            if (exists && exists->asInt() == 1)
            {
                Kelvane::PropertyList properties;
                properties.setValueForKey("UnloadCharacters", Kelvane::Property(1));
                Kelvane::ScreenManager::pushScreen(ST_GAME_TRANSITION, properties);
                Kelvane::ScreenManager::commitScreenChanges();
            }
            else
            {
                Kelvane::ScreenManager::pushScreen(ST_VUDAD_DEMO, Kelvane::PropertyList());
                Kelvane::PropertyList transition;
                transition.setValueForKey(Kelvane::Transition::tk_pauseLength,
                                          Kelvane::Property(PondleConstants::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
                Kelvane::ScreenManager::commitScreenChanges(ScreenSettings::TRANSITION_FADE,
                                                            PondleConstants::DEFAULT_TRANSITION_FADE_LENGTH, transition);
            }
            return true;
        }
        default:
            return false;
        }
    }

    void Screen_Hub::_checkRatePrompt(const Kelvane::Message& answer)
    {
        const Kelvane::Property* connected = answer.mProperties.getValueForKey("IsConnected");
        // The order counts: the prompt's turn is asked for only after a connection is confirmed,
        // so an offline start never reaches that call.
        if (!connected || connected->asInt() == 0 || !HubQueries::takeRatePromptTurn(false, false))
            return;
        openDialogue(kRateDialogue, 3, Kelvane::TextManager::getString("RATE_TITLE"),
                     Kelvane::TextManager::getString("RATE_PROMPT"));
    }
}
