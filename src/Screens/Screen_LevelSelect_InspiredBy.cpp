/*
 * Builds and runs a vertically scrolling list of shorts, each with a title, a watch button, a
 * background and up to three playable levels, from tables in the save database. enter starts the
 * layout load and the music; _finishedLoadingWidgets then reads the shorts and adds copies of
 * template widgets, placed by anchor widgets and moved down by the short's place in the list. Ids
 * are computed from the positions of short and level, and mButtonProperties keeps, under the same
 * ids, the data that handleEvent and messageRx read back. Watching takes two steps: a press asks
 * for a connection test, and its answer opens the page or the no-internet dialogue.
 */
#include <Pondle/Screens/Screen_LevelSelect_InspiredBy.h>

#include <algorithm>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_MainMenu_v2.h>

namespace Pondle
{
    namespace
    {
        using PondleConstants::InspiredByLevelInfoFieldMap;
        using PondleConstants::InspiredByShortsInfoFieldMap;
        using PondleConstants::LevelInfoColumns;

        const char* const kLayoutPath = "/Pondle/Data/SN_LevelSelect_InspiredBy.xml";
        const int kHubMusicGroups[] = {0, 1, 7};
        const int kThemeMusic = 7;
        const int kBackDownSound = 142;
        const int kBackUpSound = 143;
        // Three is also built into the ids (3 * i + k) and into levelAnchors. Raising this number
        // alone would make the ids of neighbouring shorts collide.
        const int kLevelsShown = 3;
        const int kMainStoryline = 1000;
        const int kBonusStoryline = 1001;
        // The picture of a short sits this far (screen fractions) from its frame and sinks as far when pressed.
        const float kPictureOffsetX = 0.016f;
        const float kPictureOffsetY = 0.008f;
        const float kPictureScale = 0.81f;
        const float kBackgroundTransparency = 0.8f;

        std::string levelColumn(PondleConstants::LevelInfoColumn column) { return LevelInfoColumns[column]; }
        std::string ibl(PondleConstants::InspiredByLevelInfoField field) { return InspiredByLevelInfoFieldMap.at(field); }
        std::string ibs(PondleConstants::InspiredByShortsInfoField field) { return InspiredByShortsInfoFieldMap.at(field); }

        // A texture's file name without its folder; nothing for a name that climbs out of the folder.
        std::string bareName(const std::string& path)
        {
            // "/a/b/x.png" gives "x.png", a path without a slash is taken whole, and a path that
            // ends in a slash gives an empty name.
            const std::size_t slash = path.rfind('/');
            const std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
            return name == "." || name == ".." ? std::string() : name;
        }

        std::string nameOf(const Kelvane::SharedPtr<Kelvane::Texture>& texture)
        {
            // A button without a texture object gives an empty name instead of a null access.
            return texture ? bareName(texture->getFileName()) : std::string();
        }

        // A template button's unpressed and highlight texture names; atlas images have none, and a copy then
        // keeps the template's own textures.
        std::string normalTextureOf(const Kelvane::Widget_PushButton& button) { return nameOf(button.mNormalTexture); }
        std::string hilightTextureOf(const Kelvane::Widget_PushButton& button) { return nameOf(button.mHilightTexture); }

        Kelvane::Vector2 scaledSize(const Kelvane::Widget& widget)
        {
            // The base size times the world scale: a widget of 200 by 100 at scale 0.5 gives 100
            // by 50. The list is measured and the copies are sized with this.
            const Kelvane::Vector2 scale = widget.getWorldScale2D();
            return Kelvane::Vector2(widget.mBaseSize.x * scale.x, widget.mBaseSize.y * scale.y);
        }

        // The watch ids end before 4000. handleEvent and handleFocus both use this test, so an id
        // outside the range neither opens a page nor moves a picture.
        bool isWatchButton(int id) { return id >= Screen_LevelSelect_InspiredBy::W_WATCH_FIRST && id < 4000; }
    }

    Screen_LevelSelect_InspiredBy::Screen_LevelSelect_InspiredBy()
        : RWScreen(ST_LEVEL_SELECT_INSPIRED_BY), Kelvane::MessageReceiver(Kelvane::MC_Game)
    {
    }

    Screen_LevelSelect_InspiredBy::~Screen_LevelSelect_InspiredBy() = default;

    void Screen_LevelSelect_InspiredBy::loadPropertyList(const Kelvane::PropertyList&) {}

    Kelvane::Widget* Screen_LevelSelect_InspiredBy::_widget(int id) const { return mWidgetManager->getWidget(id); }

    // Returns null for an id without stored data. The pointer leads into mButtonProperties, so it
    // is good only as long as that entry stays in the map.
    const Kelvane::PropertyList* Screen_LevelSelect_InspiredBy::buttonProperties(int widgetId) const
    {
        const auto found = mButtonProperties.find(widgetId);
        return found == mButtonProperties.end() ? nullptr : &found->second;
    }

    void Screen_LevelSelect_InspiredBy::enter()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            kLayoutPath, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_LevelSelect_InspiredBy::_finishedLoadingWidgets));
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        for (int group : kHubMusicGroups)
            sound->playHubMusicFromGroup(group, 2.0f, false);
        // The hub groups are started first and then the theme is switched to group 7, which is one
        // of them.
        sound->switchThemeMusicTo(kThemeMusic);
        // With music turned off the groups are still started, but at volume zero.
        if (!GameSettings::musicOn)
            sound->setMusicVolume(0.0f);
    }

    // ---- building the list ----

    int Screen_LevelSelect_InspiredBy::playTemplate(int storyline, int k)
    {
        // Neighbouring levels get different buttons in the two known storylines. Storyline 1000
        // takes the base template for even k and + 1 for odd k; storyline 1001 takes + 3 for even
        // and + 2 for odd. Any other storyline gets + 1 for every k.
        if (storyline == kMainStoryline && k % 2 == 0)
            return W_PLAY_TEMPLATE;
        if (storyline == kBonusStoryline)
            return k % 2 == 0 ? W_PLAY_TEMPLATE + 3 : W_PLAY_TEMPLATE + 2;
        return W_PLAY_TEMPLATE + 1;
    }

    // Gives the ids of the anchors for the play button (first) and the star display (second). Of
    // three levels, level 1 gets 10221 and 10224; of two, level 0 gets 10210 and 10212. Any other
    // count or k gets the pair 10200 and 10201.
    std::pair<int, int> Screen_LevelSelect_InspiredBy::levelAnchors(int count, int k)
    {
        if (count == 3 && k >= 0 && k < 3)
            return {10220 + k, 10223 + k};
        if (count == 2 && k >= 0 && k < 2)
            return {10210 + k, 10212 + k};
        return {10200, 10201};
    }

    // The result is added to W_STARS_TEMPLATE to choose a template. A score of BEST_SCORE or more
    // gives 4 whatever the stars are; below it the star count itself is used.
    int Screen_LevelSelect_InspiredBy::shownValue(int stars, int bestScore)
    {
        return bestScore < BEST_SCORE ? stars : 4;
    }

    void Screen_LevelSelect_InspiredBy::_finishedLoadingWidgets(void* result)
    {
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        // The list group and both block widgets are needed to measure and fill the list. Without
        // one of them the build stops here, before the IsNew flags are cleared at the end, so the
        // markers are not used up by a list that was not shown.
        mList = dynamic_cast<Kelvane::Widget_Group*>(_widget(W_LIST_GROUP));
        Kelvane::Widget* block = _widget(W_BLOCK);
        Kelvane::Widget* blockPart = _widget(W_BLOCK_PART);
        if (!mList || !block || !blockPart)
            return;
        _showStarTotal();

        std::vector<Short> shorts;
        {
            // The shorts come in descending display order, so the highest number is at the top.
            // They are copied into a vector, and the inner block ends this query before the ones
            // for each short begin.
            Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY,
                                           ibs(PondleConstants::IBS_Name) + ", " + ibs(PondleConstants::IBS_Title) + ", " +
                                               ibs(PondleConstants::IBS_URL) + ", " + ibs(PondleConstants::IBS_Texture),
                                           "InspiredByShortsInfo", std::string(),
                                           ibs(PondleConstants::IBS_DisplayOrder) + " DESC");
            while (rows.next())
                shorts.push_back({rows.getStringAtIndex(0), rows.getStringAtIndex(1), rows.getStringAtIndex(2),
                                  rows.getStringAtIndex(3)});
        }
        // One short is as high as the block and its part together, and half a short is left free
        // at the end. Four shorts of 300 give 4 * 300 + 150 = 1350.
        const float h = scaledSize(*block).y + scaledSize(*blockPart).y;
        const float total = static_cast<float>(shorts.size()) * h + 0.5f * h;
        // The group spans the list from its top (0) to its end, so that every widget keeps its place in it.
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        // Positions are centres, so the group sits at half its height: 1350 high at y 675 reaches
        // from 0 to 1350.
        mList->setLocalPosition2D(Kelvane::Vector2(0.5f * screen.x, 0.5f * total));
        mList->setBaseSize(Kelvane::Vector2(scaledSize(*mList).x, total));
        float y = 0.0f;
        // y is the distance of a short from the top of the list: 0, 300, 600 and so on for a
        // height of 300. It is added to the anchor positions, so the templates describe the short
        // at the top.
        for (std::size_t i = 0; i < shorts.size(); ++i, y += h)
            _addShortToScrollGroup(shorts[i], static_cast<int>(i), y);

        // The scroller covers the whole screen and takes over the group once the shorts are in it.
        // The direction mask has no x part, which keeps the movement vertical.
        auto* scroller = new Kelvane::Widget_ScrollableGroup(W_SCROLLER, screen * 0.5f, screen);
        scroller->setGroup(mList);
        scroller->setDirectionMask(Kelvane::Vector2(0.0f, 1.0f));
        mWidgetManager->addWidget(scroller, 0);
        // With no shorts there is no first title to snap to, hence the test.
        if (_widget(W_TITLE_FIRST))
            scroller->snapTo(W_TITLE_FIRST);

        // The flags are cleared after the markers have been built from them. Done earlier, no
        // marker would appear; done here, the markers stay for this visit and are gone at the
        // next.
        Kelvane::DatabaseManager::updateEntry(PondleGame::SAVE_DATABASE_KEY, "InspiredByLevelInfo",
                                              ibl(PondleConstants::IBL_IsNew) + "=0", std::string());
    }

    void Screen_LevelSelect_InspiredBy::_showStarTotal()
    {
        const int levels = Kelvane::DatabaseManager::numResults(PondleGame::SAVE_DATABASE_KEY, "*",
                                                                "InspiredByLevelInfo", std::string());
        const std::string name = levelColumn(PondleConstants::LI_Name);
        const std::string levelName = ibl(PondleConstants::IBL_LevelName);
        // The join restricts the sum to levels listed in InspiredByLevelInfo. A listed level
        // without a LevelInfo row adds no stars but still counts 3 towards the total, so 20 listed
        // levels show a total of 60.
        const int stars = Kelvane::DatabaseManager::sumColAsInt(
            PondleGame::SAVE_DATABASE_KEY, levelColumn(PondleConstants::LI_Stars) + ", " + name,
            "LevelInfo INNER JOIN InspiredByLevelInfo ON " + name + "=" + levelName, name + "=" + levelName);
        if (auto* label = dynamic_cast<Kelvane::Widget_Label*>(_widget(W_STAR_TOTAL)))
            label->setText(std::to_string(stars) + "/" + std::to_string(3 * levels));
    }

    // Reads the levels of one short and adds its widgets at height y. The title, the watch button
    // and the background are added even if the short has no levels.
    void Screen_LevelSelect_InspiredBy::_addShortToScrollGroup(const Short& info, int i, float y)
    {
        // The name is bound to the placeholder and not pasted into the text, so a quote in it
        // can't break the query.
        const std::string ofShort = ibl(PondleConstants::IBL_ShortsInfoName) + " = ?";
        int count = 0;
        {
            // This counts all the levels of the short, while the list below stops at three.
            // levelAnchors uses the full count to choose the arrangement.
            Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY, "count(" + ibl(PondleConstants::IBL_ID) + ") ",
                                           "InspiredByLevelInfo", ofShort, {Kelvane::DatabaseValue(info.name)});
            while (rows.next())
                count = rows.getIntAtIndex(0);
        }
        std::vector<Level> levels;
        {
            Kelvane::DatabaseIterator rows(
                PondleGame::SAVE_DATABASE_KEY,
                ibl(PondleConstants::IBL_Storyline) + ", " + ibl(PondleConstants::IBL_PackName) + ", " +
                    ibl(PondleConstants::IBL_LevelName) + ", " + ibl(PondleConstants::IBL_IsNew),
                "InspiredByLevelInfo", ofShort, ibl(PondleConstants::IBL_DisplayOrder) + " ASC",
                Kelvane::DatabaseValues{Kelvane::DatabaseValue(info.name)});
            // The rows are in ascending display order, so the levels kept are those with the
            // lowest numbers.
            while (rows.next() && levels.size() < static_cast<std::size_t>(kLevelsShown))
            {
                Level level;
                level.storyline = rows.getIntAtIndex(0);
                level.packName = rows.getStringAtIndex(1);
                level.levelName = rows.getStringAtIndex(2);
                level.isNew = rows.getIntAtIndex(3) != 0;
                levels.push_back(level);
            }
        }
        for (std::size_t k = 0; k < levels.size(); ++k)
        {
            Level& level = levels[k];
            // If no row has the level's name, shown and levelFile keep the values that Level
            // starts with, and the button is added all the same.
            Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY,
                                           levelColumn(PondleConstants::LI_Stars) + ", " +
                                               levelColumn(PondleConstants::LI_Filename) + ", " +
                                               levelColumn(PondleConstants::LI_BestScore),
                                           "LevelInfo", levelColumn(PondleConstants::LI_Name) + " = ?",
                                           {Kelvane::DatabaseValue(level.levelName)});
            while (rows.next()) // the last row wins
            {
                level.shown = shownValue(rows.getIntAtIndex(0), rows.getIntAtIndex(2));
                level.levelFile = rows.getStringAtIndex(1);
            }
            _addLevelButtonToScrollGroup(info, level, i, static_cast<int>(k), count, y);
        }
        _addShortTitleToScrollGroup(info, i, y);
        _addShortButtonToScrollGroup(info, i, y);
        _addBackgroundToScrollGroup(i, y);
    }

    // Puts a copy at the anchor's place plus the offset. The anchor's scale is worked into the
    // base size, so the copy does not depend on having the same scale. The copies are made with an
    // empty position because this sets the real one.
    void Screen_LevelSelect_InspiredBy::_placeOn(Kelvane::Widget& copy, const Kelvane::Widget& anchor,
                                                 const Kelvane::Vector2& offset)
    {
        copy.setLocalPosition2D(anchor.getLocalPosition2D() + offset);
        copy.setBaseSize(scaledSize(anchor));
    }

    // A copy is shown explicitly, whatever the state of its template. It goes to the manager,
    // where _widget finds it by id, and to the list group, which makes it scroll along.
    void Screen_LevelSelect_InspiredBy::_addToList(Kelvane::Widget* widget, int priority)
    {
        widget->setVisible(true);
        mWidgetManager->addWidget(widget, priority);
        mList->addWidget(widget);
    }

    void Screen_LevelSelect_InspiredBy::_addLevelButtonToScrollGroup(const Short& info, const Level& level, int i,
                                                                     int k, int count, float y)
    {
        // Numbers the levels through the whole list: level 1 of short 2 is 3 * 2 + 1 = 7. The play
        // button, the star display and the marker add the same 7 to their own first ids. k must
        // stay below 3 to keep the numbers distinct.
        const int c = 3 * i + k;
        auto* playTemplateButton = dynamic_cast<Kelvane::Widget_PushButton*>(_widget(playTemplate(level.storyline, k)));
        auto* starsTemplate = dynamic_cast<Kelvane::Widget_PushButton*>(_widget(W_STARS_TEMPLATE + level.shown));
        auto* newTemplate = dynamic_cast<Kelvane::Widget_PushButton*>(_widget(W_NEW_TEMPLATE));
        const std::pair<int, int> anchors = levelAnchors(count, k);
        Kelvane::Widget* play = _widget(anchors.first);
        Kelvane::Widget* stars = _widget(anchors.second);
        Kelvane::Widget* block = _widget(W_BLOCK);
        // A missing template or anchor drops this level and leaves the rest of the short alone.
        // The block is not tested, as _finishedLoadingWidgets stops without it, and a missing
        // marker template costs just the marker.
        if (!playTemplateButton || !starsTemplate || !play || !stars)
            return;
        // Levels of odd shorts move right by half the block's width, 400 for a block 800 wide. The
        // watch buttons alternate as well, but through two separate anchors.
        const float x = i % 2 != 0 ? 0.5f * scaledSize(*block).x : 0.0f;
        const Kelvane::Vector2 offset(x, y);

        Kelvane::Widget_PushButton* button = ScreenSettings::copyAndFormatButton(
            playTemplateButton, W_PLAY_FIRST + c, Kelvane::Vector2(), normalTextureOf(*playTemplateButton),
            hilightTextureOf(*playTemplateButton));
        button->setLayer(playTemplateButton->getLayer());
        _placeOn(*button, *play, offset);
        _addToList(button, 1);

        // The same texture serves for normal and highlight, so the star display looks no different
        // when touched. The marker below is made the same way.
        const std::string starsTexture = normalTextureOf(*starsTemplate);
        Kelvane::Widget_PushButton* display = ScreenSettings::copyAndFormatButton(
            starsTemplate, W_STARS_FIRST + c, Kelvane::Vector2(), starsTexture, starsTexture);
        _placeOn(*display, *stars, offset);
        _addToList(display, 3);

        // Stored under the play button's id. handleEvent reads these keys without testing for a
        // missing one, so a key renamed or dropped here has to change there too.
        Kelvane::PropertyList& properties = mButtonProperties[W_PLAY_FIRST + c];
        properties.setValueForKey("levelName", Kelvane::Property(level.levelName));
        properties.setValueForKey("levelFile", Kelvane::Property(level.levelFile));
        properties.setValueForKey("packName", Kelvane::Property(level.packName));
        properties.setValueForKey("shortName", Kelvane::Property(info.name));
        properties.setValueForKey("storyline", Kelvane::Property(level.storyline));

        if (level.isNew && newTemplate)
        {
            const std::string newTexture = normalTextureOf(*newTemplate);
            Kelvane::Widget_PushButton* marker = ScreenSettings::copyAndFormatButton(
                newTemplate, W_NEW_FIRST + c, Kelvane::Vector2(), newTexture, newTexture);
            // The marker lies on the play button's anchor and goes in with priority 3, where the
            // play button has 1.
            _placeOn(*marker, *play, offset);
            _addToList(marker, 3);
        }
    }

    void Screen_LevelSelect_InspiredBy::_addShortTitleToScrollGroup(const Short& info, int i, float y)
    {
        auto* title = dynamic_cast<Kelvane::Widget_Label*>(_widget(W_TITLE_TEMPLATE));
        if (!title)
            return;
        Kelvane::Widget_Label* copy = ScreenSettings::copyAndFormatLabel(
            title, W_TITLE_FIRST + i, Kelvane::Vector2(), Kelvane::TextManager::getString(info.title), std::string());
        // The title template is its own anchor, so each copy has the template's place and size and
        // differs in height alone.
        _placeOn(*copy, *title, Kelvane::Vector2(0.0f, y));
        _addToList(copy, 1);
    }

    void Screen_LevelSelect_InspiredBy::_addShortButtonToScrollGroup(const Short& info, int i, float y)
    {
        auto* frame = dynamic_cast<Kelvane::Widget_PushButton*>(_widget(W_WATCH_TEMPLATE));
        // Even and odd shorts have anchors of their own, so the offsets below move the watch
        // button and its picture down but not sideways.
        Kelvane::Widget* anchor = _widget(i % 2 == 0 ? W_WATCH_EVEN : W_WATCH_ODD);
        if (!frame || !anchor)
            return;
        Kelvane::Widget_PushButton* watch = ScreenSettings::copyAndFormatButton(
            frame, W_WATCH_FIRST + i, Kelvane::Vector2(), normalTextureOf(*frame), hilightTextureOf(*frame));
        watch->setLayer(anchor->getLayer());
        _placeOn(*watch, *anchor, Kelvane::Vector2(0.0f, y));
        _addToList(watch, 1);
        // messageRx looks the address up under this id when the connection test is answered.
        mButtonProperties[W_WATCH_FIRST + i].setValueForKey("url", Kelvane::Property(info.url));

        // The texture name comes from the database and is cut to its file name, so the folder part
        // of the stored path is dropped.
        const std::string texture = bareName(info.texture);
        // The picture is a copy of the frame button with another texture. Its id is
        // W_PICTURE_FIRST + i, which lets handleFocus find it from the watch button's id.
        Kelvane::Widget_PushButton* picture =
            ScreenSettings::copyAndFormatButton(frame, W_PICTURE_FIRST + i, Kelvane::Vector2(), texture, texture);
        // One layer below the watch button, so that the frame lies over the picture.
        picture->setLayer(anchor->getLayer() - 1);
        const float width = Kelvane::ScreenCoord::sScreenSize.x;
        // The picture rests to the left of the anchor, 16 on a screen 1000 wide, and has 81
        // percent of its size: an anchor 200 wide gives 162.
        picture->setLocalPosition2D(anchor->getLocalPosition2D() + Kelvane::Vector2(-kPictureOffsetX * width, y));
        picture->setBaseSize(scaledSize(*anchor) * kPictureScale);
        _addToList(picture, 3);
    }

    void Screen_LevelSelect_InspiredBy::_addBackgroundToScrollGroup(int i, float y)
    {
        auto* backgroundTemplate = dynamic_cast<Kelvane::Widget_Label*>(_widget(W_BACKGROUND_TEMPLATE));
        Kelvane::Widget* anchor = _widget(W_BACKGROUND_ANCHOR);
        if (!backgroundTemplate || !anchor)
            return;
        // The background is a label with empty text that carries the texture from the template's
        // slot 0.
        Kelvane::Widget_Label* background = ScreenSettings::copyAndFormatLabel(
            backgroundTemplate, W_BACKGROUND_FIRST + i, Kelvane::Vector2(), std::string(),
            nameOf(backgroundTemplate->getTexture(0)));
        background->setLayer(anchor->getLayer());
        _placeOn(*background, *anchor, Kelvane::Vector2(0.0f, y));
        background->mTransparency = kBackgroundTransparency;
        _addToList(background, 1);
    }

    // ---- input ----

    void Screen_LevelSelect_InspiredBy::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&,
                                                    Kelvane::Widget*)
    {
        if (widgetId == W_BACK)
        {
            backKeyPressed();
        }
        else if (widgetId >= W_PLAY_FIRST && widgetId < W_STARS_FIRST)
        {
            // The play ids run up to W_STARS_FIRST, but only those with stored data start a level;
            // the others are ignored.
            const Kelvane::PropertyList* entry = buttonProperties(widgetId);
            if (!entry)
                return;
            const auto text = [entry](const char* key) { return entry->getValueForKey(key)->asString(); };
            // The name of the short is set before the level is started, so it is in place when
            // goPlayInspiredByLevel runs.
            GameSettings::currentInspiredByShortName = text("shortName");
            GameSettings::goPlayInspiredByLevel(text("packName"), text("levelName"), text("levelFile"),
                                                entry->getValueForKey("storyline")->asInt());
        }
        else if (isWatchButton(widgetId))
        {
            // The page is not opened here; messageRx does it when the answer comes. The id is
            // stored before the request goes out, so even an immediate answer finds it. Another
            // press before the answer replaces the id, and the later short is the one opened.
            mPendingWatchId = widgetId;
            broadcastMessage(MID_RequestConnectionTest);
        }
    }

    bool Screen_LevelSelect_InspiredBy::messageRx(const Kelvane::Message& message)
    {
        // A negative id means that no press is waiting, so an answer to a test this screen did not
        // ask for is passed over.
        if (message.mID != MID_NotifyConnectionTest || mPendingWatchId < 0)
            return false;
        const Kelvane::Property* connected = message.mProperties.getValueForKey("IsConnected");
        // An answer without the IsConnected property counts as no connection and leads to the
        // dialogue.
        if (connected && connected->asInt() != 0)
        {
            const Kelvane::PropertyList* entry = buttonProperties(mPendingWatchId);
            const std::string url = entry ? entry->getValueForKey("url")->asString() : std::string();
            // The address comes with the downloaded content: only a web page is opened.
            PondleGame* game = PondleGame::mInstance;
            // With a connection but an empty address or one that is not a web link, nothing opens
            // and no dialogue appears.
            if (game && !url.empty() && Screen_MainMenu_v2::isWebLink(url))
            {
                game->openURL(url, false);
                mShortButtonHit = true;
            }
        }
        else
        {
            ScreenSettings::goNoInternetDialogue();
        }
        // The request is done whatever came of it. If the id stayed, a later answer meant for
        // someone else would open the page again.
        mPendingWatchId = -1;
        return false;
    }

    void Screen_LevelSelect_InspiredBy::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        if (!widget || widget->mType != Kelvane::WT_PUSH_BUTTON)
            return;
        const int id = widget->getWidgetNameAsInt();
        // A negative group means no sound for this event. The back button replaces the usual press
        // and release sounds with its own pair, and stays silent where other buttons do.
        int group = buttonSoundGroup(widget, event);
        if (id == W_BACK && group >= 0)
            group = group == BUTTON_DOWN_SOUND_GROUP ? kBackDownSound : kBackUpSound;
        if (group >= 0)
            Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
        if (!isWatchButton(id))
            return;
        // The picture sinks once per press and rises once when the finger goes, however the finger goes.
        const bool pressing = event == Kelvane::FE_FINGER_DOWN || event == Kelvane::FE_FINGER_ENTERED;
        const bool wasPressed = mPressedWatchButtons.count(id) != 0;
        // The set remembers which buttons are down, so a finger down followed by an entered event
        // moves the picture once. Any event that is not one of those two counts as a release, and
        // does nothing for a button that was not pressed.
        if (pressing == wasPressed)
            return;
        if (pressing)
            mPressedWatchButtons.insert(id);
        else
            mPressedWatchButtons.erase(id);
        // The two id ranges run in parallel: W_WATCH_FIRST + 2 belongs to W_PICTURE_FIRST + 2.
        if (Kelvane::Widget* picture = _widget(id - W_WATCH_FIRST + W_PICTURE_FIRST))
        {
            const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
            const float sign = pressing ? 1.0f : -1.0f;
            // Release applies the exact opposite of the press, so the picture returns to its
            // resting place. On a screen 1000 wide it rests 16 left of the anchor and a press
            // brings it level with it, while it also moves down by 0.8 percent of the screen
            // height.
            picture->applyPositionOffset2D(Kelvane::Vector2(sign * kPictureOffsetX * screen.x,
                                                            sign * kPictureOffsetY * screen.y));
        }
    }

    void Screen_LevelSelect_InspiredBy::backKeyPressed()
    {
        // The screen may be left once. Further presses during the change to the main menu are
        // ignored.
        if (mLeaving)
            return;
        mLeaving = true;
        ScreenSettings::goMainMenu_v2(false);
    }

    // ---- frame ----

    void Screen_LevelSelect_InspiredBy::update(float dt, bool)
    {
        // messageRx sets the flag when it opens a page, and the next update takes it back, so it
        // marks that one moment and not a lasting state.
        mShortButtonHit = false;
        mTimeline.execute(dt);
        mWidgetManager->update(dt);
    }

    void Screen_LevelSelect_InspiredBy::draw(int layer)
    {
        // Layer 0 stays empty on this screen; the widgets are drawn on the other layers.
        if (layer != 0)
            _drawWidgets();
    }
}
