/*
 * Builds and runs the album, a vertically scrolling page with one band per group title, where a
 * band holds two rows of up to three collectible buttons and a reward button beside each row.
 * enter() starts the layout load; its callback reads the group titles, sizes the page, copies the
 * template widgets band by band and finally hides the templates and snaps the scroller. Facts
 * gathered during that build go into mButtons, keyed by widget id, and later decide what a tap
 * does, which buttons squash in update() and what the detail dialogue shows. While mDialogueOpen
 * is set, widget events are ignored until MID_DialogueThirdChoice arrives.
 */
#include <Pondle/Screens/Screen_Collection.h>

#include <algorithm>

#include <Kelvane/SkeletalAnimation/SkeletonActor.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Animation.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Kelvane/ScreenManagement/Transition.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Kelvane/Utilities/PlatformManager.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/MessageIds.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_ResultsPortal.h>

using Kelvane::Vector2;

namespace Pondle
{
    namespace
    {
        const char* const kLog = "PQXPondle";
        const int kKey = PondleGame::SAVE_DATABASE_KEY;
        const char* const kDogSkeleton = "/Pondle/Skeletons/Rufkin_rufkinwhole.skeleton";
        const char* const kDogAnimations = "/Pondle/Animations/Rufkin_Rufkin.xml";
        const char* const kDogScene = "MainMenu";
        const char* const kTexturesFolder = "/Pondle/Textures/";
        // Given to both the normal and the pressed colour of a collectible not yet found, so
        // pressing the button does not light it up.
        const Kelvane::Color kNotFoundColour(25, 25, 25, 255);
        const Kelvane::Color kIncompleteRowColour(150, 150, 150, 255);
        const int kSlotsPerRow = 3;
        const int kRows = 2;
        const int kPriority = 3;
        // Reward levels the scroller can be snapped to by the last bonus level's index.
        const int kLastSnappedBonusIndex = 98;

        // Ties a collectible to the hidden level offered in its detail dialogue. The thumbnail is
        // compared with ButtonInfo::textureName, so it must be written in lower case and end in
        // ".webp".
        struct HiddenLevel
        {
            const char* thumbnail;
            const char* level;
        };
        const HiddenLevel kHiddenLevels[] = {{"col_brellin.webp", "/Pondle/Levels/brellin"},
                                             {"col_pondle_shorts.webp", "/Pondle/Levels/pondles_shorts"}};

        /// The file name of a push button's texture (`highlight`: the one shown while pressed), its folder
        /// removed; empty without one.
        std::string textureFileName(const Kelvane::Widget* widget, bool highlight)
        {
            // A null widget also fails this cast, so callers can pass the result of a lookup
            // unchecked.
            const auto* button = dynamic_cast<const Kelvane::Widget_PushButton*>(widget);
            if (!button)
                return std::string();
            const Kelvane::SharedPtr<Kelvane::Texture>& texture = highlight ? button->mHilightTexture : button->mNormalTexture;
            return texture ? Kelvane::StringHelper::removePath(texture->getFileName()) : std::string();
        }

        // The two placeholders must be bound in this order: group title, then row. The reward
        // query uses the same condition on CollectionInfo, so both tables have to name these two
        // columns alike.
        std::string groupRowCondition()
        {
            return std::string(PondleConstants::CollectibleInfoColumns[PondleConstants::CI_GroupTitle]) + " = ? AND " +
                   PondleConstants::CollectibleInfoColumns[PondleConstants::CI_RowID] + " = ?";
        }
    }

    const char* const Screen_Collection::LAYOUT_PATH = "/Pondle/Data/SN_Collection.xml";
    const char* const Screen_Collection::DETAIL_LAYOUT_PATH = "/Pondle/Data/SN_Dialogue_Collection.xml";
    const char* const Screen_Collection::HIDDEN_LEVEL = "/Pondle/Levels/fen_brot";

    // The widget pointers stay null until the layout has loaded and _framePage() has run.
    // mCharacterWidget can stay null after that too, when the layout has no dog anchor.
    Screen_Collection::Screen_Collection()
        : RWScreen(ST_COLLECTION), Kelvane::MessageReceiver(Kelvane::MC_Game), mDialogueOpen(false),
          mBackKeyHandled(false), mContent(nullptr), mScroller(nullptr), mCharacterWidget(nullptr)
    {
        mWidgetManager->mAllowMultipleFingers = true;
    }

    // The match is exact and case-sensitive: "col_brellin.webp" gives "/Pondle/Levels/brellin",
    // and a name outside the table gives an empty string, which _openDetail() takes as no hidden
    // level.
    std::string Screen_Collection::hiddenLevelOfThumbnail(const std::string& textureName)
    {
        for (const HiddenLevel& hidden : kHiddenLevels)
            if (textureName == hidden.thumbnail)
                return hidden.level;
        return std::string();
    }

    void Screen_Collection::enter()
    {
        AnalyticsEvents::send(AnalyticsEvents::pageView("screen_collection"));
        _buildUI();
    }

    // Nothing after this call may count on the page being there: the album is put together in
    // _finishedLoadingWidgets(), which the loader calls with its result.
    void Screen_Collection::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT_PATH, mWidgetManager, Kelvane::CreateMemberCallbackPtr(*this, &Screen_Collection::_finishedLoadingWidgets));
    }

    // The height as it appears on the page, with the scale of the widget's parents included: a
    // base height of 200 at a world scale of 0.5 gives 100. A missing widget counts as 0.
    float Screen_Collection::_heightOf(int id) const
    {
        const Kelvane::Widget* widget = mWidgetManager->getWidget(id);
        return widget ? widget->mBaseSize.y * widget->getWorldScale2D().y : 0.0f;
    }

    // ---- building the album ----

    void Screen_Collection::_finishedLoadingWidgets(void* result)
    {
        // The result points to an int status. With any status but LR_Built the page is left
        // unbuilt, and mContent and mScroller stay null.
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        _showBonusStars();
        // The titles come first because _framePage() places the footer by their number.
        _readGroupTitles();
        // The header template's height doubles as the distance from one band to the next.
        const float bandHeight = _heightOf(W_BAND_HEADER);
        if (!_framePage(bandHeight))
            return;
        for (int band = 0; band < static_cast<int>(mGroupTitles.size()); ++band)
            _buildBand(band, bandHeight);
        // This has to come last: it hides the templates that the bands are copied from, and it may
        // snap to a reward button that must already exist.
        _finishPage(bandHeight);
    }

    // Shows the stars earned in bonus levels against the most that can be earned, at three per
    // level: 10 bonus levels with 17 stars between them read "17/30".
    void Screen_Collection::_showBonusStars()
    {
        const char* const stars = PondleConstants::LevelInfoColumns[PondleConstants::LI_Stars];
        const std::string bonus = std::string(PondleConstants::LevelInfoColumns[PondleConstants::LI_IsBonus]) + "=1";
        const int levels = Kelvane::DatabaseManager::numResults(kKey, stars, "LevelInfo", bonus);
        const int earned = Kelvane::DatabaseManager::sumColAsInt(kKey, stars, "LevelInfo", bonus);
        if (auto* label = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_BONUS_STARS)))
            label->setText(std::to_string(earned) + "/" + std::to_string(3 * levels));
    }

    // Fills mGroupTitles, whose index is the band number used everywhere else. The join with
    // LevelPackInfo serves just to order the titles by pack id, and being a left join it keeps a
    // title that matches no pack. Titles are appended without clearing the list, so a second call
    // would double the bands.
    void Screen_Collection::_readGroupTitles()
    {
        const std::string title = PondleConstants::CollectionInfoColumns[PondleConstants::COL_GroupTitle];
        Kelvane::DatabaseIterator rows(
            kKey, " DISTINCT " + title, "CollectionInfo LEFT JOIN LevelPackInfo ON " + title + "=" +
                                            PondleConstants::LevelPackInfoColumns[PondleConstants::LPI_SubtitleText],
            "", std::string("LevelPackInfo.") + PondleConstants::LevelPackInfoColumns[PondleConstants::LPI_ID] + " ASC");
        while (rows.next())
            mGroupTitles.push_back(rows.getStringAtIndex(0));
    }

    // Fits the page to the number of bands, then creates the scroller and moves the single widgets
    // into the scrolled group. When a required widget is missing it returns false before moving
    // anything, with mScroller still null, so the caller must not go on to build bands.
    bool Screen_Collection::_framePage(float bandHeight)
    {
        Kelvane::Widget* header = mWidgetManager->getWidget(W_BAND_HEADER);
        Kelvane::Widget* top = mWidgetManager->getWidget(W_TOP);
        Kelvane::Widget* footer = mWidgetManager->getWidget(W_FOOTER);
        Kelvane::Widget* background = mWidgetManager->getWidget(W_BACKGROUND);
        mContent = dynamic_cast<Kelvane::Widget_Group*>(mWidgetManager->getWidget(W_CONTENT));
        if (!header || !top || !footer || !background || !mContent)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "album layout %s lacks a widget of its page\n",
                                    LAYOUT_PATH);
            return false;
        }
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const float groups = static_cast<float>(mGroupTitles.size());
        const float footerHeight = _heightOf(W_FOOTER);
        const Vector2 headerAt = header->getLocalPosition2D();
        // Positions are centres and y grows downward, so the last band ends at (groups - 0.5) band
        // heights below the first header's centre, and half a footer more makes the footer start
        // right there. With the header at 300, four bands of 200 and a footer of 100, the last
        // band ends at 1000 and the footer's centre goes to 1050.
        footer->setLocalPosition2D(
            Vector2(headerAt.x, headerAt.y + (groups - 0.5f) * bandHeight + 0.5f * footerHeight));

        // These edges are read in world positions, so the footer must already have been moved. The
        // content reaches 0.45 of a footer height above the footer's centre, which overlaps the
        // footer by a twentieth of its height; its centre is then the middle of the two edges and
        // its height their difference.
        const float top2 = 0.4f * top->getWorldPosition2D().y;
        const float bottom2 = footer->getWorldPosition2D().y - 0.45f * footerHeight;
        mContent->setLocalPosition2D(Vector2(screen.x * 0.5f, (top2 + bottom2) * 0.5f));
        mContent->setBaseSize(Vector2(mContent->mBaseSize.x, bottom2 - top2));

        const float top4 = header->getWorldPosition2D().y - 0.6f * bandHeight;
        // The background runs on to one and a half times the content's bottom edge, so it still
        // covers the area below the end of the page.
        const float bottom4 = 1.5f * bottom2;
        background->setLocalPosition2D(Vector2(screen.x * 0.5f, (top4 + bottom4) * 0.5f));
        background->setBaseSize(Vector2(mContent->mBaseSize.x, bottom4 - top4));
        if (auto* tiled = dynamic_cast<Kelvane::Widget_Label*>(background))
            tiled->setTile(Vector2(1.5f, 0.0f), 1.0f);

        mScroller = new Kelvane::Widget_ScrollableGroup(W_SCROLLER, screen * 0.5f, screen);
        mScroller->setGroup(mContent);
        // The zero in x keeps the page from being dragged sideways.
        mScroller->setDirectionMask(Vector2(0.0f, 1.0f));
        mWidgetManager->addWidget(mScroller, 0);
        // The dog must be made before the loop below, which looks it up by id to put it into the
        // content.
        _makeDog();
        // As members of the content these widgets scroll with the bands. A widget missing from the
        // layout is skipped; the footer joins later, in _finishPage().
        for (int id : {int(W_BACKGROUND), int(W_TOP), int(W_TOP_SECOND), int(W_DOG), int(W_HIDDEN_LEVEL)})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                mContent->addWidget(widget);
        return true;
    }

    // Puts the animated dog where the layout has its anchor widget and gives it the anchor's
    // layer. Without an anchor there is no dog, and handleEvent() checks for that. The anchor
    // itself is hidden in _finishPage().
    void Screen_Collection::_makeDog()
    {
        Kelvane::Widget* anchor = mWidgetManager->getWidget(W_DOG_ANCHOR);
        if (!anchor)
            return;
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const Kelvane::PlatformManager* platform = Kelvane::PlatformManager::getInstancePtr();
        const float pixels = platform->mScreenScale;
        mCharacterWidget = new Kelvane::Widget_Animation(W_DOG, anchor->getLocalPosition2D(),
                                                         Vector2(0.2f * screen.x * pixels, 0.2f * screen.y * pixels));
        mCharacterWidget->setIdleAnimationOrGroup("Group_Idle");
        mCharacterWidget->setTappedAnimationOrGroup("Group_Tapped");
        mCharacterWidget->loadSkeletonActor(kDogSkeleton, kDogAnimations, kDogScene, "", "");
        mCharacterWidget->setLayer(anchor->getLayer());
        // A narrow phone shows a smaller dog a little higher.
        const bool phone = (platform->mPlatformFlags & Kelvane::PlatformManager::DEVICE_TYPE_PHONE) != 0;
        // The smaller scale needs both a phone and a width below two thirds of the height: a 640
        // by 1136 phone has a ratio of 0.56 and gets 0.6, while a ratio of 0.75, or any device
        // that is not a phone, gets 0.65. The height test guards the division.
        const float scale = phone && screen.y != 0.0f && screen.x / screen.y < 0.6666667f ? 0.6f : 0.65f;
        // Comparing floats for equality works here because scale was set from this very literal.
        if (scale == 0.6f)
            mCharacterWidget->applyPositionOffset2D(Vector2(0.0f, -0.04f * screen.y));
        // The negative y scale turns the skeleton upside down relative to its data, to suit a page
        // whose y grows downward.
        mCharacterWidget->setSkeletonScale(Vector2(scale, -scale));
        mCharacterWidget->setVisible(true);
        mWidgetManager->addWidget(mCharacterWidget, 2);
    }

    // Registers a widget twice: with the manager, so that getWidget() finds it by id, as update()
    // needs, and with the content, so that it scrolls. mContent must be set by then. Null is
    // ignored, which lets callers pass on the result of a copy directly.
    void Screen_Collection::_addToContent(Kelvane::Widget* widget, int priority)
    {
        if (!widget)
            return;
        mWidgetManager->addWidget(widget, priority);
        mContent->addWidget(widget);
    }

    // Copies the header and title templates for one band, shifted down by whole band heights, then
    // builds its two rows. Band b uses the ids W_FIRST_BAND + 2b and + 2b + 1, so band 3 takes
    // offsets 6 and 7.
    void Screen_Collection::_buildBand(int band, float bandHeight)
    {
        const std::string& title = mGroupTitles[static_cast<size_t>(band)];
        const Vector2 offset(0.0f, static_cast<float>(band) * bandHeight);
        auto* header = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_BAND_HEADER));
        auto* titleLabel = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_BAND_TITLE));
        if (header)
            _addToContent(ScreenSettings::copyAndFormatLabel(header, W_FIRST_BAND + 2 * band, offset, "", ""), kPriority);
        // The stored title is a text key. The label shows its translation, while the queries
        // further down need the raw value.
        if (titleLabel)
            _addToContent(ScreenSettings::copyAndFormatLabel(titleLabel, W_FIRST_BAND + 2 * band + 1, offset,
                                                             Kelvane::TextManager::getString(title), ""),
                          kPriority);
        for (int row = 0; row < kRows; ++row)
        {
            // The collectibles go first because their result decides whether the row's reward is
            // open.
            const bool complete = _buildCollectibles(title, row, offset);
            _buildReward(title, row, band, complete, offset);
        }
    }

    // Chooses between .webp and .png for the large picture by looking for the file. Finding just
    // the "-HD" file is enough for .webp, yet the returned name leaves "-HD" out: "col_x" gives
    // "col_x_full.webp". The .png fallback is returned without checking that it exists.
    std::string Screen_Collection::_fullPictureName(const std::string& lowerBaseName)
    {
        const Kelvane::FileManager* files = Kelvane::FileManager::getInstancePtr();
        const std::string stem = GameSettings::ContentBasePath + kTexturesFolder + lowerBaseName + "_full";
        const bool webp = files->fileExistsInFileMappedCache(stem + "-HD.webp") ||
                          files->fileExistsInFileMappedCache(stem + ".webp");
        return lowerBaseName + "_full" + (webp ? ".webp" : ".png");
    }

    // Makes a button and label for each collectible of one row that fits, and returns whether the
    // whole row has been found. A row without any collectibles counts as complete.
    bool Screen_Collection::_buildCollectibles(const std::string& title, int row, const Vector2& offset)
    {
        using namespace PondleConstants;
        // This order fixes the indices read below: 0 id, 1 unlocked, 2 viewed, 3 frame, 4 base
        // name.
        const std::string columns = std::string(CollectibleInfoColumns[CI_ID]) + "," + CollectibleInfoColumns[CI_Unlocked] +
                                    "," + CollectibleInfoColumns[CI_HasViewed] + "," +
                                    CollectibleInfoColumns[CI_HasFrame] + "," + CollectibleInfoColumns[CI_BaseName];
        Kelvane::DatabaseIterator rows(kKey, columns, "CollectibleInfo", groupRowCondition(), std::string(),
                                       {Kelvane::DatabaseValue(title), Kelvane::DatabaseValue(row)});
        bool complete = true;
        // Slots number the templates across both rows, so row 0 uses 0 to 2 and row 1 uses 3 to 5.
        int slot = kSlotsPerRow * row;
        while (rows.next())
        {
            const int id = rows.getIntAtIndex(0);
            const bool found = rows.getBoolAtIndex(1);
            // Counted before the slot check, so a collectible that cannot be shown still keeps the
            // row incomplete if it has not been found.
            complete = complete && found;
            auto* buttonTemplate = dynamic_cast<Kelvane::Widget_PushButton*>(
                mWidgetManager->getWidget(W_COLLECTIBLE_TEMPLATE + slot));
            // Database ids start at 1, so id 1 gets the first button id of the range.
            const int buttonId = W_FIRST_COLLECTIBLE + id - 1;
            // A row shows three slots, and a collectible's button id must stay inside the collectibles' range.
            if (slot >= kSlotsPerRow * (row + 1) || !buttonTemplate || buttonId < W_FIRST_COLLECTIBLE ||
                buttonId > W_LAST_COLLECTIBLE)
            {
                Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "album: collectible %d of %s row %d has no slot\n",
                                        id, title.c_str(), row);
                // The slot is not used up, so the next collectible can still take it.
                continue;
            }
            const std::string baseName = rows.getStringAtIndex(4);
            // Picture files are named in lower case, but the text keys keep the stored spelling:
            // "Col_Fish" gives "col_fish.webp" and "HEADER_Col_Fish".
            const std::string lower = Kelvane::StringHelper::toLower(baseName);
            ButtonInfo info;
            info.unlocked = found;
            info.hasViewed = rows.getBoolAtIndex(2);
            info.hasFrame = rows.getBoolAtIndex(3);
            info.textureName = lower + ".webp";
            info.fullImageName = _fullPictureName(lower);
            info.headerKey = "HEADER_" + baseName;
            info.bodyKey = "BODY_" + baseName;
            mButtons[buttonId] = info;

            Kelvane::Widget_PushButton* button =
                ScreenSettings::copyAndFormatButton(buttonTemplate, buttonId, offset, info.textureName, "");
            button->setLayer(buttonTemplate->getLayer());
            if (!found)
            {
                button->mNormalColor = kNotFoundColour;
                button->mHilightColor = kNotFoundColour;
            }
            _addToContent(button, kPriority);
            // The label is optional: without its template the button still stands and the slot
            // still counts as taken.
            if (auto* labelTemplate = dynamic_cast<Kelvane::Widget_Label*>(mWidgetManager->getWidget(W_LABEL_TEMPLATE + slot)))
            {
                Kelvane::Widget_Label* label =
                    ScreenSettings::copyAndFormatLabel(labelTemplate, W_FIRST_LABEL + id - 1, offset, "", "");
                label->setLayer(labelTemplate->getLayer());
                _addToContent(label, kPriority);
            }
            ++slot;
        }
        return complete;
    }

    // Makes the button for the bonus level that a full row gives, and unlocks that level in the
    // database when the row is complete. No button appears if the row has no template, no
    // CollectionInfo entry or an id outside the reward range.
    void Screen_Collection::_buildReward(const std::string& title, int row, int band, bool complete, const Vector2& offset)
    {
        using namespace PondleConstants;
        auto* rewardTemplate = dynamic_cast<Kelvane::Widget_PushButton*>(mWidgetManager->getWidget(W_REWARD_TEMPLATE + row));
        if (!rewardTemplate)
            return;
        int id = 0;
        std::string levelFile;
        {
            // The block ends this iterator before the level query and the possible update below.
            Kelvane::DatabaseIterator rows(kKey, std::string(CollectionInfoColumns[COL_ID]) + "," + CollectionInfoColumns[COL_LevelFile],
                                           "CollectionInfo", groupRowCondition(), std::string(),
                                           {Kelvane::DatabaseValue(title), Kelvane::DatabaseValue(row)});
            if (!rows.next())
                return;
            id = rows.getIntAtIndex(0);
            levelFile = rows.getStringAtIndex(1);
        }
        const int buttonId = W_FIRST_REWARD + id - 1;
        if (buttonId < W_FIRST_REWARD || buttonId > W_LAST_REWARD)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::WARN, "album: reward row %d is outside the album\n", id);
            return;
        }
        // The template's own picture is what remains for an incomplete row, a level file unknown
        // to LevelInfo or a missing look widget.
        std::string texture = textureFileName(rewardTemplate, false);
        std::string highlight;
        const std::string fileIs = std::string(LevelInfoColumns[LI_Filename]) + " = ?";
        Kelvane::DatabaseIterator level(kKey, std::string(LevelInfoColumns[LI_Unlocked]) + "," + LevelInfoColumns[LI_Stars],
                                        "LevelInfo", fileIs, std::string(), {Kelvane::DatabaseValue(levelFile)});
        if (level.next())
        {
            // This write happens while the album is being built, so a row completed during play
            // has its level unlocked when the album is next opened. A level already unlocked is
            // not written again.
            if (!level.getBoolAtIndex(0) && complete)
                Kelvane::DatabaseManager::updateEntry(kKey, "LevelInfo", std::string(LevelInfoColumns[LI_Unlocked]) + "=1",
                                                      fileIs, {Kelvane::DatabaseValue(levelFile)});
            // Clamping keeps the lookup within the row's own four looks, one for each star count
            // from 0 to 3. Row 1 with 2 stars uses W_REWARD_LOOK + 6; a stored 5 would become 3
            // and use + 7.
            const int stars = std::min(std::max(level.getIntAtIndex(1), 0), 3);
            const Kelvane::Widget* look = mWidgetManager->getWidget(W_REWARD_LOOK + 4 * row + stars);
            if (complete && look)
            {
                texture = textureFileName(look, false);
                highlight = textureFileName(look, true);
            }
        }
        ButtonInfo info;
        // Taps go by the row being complete, not by the level's own unlocked flag, so a level
        // unlocked in the database stays closed here while its row has gaps.
        info.unlocked = complete;
        info.textureName = texture;
        info.levelFile = levelFile;
        mButtons[buttonId] = info;

        Kelvane::Widget_PushButton* button =
            ScreenSettings::copyAndFormatButton(rewardTemplate, buttonId, offset, texture, highlight);
        if (!complete)
            button->mHilightColor = kIncompleteRowColour;
        if (Kelvane::TextManager::mCurrentLanguage == Kelvane::JAPANESE)
        {
            // Japanese text is moved up by 11 percent of the button's height, pressed or not, so
            // that it does not jump when touched.
            button->mTextOffset = Vector2(0.0f, -0.11f * button->mBaseSize.y);
            button->mHilightTextOffset = button->mTextOffset;
        }
        // Rewards are numbered through the album, two to a band: band 2, row 1 shows 2 * 2 + 1 + 1
        // = 6. An incomplete row shows no number.
        button->mText = complete ? std::to_string(2 * band + row + 1) : std::string();
        // Needed because mText was set directly above; the font has to be fitted to the new text.
        button->_resizeFont();
        _addToContent(button, kPriority);
    }

    void Screen_Collection::_finishPage(float bandHeight)
    {
        mContent->addWidget(mWidgetManager->getWidget(W_FOOTER));
        // After a bonus level the page opens at that level's reward. The index counts from 0 like
        // the reward ids' offsets, so index 0 is the first reward button. An index above the limit
        // leaves the scroller where it is.
        if (GameSettings::currentLevelIsBonus)
        {
            if (GameSettings::currentLevelIndex <= kLastSnappedBonusIndex)
                mScroller->snapTo(W_FIRST_REWARD + GameSettings::currentLevelIndex);
        }
        else
        {
            mScroller->snapTo(Vector2(0.0f, -1.0f));
        }
        // The copies of band 0 have a zero offset and lie exactly over the templates, which would
        // therefore show along with them if left visible.
        for (int slot = 0; slot < kRows * kSlotsPerRow; ++slot)
            for (int id : {W_COLLECTIBLE_TEMPLATE + slot, W_LABEL_TEMPLATE + slot})
                if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                    widget->setVisible(false);
        for (int id : {int(W_BAND_HEADER), int(W_BAND_TITLE), int(W_REWARD_TEMPLATE), W_REWARD_TEMPLATE + 1,
                       int(W_DOG_ANCHOR)})
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
                widget->setVisible(false);
        // The layout places this widget for the first band; moving it down by one band height less
        // than their number takes it to the last. Four bands move it by three heights.
        if (Kelvane::Widget* hidden = mWidgetManager->getWidget(W_HIDDEN_LEVEL))
            hidden->applyPositionOffset2D(Vector2(0.0f, (static_cast<float>(mGroupTitles.size()) - 1.0f) * bandHeight));
    }

    // ---- per frame ----

    void Screen_Collection::update(float dt, bool)
    {
        // Runs the squash of buttons tapped while locked. The time counts down and stops at
        // exactly 0, so the last step still applies the offset for time 0 before the entry is
        // skipped from then on.
        for (auto& entry : mButtons)
        {
            ButtonInfo& info = entry.second;
            if (info.squashTime <= 0.0f)
                continue;
            info.squashTime = std::max(info.squashTime - dt, 0.0f);
            // applyScaleOffset2D() takes a change, so the current scale is subtracted from the
            // wanted one: going from 1.1 to 1.05 passes -0.05. Errors therefore cannot add up over
            // the frames.
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(entry.first))
                widget->applyScaleOffset2D(Vector2(1.0f, 1.0f) + mSquash.offsetAt(info.squashTime) -
                                           widget->getLocalScale2D());
        }
        mWidgetManager->update(dt);
    }

    void Screen_Collection::draw(int layer)
    {
        if (layer == 0)
            return;
        _startScreenPass();
        // Three passes in rising order, so higher widget layers cover lower ones; widgets on
        // layers above 100 are not drawn.
        mWidgetManager->drawLayerRange(mSpriteBatch, 0, 1);
        mWidgetManager->drawLayerRange(mSpriteBatch, 2, 2);
        mWidgetManager->drawLayerRange(mSpriteBatch, 3, 100);
        mSpriteBatch.flush();
    }

    // ---- input and messages ----

    void Screen_Collection::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        // This also blocks the on-screen back button during a dialogue. backKeyPressed() has no
        // such test of its own when called directly.
        if (mDialogueOpen)
            return;
        if (widgetId == W_DOG)
        {
            if (mCharacterWidget)
                mCharacterWidget->playTapAnimation();
            return;
        }
        if (widgetId == W_BACK)
        {
            backKeyPressed();
            return;
        }
        if (widgetId == W_HIDDEN_LEVEL)
        {
            GameSettings::mHiddenLevelPreviousScreen = ST_COLLECTION;
            GameSettings::goPlayLevel(HIDDEN_LEVEL, false, -1, false, false);
            return;
        }
        // Widgets without an entry, such as band headers, end here. Using find() avoids creating
        // an empty entry for them.
        const auto found = mButtons.find(widgetId);
        if (found == mButtons.end())
            return;
        ButtonInfo& info = found->second;
        if (widgetId >= W_FIRST_COLLECTIBLE && widgetId <= W_LAST_COLLECTIBLE)
        {
            if (info.unlocked)
                _openDetail(info);
            else
                info.squashTime = PondleConstants::JIGGLE_DURATION;
        }
        else if (widgetId >= W_FIRST_REWARD && widgetId <= W_LAST_REWARD)
        {
            if (!info.unlocked)
            {
                info.squashTime = PondleConstants::JIGGLE_DURATION;
                return;
            }
            GameSettings::mCurrentBonusFileName = info.levelFile;
            GameSettings::goPlayLevel(info.levelFile, false, -1, false, false);
        }
    }

    // Collects what the detail dialogue needs and opens it, first blocking further taps on the
    // page. The header and body keys are translated here, so the dialogue gets finished text.
    void Screen_Collection::_openDetail(const ButtonInfo& info)
    {
        mDialogueOpen = true;
        Kelvane::PropertyList properties;
        properties.setValueForKey("DialogueType", Kelvane::Property(1));
        properties.setValueForKey("Header", Kelvane::Property(Kelvane::TextManager::getString(info.headerKey)));
        properties.setValueForKey("Body", Kelvane::Property(Kelvane::TextManager::getString(info.bodyKey)));
        properties.setValueForKey("Image", Kelvane::Property(kTexturesFolder + info.fullImageName));
        properties.setValueForKey("ImageFrame", Kelvane::Property(info.hasFrame));
        properties.setValueForKey("Layout", Kelvane::Property(DETAIL_LAYOUT_PATH));
        const std::string hiddenLevel = hiddenLevelOfThumbnail(info.textureName);
        // The value is the level's path, not a flag, and the key is left out altogether when the
        // collectible has no hidden level.
        if (!hiddenLevel.empty())
            properties.setValueForKey("HasHiddenLevel", Kelvane::Property(hiddenLevel));
        ScreenSettings::goDialogue(properties);
        // The results screen's home button comes back here after a hidden level.
        GameSettings::mHiddenLevelPreviousScreen = ST_COLLECTION;
    }

    void Screen_Collection::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        // A negative group means that this event makes no sound.
        int group = buttonSoundGroup(widget, event);
        if (group < 0)
            return;
        // The back button has its own pair of sounds, two groups above the buttons'.
        if (widget->getWidgetNameAsInt() == W_BACK)
            group += 2;
        Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
    }

    bool Screen_Collection::messageRx(const Kelvane::Message& message)
    {
        // This message makes the page react to taps again; others are reported as not handled.
        if (message.mID != MID_DialogueThirdChoice)
            return false;
        mDialogueOpen = false;
        return true;
    }

    void Screen_Collection::backKeyPressed()
    {
        // A second press during the fade would otherwise pop another screen or start a second
        // change.
        if (mBackKeyHandled)
            return;
        mBackKeyHandled = true;
        // Cleared so that the next album opened does not snap to a bonus reward left over from
        // this visit.
        GameSettings::currentLevelIsBonus = false;
        // When the album is the sole screen, popping it would leave nothing to show, so chapter
        // select is opened instead.
        if (Kelvane::ScreenManager::mScreenStack.size() == 1)
        {
            ScreenSettings::goChapterSelect(false, Kelvane::PropertyList());
            return;
        }
        Kelvane::ScreenManager::popScreen(false);
        // If the album was opened over the results screen, that screen is made active again and
        // its animation's sounds resume. The animation and its actor may each be absent.
        if (auto* results = dynamic_cast<Screen_ResultsPortal*>(Kelvane::ScreenManager::getScreenWithName(ST_RESULTS_PORTAL)))
        {
            results->mActive = true;
            if (results->mResultsAnimation && results->mResultsAnimation->mActor)
                results->mResultsAnimation->mActor->resumeSounds();
        }
        Kelvane::PropertyList transition;
        transition.setValueForKey(Kelvane::Transition::tk_pauseLength,
                                  Kelvane::Property(PondleConstants::DEFAULT_TRANSITION_FADE_PAUSE_LENGTH));
        Kelvane::ScreenManager::commitScreenChanges(ScreenSettings::TRANSITION_FADE,
                                                    PondleConstants::DEFAULT_TRANSITION_FADE_LENGTH, transition);
    }
}
