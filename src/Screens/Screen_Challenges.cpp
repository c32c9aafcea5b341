#include <Pondle/Screens/Screen_Challenges.h>

#include <algorithm>
#include <initializer_list>
#include <iterator>
#include <vector>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/FontManager.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/AchievementManager.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

namespace Pondle
{
    namespace
    {
        const char* const kLayoutPath = "/Pondle/Data/SN_Challenges.xml";
        const char* const kPanelTexture = "/Pondle/Textures/vexo_challenge_panel.png";
        const char* const kBadgeUnlocked = "/Pondle/Textures/vexo_badge_challenge_unlocked.png";
        const char* const kRewardIconUnplayed = "/Pondle/Textures/vexo_ui_lev_icon_0_tolvary.png";
        const char* const kRewardIconPlayed = "/Pondle/Textures/vexo_ui_lev_icon_1_tolvary.png";
        const char* const kExtraLevel = "/Pondle/Levels/mining_lazer";
        const char* const kTextFont = "normal";
        const char* const kButtonFont = "outlined";

        const int kBackButton = 150;
        const int kExtraLevelButton = 8011;
        const int kPanel = 8100;
        const int kNumber = 8200;
        const int kTitle = 8300;
        const int kRewardText = 8400;
        const int kDecoration = 8500;
        const int kLevelButton = 8600;
        const int kRewardButton = 8700;
        const int kCompletedLook = 9100;
        const int kBadge = 9200;
        const int kFirstScrolled = 8011;
        const int kLastScrolled = 9299;
        const int kContent = 13000;
        const int kScroller = 13001;
        const int kContentTop = 18000;
        const int kContentPart = 18001;
        const int kRows = 3;
        const int kDecorations = 4;
        const int kLabelPriority = 3;
        const int kButtonPriority = 1;
        const int kBadgePriority = 2;

        Kelvane::Widget_Label* labelIn(Kelvane::WidgetManager* manager, int id)
        {
            return dynamic_cast<Kelvane::Widget_Label*>(manager->getWidget(id));
        }

        Kelvane::Widget_PushButton* buttonIn(Kelvane::WidgetManager* manager, int id)
        {
            return dynamic_cast<Kelvane::Widget_PushButton*>(manager->getWidget(id));
        }

        Kelvane::SharedPtr<Kelvane::Texture> texture(const std::string& path)
        {
            return Kelvane::TextureManager::getManager()->getTexture(path);
        }

        /// A button's look is its normal texture; slot 0 is kept with it for whoever reads texture 0.
        void setButtonTexture(Kelvane::Widget_PushButton* button, const Kelvane::SharedPtr<Kelvane::Texture>& look)
        {
            button->mNormalTexture = look;
            button->setTexture(0, look);
            button->_applyTile();
        }

        /// The scale a text line of the design height has in the text font at `languageFactor`, grown on wide
        /// screens; 0 without a usable font.
        float textScale(float languageFactor)
        {
            const Kelvane::BitmapFont* font = Kelvane::FontManager::getInstancePtr()->getFont(kTextFont);
            if (!font || !(font->mLineHeight > 0.0f))
                return 0.0f;
            return PondleConstants::DESIRED_TEXT_LINE_HEIGHT / font->mLineHeight * languageFactor *
                   ScreenSettings::screenTextFactor(Kelvane::ScreenCoord::sScreenSize.x);
        }

        /// `text` wrapped at `scale` into the label's width, shown at exactly that scale; unwrapped at the
        /// label's own scale when there is no scale to wrap at.
        void setWrappedText(Kelvane::Widget_Label* label, const std::string& text, float scale)
        {
            const Kelvane::BitmapFont* font = Kelvane::FontManager::getInstancePtr()->getFont(kTextFont);
            if (!font || !(scale > 0.0f))
            {
                Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::WARN,
                                        "[Screen_Challenges] no \"%s\" font to wrap a text in\n", kTextFont);
                label->setText(text);
                return;
            }
            label->setText(font->wrapString(text, scale, label->getSize().x));
            label->mBaseTextScale = scale;
            label->mTextScale = scale;
            label->_setTextTopLeft();
        }

        bool isLanguage(std::initializer_list<Kelvane::Language> languages)
        {
            return std::find(languages.begin(), languages.end(), Kelvane::TextManager::mCurrentLanguage) !=
                   languages.end();
        }

        /// The localised name of the level `levelFile`, "ERR" when the save database does not know it.
        std::string levelName(const std::string& levelFile)
        {
            Kelvane::DatabaseIterator level(PondleConstants::SaveDatabaseKey,
                                            "SELECT Name FROM LevelInfo WHERE Filename = ?",
                                            {Kelvane::DatabaseValue(levelFile)});
            return level.next() ? Kelvane::TextManager::getString(level.getStringAtIndex(0)) : std::string("ERR");
        }

        /// A label at `source`'s place moved `dy` down, of its size, layer and background texture.
        Kelvane::Widget_Label* labelLike(const Kelvane::Widget_Label* source, int id, float dy, const std::string& text,
                                         Kelvane::Widget_Label::VAlign vAlign, Kelvane::Widget_Label::HAlign hAlign)
        {
            auto* label = new Kelvane::Widget_Label(id, source->getWorldPosition2D() + Kelvane::Vector2(0.0f, dy),
                                                    source->getSize(), source->getTexture(0), text, kTextFont, 0.0f,
                                                    vAlign, hAlign);
            label->setLayer(source->getLayer());
            return label;
        }

        Kelvane::Widget_Label* pictureLike(const Kelvane::Widget_Label* source, int id, float dy)
        {
            return labelLike(source, id, dy, std::string(), Kelvane::Widget_Label::VA_CENTER,
                             Kelvane::Widget_Label::HA_CENTER);
        }

        /// A button at `source`'s place moved `dy` down that fires on release, with its look, text offsets and
        /// text colour, keeping `margins` x its size free around `text`.
        Kelvane::Widget_PushButton* buttonLike(const Kelvane::Widget_PushButton* source, int id, float dy,
                                               const std::string& text, const Kelvane::Vector2& margins)
        {
            const Kelvane::Vector2 size = source->getSize();
            auto* button = new Kelvane::Widget_PushButton(id, source->getWorldPosition2D() + Kelvane::Vector2(0.0f, dy),
                                                          size, source->mNormalTexture, false, text, kButtonFont);
            button->mTextOffset = source->mTextOffset;
            button->mHilightTextOffset = source->mHilightTextOffset;
            button->mTextColor = source->mTextColor;
            button->mEdgePadding = size * margins;
            button->_resizeFont();
            button->setLayer(source->getLayer());
            return button;
        }
    }

    const char* const Screen_Challenges::BONUS_PACK = "LP_BONUS_VEXO";

    struct Screen_Challenges::Templates
    {
        Kelvane::Widget_Label* panel = nullptr;
        Kelvane::Widget_Label* number = nullptr;
        Kelvane::Widget_Label* titles[kRows] = {};
        Kelvane::Widget_Label* rewardText = nullptr;
        Kelvane::Widget_Label* decorations[kDecorations] = {};
        Kelvane::Widget_PushButton* levelButtons[kRows] = {};
        Kelvane::Widget_PushButton* rewardButton = nullptr;
        Kelvane::Widget_Label* completedLooks[kRows] = {};
        Kelvane::Widget_Label* badge = nullptr;

        explicit Templates(Kelvane::WidgetManager* manager)
            : panel(labelIn(manager, kPanel)), number(labelIn(manager, kNumber)),
              rewardText(labelIn(manager, kRewardText)), rewardButton(buttonIn(manager, kRewardButton)),
              badge(labelIn(manager, kBadge))
        {
            for (int j = 0; j < kRows; ++j)
            {
                titles[j] = labelIn(manager, kTitle + j);
                levelButtons[j] = buttonIn(manager, kLevelButton + j);
                completedLooks[j] = labelIn(manager, kCompletedLook + j);
            }
            for (int k = 0; k < kDecorations; ++k)
                decorations[k] = labelIn(manager, kDecoration + k);
        }

        /// The templates stay where the layout puts them while the copies scroll, so they are not shown.
        void hide() const
        {
            std::vector<Kelvane::Widget*> all = {panel, number, rewardText, rewardButton, badge};
            all.insert(all.end(), std::begin(titles), std::end(titles));
            all.insert(all.end(), std::begin(levelButtons), std::end(levelButtons));
            all.insert(all.end(), std::begin(completedLooks), std::end(completedLooks));
            all.insert(all.end(), std::begin(decorations), std::end(decorations));
            for (Kelvane::Widget* widget : all)
                if (widget)
                    widget->setVisible(false);
        }
    };

    struct Screen_Challenges::ChallengeRow
    {
        int id;
        std::string description;
        std::string levelFile;
        bool completed;

        explicit ChallengeRow(const Kelvane::DatabaseIterator& rows)
            : id(rows.getIntAtIndex(0)), description(rows.getStringAtIndex(1)), levelFile(rows.getStringAtIndex(2)),
              completed(rows.getBoolAtIndex(3))
        {
        }
    };

    Screen_Challenges::Screen_Challenges()
        : Screen_ScrollGroup(ST_CHALLENGES), mPanelTexturePath(kPanelTexture), mGroupCount(0)
    {
        mWidgetManager->mAllowMultipleFingers = true;
    }

    Screen_Challenges::~Screen_Challenges() = default;

    void Screen_Challenges::enter()
    {
        Screen_ScrollGroup::enter();
        AnalyticsEvents::send(AnalyticsEvents::pageView("screen_challenges"));
        mTileAnimation = Kelvane::Vector2(0.0f, 3.0f * PondleConstants::LINES_TILE_SPEED.y);
        _buildUI();
    }

    void Screen_Challenges::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            kLayoutPath, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_Challenges::_finishedLoadingWidgets));
    }

    void Screen_Challenges::_finishedLoadingWidgets(void* result)
    {
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        _setupWidgets();
        const Templates templates(mWidgetManager);
        if (GameSettings::currentStoryline == PondleConstants::ST_Vexo)
            _buildGroups(templates);
        templates.hide();
        _assembleScroll();
        _readyTransition();
    }

    void Screen_Challenges::_buildGroups(const Templates& templates)
    {
        const std::string query = "SELECT ID, Desc, LevelName, Completed FROM VexoChallengeInfo";
        const int rowCount =
            Kelvane::DatabaseManager::sumColAsInt(PondleConstants::SaveDatabaseKey, "SELECT COUNT(*) FROM (" + query + ")");
        Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::INFO, "challenge database returned %d rows.\n", rowCount);
        int groups = rowCount / kRows;
        if (groups > MAX_GROUPS)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::WARN,
                                    "[Screen_Challenges] %d challenge groups; the list shows the first %d\n", groups,
                                    MAX_GROUPS);
            groups = MAX_GROUPS;
        }
        if (!templates.panel)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "%s lacks the group panel %d\n", kLayoutPath,
                                    kPanel);
            return;
        }
        Kelvane::DatabaseIterator rows(PondleConstants::SaveDatabaseKey, query);
        if (groups <= 0 || !rows.next())
            return;
        for (int group = 0; group < groups; ++group)
        {
            ++mGroupCount;
            if (!_buildGroup(templates, group, rows))
                return;
        }
    }

    bool Screen_Challenges::_buildGroup(const Templates& templates, int group, Kelvane::DatabaseIterator& rows)
    {
        const float dy = float(group) * (templates.panel->getSize().y + 0.25f * templates.panel->getWorldPosition2D().y);
        Kelvane::Widget_Label* panel = _add(pictureLike(templates.panel, kPanel + group, dy), kLabelPriority);
        if (group % 2 == 1)
            panel->setTexture(0, texture(mPanelTexturePath));
        if (templates.number)
        {
            Kelvane::PropertyList values;
            values.setValueForKey("d", Kelvane::Property(group + 1));
            const std::string text =
                Kelvane::StringHelper::formatString(Kelvane::TextManager::getString("VEXO_CHALLENGE_NUMBER"), values);
            _add(labelLike(templates.number, kNumber + group, dy, text, Kelvane::Widget_Label::VA_CENTER,
                           Kelvane::Widget_Label::HA_CENTER), kLabelPriority)
                ->mTextColor = templates.number->mTextColor;
        }
        bool completed = true;
        bool rowsLeft = true;
        for (int row = 0; row < kRows && rowsLeft; ++row)
        {
            completed = _buildRow(templates, group, row, dy, ChallengeRow(rows)) && completed;
            rowsLeft = rows.next();
        }
        for (int k = 0; k < kDecorations; ++k)
            if (templates.decorations[k])
                _add(pictureLike(templates.decorations[k], kDecoration + kDecorations * group + k, dy), kLabelPriority)
                    ->mBGColor = templates.decorations[k]->mBGColor;
        _buildReward(templates, group, dy, completed);
        return rowsLeft;
    }

    bool Screen_Challenges::_buildRow(const Templates& templates, int group, int row, float dy,
                                      const ChallengeRow& challenge)
    {
        const int index = kRows * group + row;
        if (Kelvane::Widget_Label* source = templates.titles[row])
        {
            Kelvane::PropertyList values;
            values.setValueForKey("L", Kelvane::Property(GameSettings::levelShorthand(challenge.levelFile, true)));
            values.setValueForKey("N", Kelvane::Property(levelName(challenge.levelFile)));
            const std::string title =
                Kelvane::StringHelper::formatString(Kelvane::TextManager::getString("CHALLENGE_TITLE"), values) +
                "\n" + Kelvane::TextManager::getString(challenge.description);
            Kelvane::Widget_Label* label = _add(
                labelLike(source, kTitle + index, dy, "", Kelvane::Widget_Label::VA_CENTER, Kelvane::Widget_Label::HA_LEFT),
                kLabelPriority);
            label->mTextColor = templates.titles[0] ? templates.titles[0]->mTextColor : source->mTextColor;
            const bool narrowScript = isLanguage({Kelvane::JAPANESE, Kelvane::CHINESE_SIMPLIFIED,
                                                  Kelvane::CHINESE_TRADITIONAL, Kelvane::RUSSIAN});
            setWrappedText(label, title, textScale(narrowScript ? 0.6f : 0.7f));
        }
        Kelvane::Widget_PushButton* source = templates.levelButtons[row];
        if (!source)
            return challenge.completed;
        Kelvane::Widget_PushButton* button =
            _add(buttonLike(source, kLevelButton + index, dy, GameSettings::levelShorthand(challenge.levelFile, false),
                            Kelvane::Vector2(0.525f, 0.675f)),
                 kButtonPriority);
        mChallengeButtons[kLevelButton + index] = challenge.id;
        if (challenge.completed && templates.completedLooks[row])
            setButtonTexture(button, templates.completedLooks[row]->getTexture(0));
        return challenge.completed;
    }

    void Screen_Challenges::_buildReward(const Templates& templates, int group, float dy, bool completed)
    {
        if (templates.rewardText)
        {
            Kelvane::Widget_Label* text =
                _add(labelLike(templates.rewardText, kRewardText + group, dy, "", Kelvane::Widget_Label::VA_CENTER,
                               Kelvane::Widget_Label::HA_CENTER),
                     kLabelPriority);
            text->mTextColor = templates.rewardText->mTextColor;
            setWrappedText(text, Kelvane::TextManager::getString(completed ? "CHALLENGE_COMPLETE" : "BONUS_LEVEL_LOCKED"),
                           textScale(isLanguage({Kelvane::RUSSIAN}) ? 1.0f : 0.7f));
        }
        Kelvane::Widget_PushButton* rewardButton = nullptr;
        if (templates.rewardButton)
            rewardButton = _add(buttonLike(templates.rewardButton, kRewardButton + group, dy,
                                           completed ? std::to_string(group + 1) : std::string(),
                                           Kelvane::Vector2(0.525f, 0.525f)),
                                kButtonPriority);
        Kelvane::Widget_Label* badge = nullptr;
        if (templates.badge)
            badge = _add(pictureLike(templates.badge, kBadge + group, dy), kBadgePriority);
        if (!completed)
            return;
        const std::string icon = _rewardLookup(group, rewardButton);
        if (rewardButton)
            setButtonTexture(rewardButton, texture(icon));
        if (badge)
            badge->setTexture(0, texture(kBadgeUnlocked));
    }

    std::string Screen_Challenges::_rewardLookup(int group, Kelvane::Widget_PushButton* rewardButton)
    {
        bool found = false;
        bool unlocked = false;
        int timesFinished = 0;
        std::string levelFile;
        {
            Kelvane::DatabaseIterator bonus(PondleConstants::SaveDatabaseKey,
                                            "SELECT Unlocked, TimesFinished, Filename FROM LevelInfo WHERE PackName = ?",
                                            {Kelvane::DatabaseValue(std::string(BONUS_PACK))});
            int row = -1;
            while (row < group && bonus.next())
                ++row;
            found = row == group;
            if (found)
            {
                unlocked = bonus.getIntAtIndex(0) != 0;
                timesFinished = bonus.getIntAtIndex(1);
                levelFile = bonus.getStringAtIndex(2);
            }
        }
        if (!found)
        {
            if (rewardButton)
                rewardButton->setVisible(false);
            return kRewardIconUnplayed;
        }
        if (rewardButton)
            mRewardButtons[kRewardButton + group] = levelFile;
        if (!unlocked)
            Kelvane::DatabaseManager::queryDatabase(PondleConstants::SaveDatabaseKey,
                                                    "UPDATE LevelInfo SET Unlocked = 1 WHERE Filename = ?",
                                                    {Kelvane::DatabaseValue(levelFile)});
        return timesFinished > 0 ? kRewardIconPlayed : kRewardIconUnplayed;
    }

    void Screen_Challenges::_assembleScroll()
    {
        Kelvane::Widget* top = mWidgetManager->getWidget(kContentTop);
        auto* content = dynamic_cast<Kelvane::Widget_Group*>(mWidgetManager->getWidget(kContent));
        if (!top || !content)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "%s lacks the content group %d or its top %d\n",
                                    kLayoutPath, kContent, kContentTop);
            return;
        }
        const Kelvane::Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        const float topY = top->getWorldPosition2D().y;
        float bottomY = 0.0f;
        for (const auto& entry : _widgetsInIdRange(kFirstScrolled, kLastScrolled))
        {
            Kelvane::Widget* widget = entry.second;
            content->addWidget(widget);
            bottomY = std::max(bottomY, widget->getWorldPosition2D().y + widget->getSize().y * 0.5f);
        }
        bottomY += 0.05f * screen.y;
        content->setLocalPosition2D(Kelvane::Vector2(0.5f * screen.x, (topY + bottomY) * 0.5f));
        content->setBaseSize(Kelvane::Vector2(content->mBaseSize.x, bottomY - topY));
        content->addWidget(top);
        if (Kelvane::Widget* part = mWidgetManager->getWidget(kContentPart))
            content->addWidget(part);

        auto* scroller = new Kelvane::Widget_ScrollableGroup(kScroller, screen * 0.5f, screen);
        scroller->setGroup(content);
        scroller->setDirectionMask(Kelvane::Vector2(0.0f, 1.0f));
        scroller->snapTo(Kelvane::Vector2(0.0f, -1.0f));
        mWidgetManager->addWidget(scroller, 0);
        // The first group's buttons show without scrolling; a later row's button is brought into view.
        const int last = GameSettings::lastChallengeAttempt;
        if (last != -1 && last > kLevelButton + kRows - 1 && last != kRewardButton && mWidgetManager->getWidget(last))
            scroller->snapTo(last);
    }

    void Screen_Challenges::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet&, Kelvane::Widget*)
    {
        if (widgetId == kBackButton)
        {
            backKeyPressed();
            return;
        }
        if (widgetId == kExtraLevelButton)
        {
            GameSettings::goPlayLevel(kExtraLevel, false, -1, false, false);
            Kelvane::AchievementManager::getInstancePtr()->reportAchievement(
                PondleConstants::AchievementNames[PondleConstants::AN_MiningLaser], ST_CHALLENGES, 100.0f, true);
            return;
        }
        GameSettings::challenge2game = true;
        const auto challenge = mChallengeButtons.find(widgetId);
        const auto reward = mRewardButtons.find(widgetId);
        if (challenge != mChallengeButtons.end())
        {
            bool available = false;
            std::string level;
            std::string requirements;
            GameSettings::getChallengeInfo(challenge->second, available, level, requirements);
            GameSettings::currentLevelIsChallenge = true;
            GameSettings::goPlayLevel(level, true, challenge->second, false, false);
        }
        else if (reward != mRewardButtons.end())
        {
            GameSettings::currentLevelIsChallenge = false;
            GameSettings::goPlayLevel(reward->second, false, -1, false, false);
        }
        GameSettings::lastChallengeAttempt = widgetId;
    }

    template <class W>
    W* Screen_Challenges::_add(W* widget, int priority)
    {
        mWidgetManager->addWidget(widget, priority);
        return widget;
    }
}
