/*
 * Shows the player's achievements as buttons on a scrolling shelf whose height follows the number
 * of achievements in the save database. Entering the screen starts the layout load, and the load
 * callback does the rest: it sizes the shelf, places shadows, planks and posts, then copies
 * buttons from templates. That order matters, because later steps read positions that earlier ones
 * set. The button id ties the parts together, being both the widget's id and the key of
 * mButtonInfos. A tap looks up its entry there, opens a dialogue and starts a pulse that update
 * plays out frame by frame.
 */
#include <Pondle/Screens/Screen_Achievements.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Group.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/GUI/Widgets/Widget_ScrollableGroup.h>
#include <Kelvane/IO/DatabaseIterator.h>
#include <Kelvane/IO/DatabaseManager.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Text/TextManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/AnalyticsEvents.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Core/PondleGame.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::Vector2;

namespace Pondle
{
    const char* const Screen_Achievements::LAYOUT_PATH = "/Pondle/Data/SN_Achievements.xml";
    const char* const Screen_Achievements::PULSE_CURVE_PATH = "/Pondle/Curves/one_to_one_bounce_fade.xml";

    namespace
    {
        // These ids must match the ones in the layout file, because pieces are found by number.
        // SCROLLER is the exception: _placeShelf creates that widget itself.
        enum ShelfWidget
        {
            BACK_BUTTON = 0,
            SHELF_GROUP = 1,
            SCROLLER = 2,
            BACKDROP = 3,
            SHELF_BACKGROUND = 7,
            SHELF_TOP = 8,
            PLANK_TEMPLATE = 9,
            SHADOW_TOP = 10,
            SHADOW_MIDDLE = 11,
            SHADOW_BOTTOM = 12,
            UNDER_BOTTOM = 13,
            LEFT_POST_TOP = 98,
            LEFT_POST_MIDDLE = 99,
            RIGHT_POST_TOP = 198,
            RIGHT_POST_MIDDLE = 199,
            LEFT_POST_BOTTOM = 300,
            RIGHT_POST_BOTTOM = 301,
            SHELF_BOTTOM = 302,
            // First of COLUMNS consecutive ids, one template for each column of buttons.
            FIRST_TEMPLATE = 397,
            // This one is not in the list checked after loading, so a layout without it still
            // works: _addToShelf skips a missing widget.
            HIDDEN_LEVEL_BUTTON = 9999
        };

        const int kBackDownSound = 142;
        const int kBackUpSound = 143;
        const int kHubTheme = 7;
        // Given to both the normal and the highlighted state of an incomplete achievement, so its
        // button stays dark while pressed.
        const Kelvane::Color kOpenTint(25, 25, 25, 255);
        const char* const kHiddenLevel = "/Pondle/Levels/nib_nib";

        float height(const Kelvane::Widget* widget)
        {
            return widget->getSize().y;
        }
        // Local position, in contrast to the world positions _placeShelf uses to work out the
        // shelf's own extent.
        Vector2 at(const Kelvane::Widget* widget)
        {
            return widget->getLocalPosition2D();
        }
    }

    Screen_Achievements::Screen_Achievements()
        : RWScreen(ST_ACHIEVEMENTS), Kelvane::MessageReceiver(Kelvane::MC_Game), mShelf(nullptr), mScroller(nullptr)
    {
        mWidgetManager->mAllowMultipleFingers = true;
    }

    Screen_Achievements::~Screen_Achievements() = default;

    // Compares with a tolerance because the stored percentage is a float: 99.995 counts as
    // complete, 99.98 does not.
    bool Screen_Achievements::isComplete(float percent)
    {
        return std::fabs(percent - 100.0f) < 0.01f;
    }

    void Screen_Achievements::enter()
    {
        AnalyticsEvents::send(AnalyticsEvents::pageView("screen_achievements"));
        // No callback is passed, so nothing here waits for the curve; _updatePulses copes with a
        // null mPulseCurve.
        Kelvane::CurveManager::getManager()->getCurve(&mPulseCurve, PULSE_CURVE_PATH, Kelvane::SharedPtr<Kelvane::Callback>());
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        sound->stopMusic();
        sound->playHubMusicFromGroup(kHubTheme, 2.0f, false);
        sound->switchThemeMusicTo(kHubTheme);
        // Everything that needs widgets happens in the callback. Until it has run, mButtonInfos is
        // empty, so pulses and achievement taps have nothing to act on.
        Kelvane::WidgetHelper::loadWidgetsXML(
            LAYOUT_PATH, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_Achievements::_finishedLoadingWidgets));
    }

    Kelvane::Widget* Screen_Achievements::_widget(int id) const
    {
        return mWidgetManager->getWidget(id);
    }

    void Screen_Achievements::_addToShelf(int id)
    {
        if (Kelvane::Widget* widget = _widget(id))
            mShelf->addWidget(widget);
    }

    // The result points to an int status. Anything other than LR_Built returns before a widget is
    // touched, leaving mShelf and mScroller null.
    void Screen_Achievements::_finishedLoadingWidgets(void* result)
    {
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        mShelf = dynamic_cast<Kelvane::Widget_Group*>(_widget(SHELF_GROUP));
        // Every piece is checked before the first one moves, because the placing methods use their
        // lookups without testing for null. A new piece used there belongs in this list too.
        for (int id : {SHELF_TOP, PLANK_TEMPLATE, SHADOW_TOP, SHADOW_MIDDLE, SHADOW_BOTTOM, UNDER_BOTTOM, BACKDROP,
                       SHELF_BACKGROUND, LEFT_POST_TOP, LEFT_POST_MIDDLE, LEFT_POST_BOTTOM, RIGHT_POST_TOP,
                       RIGHT_POST_MIDDLE, RIGHT_POST_BOTTOM, SHELF_BOTTOM})
            if (!mShelf || !_widget(id))
            {
                Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::ERROR, "%s lacks shelf piece %d\n", LAYOUT_PATH, id);
                return;
            }
        const int count = Kelvane::DatabaseManager::numResults(PondleGame::SAVE_DATABASE_KEY, "ID", "Achievements", "");
        const int rows = rowsFor(count);
        // One row is as tall as the left post's top piece, and the vertical steps for planks and
        // buttons are multiples of this height.
        const float rowHeight = height(_widget(LEFT_POST_TOP));
        // Must run first: it moves SHELF_BOTTOM, from which the next call measures the shadows and
        // the background, and it creates mScroller, which is used further down.
        _placeShelf(rows, rowHeight);
        _placeShadowsAndPosts(rows, rowHeight);
        _addButtons(rowHeight);
        // The names read as one set: each at the size of the longest.
        ScreenSettings::setTextToSmallestScale(mWidgetManager, BUTTON_ID_BASE + 1, LAST_BUTTON_ID, Kelvane::WT_PUSH_BUTTON);
        mScroller->snapTo(Vector2(0.0f, -1.0f));
        // The templates served only as sources for the copies and would otherwise show among them.
        for (int id = FIRST_TEMPLATE; id < FIRST_TEMPLATE + COLUMNS; ++id)
            if (Kelvane::Widget* widget = _widget(id))
                widget->setVisible(false);
        _widget(PLANK_TEMPLATE)->setVisible(false);
    }

    // Moves the bottom piece to suit the row count, sizes the shelf group and backdrop to match,
    // and puts the group in a scroller. Y grows down the screen. Widgets are placed by their
    // centre, so each box is worked out from its two edges: the midpoint gives the position and
    // the difference gives the height.
    void Screen_Achievements::_placeShelf(int rows, float rowHeight)
    {
        const Vector2 screen = Kelvane::ScreenCoord::sScreenSize;
        Kelvane::Widget* top = _widget(SHELF_TOP);
        Kelvane::Widget* bottom = _widget(SHELF_BOTTOM);
        // Half the bottom's own height is added because positions are centres. With the post top
        // at y 100, rows 200 tall, 3 rows and a bottom 80 tall, the y offset is 100 + 600 + 40 =
        // 740.
        bottom->applyPositionOffset2D(Vector2(
            at(top).x, at(_widget(LEFT_POST_TOP)).y + float(rows) * rowHeight + 0.5f * height(bottom)));
        Kelvane::Widget* under = _widget(UNDER_BOTTOM);
        under->setLocalPosition2D(at(bottom) + Vector2(0.0f, 0.7f * bottom->mBaseSize.y));

        // Here a is the group's upper edge and b the upper edge of the bottom piece, so this has
        // to follow the move above. With the top at world y 150 and b at 900, a is 15, the centre
        // 457.5 and the height 885.
        const float a = top->getWorldPosition2D().y * 0.1f;
        const float b = bottom->getWorldPosition2D().y - 0.5f * height(bottom);
        mShelf->setLocalPosition2D(Vector2(0.5f * screen.x, (a + b) / 2.0f));
        mShelf->setBaseSize(Vector2(mShelf->mBaseSize.x, b - a));

        // The backdrop reaches past the shelf at both ends. With the top at 150 and 60 tall, c is
        // 150 - 210 = -60; with b at 900, b2 is 1350, which gives a centre of 645 and a height of
        // 1410.
        const float c = top->getWorldPosition2D().y - 3.5f * height(top);
        const float b2 = 1.5f * b;
        auto* backdrop = dynamic_cast<Kelvane::Widget_Label*>(_widget(BACKDROP));
        backdrop->setLocalPosition2D(Vector2(0.5f * screen.x, (b2 + c) / 2.0f));
        backdrop->setBaseSize(Vector2(mShelf->mBaseSize.x, b2 - c));
        backdrop->setTile(Vector2(1.5f, 0.0f), 1.0f);

        // The scroller covers the whole screen, and its direction mask lets the shelf move along y
        // only.
        mScroller = new Kelvane::Widget_ScrollableGroup(SCROLLER, screen * 0.5f, screen);
        mScroller->mOverdrag = 300;
        mScroller->setGroup(mShelf);
        mScroller->setDirectionMask(Vector2(0.0f, 1.0f));
        mWidgetManager->addWidget(mScroller, 0);
    }

    // Places the fixed end pieces first, then stretches the middle pieces across the gaps between
    // them. It relies on _placeShelf having already moved SHELF_BOTTOM.
    void Screen_Achievements::_placeShadowsAndPosts(int rows, float rowHeight)
    {
        Kelvane::Widget* bottom = _widget(SHELF_BOTTOM);
        Kelvane::Widget* shadowTop = _widget(SHADOW_TOP);
        Kelvane::Widget* shadowBottom = _widget(SHADOW_BOTTOM);
        Kelvane::Widget* shadowMiddle = _widget(SHADOW_MIDDLE);
        shadowBottom->applyPositionOffset2D(at(bottom));
        // e1 is the lower edge of the top shadow and e2 the upper edge of the bottom one. With e1
        // at 120 and e2 at 770, the middle shadow is centred at 445 and is 650 tall.
        const float e1 = at(shadowTop).y + 0.5f * shadowTop->mBaseSize.y;
        const float e2 = at(shadowBottom).y - 0.5f * shadowBottom->mBaseSize.y;
        shadowMiddle->setLocalPosition2D(Vector2(at(shadowMiddle).x, e2 + (e1 - e2) / 2.0f));
        shadowMiddle->setBaseSize(Vector2(shadowMiddle->mBaseSize.x, std::fabs(e1 - e2)));
        for (int id : {SHADOW_TOP, SHADOW_MIDDLE, SHADOW_BOTTOM, UNDER_BOTTOM, BACKDROP, SHELF_TOP, HIDDEN_LEVEL_BUTTON})
            _addToShelf(id);
        // Has to follow the loop above. The plank copies take ids from SHADOW_TOP upwards, so four
        // rows use 10 to 13, which are also the ids of the three shadows and UNDER_BOTTOM.
        _addPlanks(rows, rowHeight);

        Kelvane::Widget* leftTop = _widget(LEFT_POST_TOP);
        Kelvane::Widget* rightTop = _widget(RIGHT_POST_TOP);
        Kelvane::Widget* leftBottom = _widget(LEFT_POST_BOTTOM);
        Kelvane::Widget* rightBottom = _widget(RIGHT_POST_BOTTOM);
        // The top piece is centred on its position and is one row tall, so a post spanning all
        // rows ends half a row short of rows * rowHeight. With the top at 100, rows of 200 and 3
        // rows, that end is at 600; a bottom piece 60 tall is then centred at 630.
        leftBottom->setLocalPosition2D(Vector2(
            at(leftTop).x, at(leftTop).y + (float(rows) - 0.5f) * rowHeight + 0.5f * height(leftBottom)));
        rightBottom->setLocalPosition2D(Vector2(
            at(rightTop).x, at(rightTop).y + (float(rows) - 0.5f) * height(rightTop) + 0.5f * height(rightBottom)));
        for (int id : {LEFT_POST_BOTTOM, RIGHT_POST_BOTTOM, SHELF_BOTTOM})
            _addToShelf(id);

        Kelvane::Widget* top = _widget(SHELF_TOP);
        Kelvane::Widget* background = _widget(SHELF_BACKGROUND);
        // Both edges lie inside the bottom and top pieces rather than at their rims, so the
        // background overlaps them and leaves no gap at the joins.
        const float a = at(bottom).y - 0.1f * bottom->mBaseSize.y;
        const float b = at(top).y + 0.2f * top->mBaseSize.y;
        background->setLocalPosition2D(Vector2(at(bottom).x + (at(top).x - at(bottom).x) / 2.0f, a + (b - a) / 2.0f));
        background->setBaseSize(Vector2(background->mBaseSize.x, std::fabs(b - a)));
        _addToShelf(SHELF_BACKGROUND);

        // Each middle post runs this far into its two end pieces so that no seam shows. On a
        // screen 1000 high the margin is 20: ends that meet the gap at 200 and 600 give a middle
        // from 180 to 620, 440 tall.
        const float margin = 0.02f * Kelvane::ScreenCoord::sScreenSize.y;
        // Each entry is ordered top, bottom, middle, as the loop's indexes expect.
        const int posts[2][3] = {{LEFT_POST_TOP, LEFT_POST_BOTTOM, LEFT_POST_MIDDLE},
                                 {RIGHT_POST_TOP, RIGHT_POST_BOTTOM, RIGHT_POST_MIDDLE}};
        for (const auto& post : posts)
        {
            Kelvane::Widget* postTop = _widget(post[0]);
            Kelvane::Widget* postBottom = _widget(post[1]);
            Kelvane::Widget* middle = _widget(post[2]);
            const float low = at(postBottom).y - 0.5f * postBottom->mBaseSize.y + margin;
            const float high = at(postTop).y + 0.5f * postTop->mBaseSize.y - margin;
            middle->setLocalPosition2D(
                Vector2(at(postBottom).x + (at(postTop).x - at(postBottom).x) / 2.0f, low + (high - low) / 2.0f));
            middle->setBaseSize(Vector2(middle->mBaseSize.x, std::fabs(high - low)));
            _addToShelf(post[2]);
        }
    }

    // Puts one copy of the plank on the shelf for each row, rowHeight apart. The top posts join
    // during the first row, so they are added even if the template is not a label, but not when
    // there are no rows.
    void Screen_Achievements::_addPlanks(int rows, float rowHeight)
    {
        auto* plank = dynamic_cast<Kelvane::Widget_Label*>(_widget(PLANK_TEMPLATE));
        for (int row = 0; row < rows; ++row)
        {
            if (row == 0)
            {
                _addToShelf(LEFT_POST_TOP);
                _addToShelf(RIGHT_POST_TOP);
            }
            if (!plank)
                continue;
            // The copies take the shadow pieces' ids; those are placed already and not looked up again.
            Kelvane::Widget_Label* copy = ScreenSettings::copyAndFormatLabel(
                plank, SHADOW_TOP + row, Vector2(0.0f, float(row) * rowHeight), std::string(), std::string());
            copy->setLayer(plank->getLayer());
            copy->setVisible(true);
            mWidgetManager->addWidget(copy, 3);
            mShelf->addWidget(copy);
        }
    }

    // Makes a button for each usable database row. The column follows the reading order, n %
    // COLUMNS, while the height follows the RowID. The two agree as long as RowIDs arrive as 1, 2,
    // 3 and so on without gaps.
    void Screen_Achievements::_addButtons(float rowHeight)
    {
        Kelvane::DatabaseIterator rows(PondleGame::SAVE_DATABASE_KEY, "RowID, ID, HasViewed, PercentComplete",
                                       "Achievements", "");
        for (int n = 0; rows.next(); ++n)
        {
            const int rowId = rows.getIntAtIndex(0);
            const std::string achievement = rows.getStringAtIndex(1);
            // A RowID below 1 would take a template's id.
            if (rowId < 1)
            {
                Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::WARN, "achievement %s skipped: RowID %d\n",
                                        achievement.c_str(), rowId);
                continue;
            }
            // RowID 1 becomes BUTTON_ID_BASE + 1, the lowest id handleEvent accepts for an
            // achievement. An id above LAST_BUTTON_ID would get a button that opens nothing.
            const int id = rowId + BUTTON_ID_BASE;
            ButtonInfo info;
            info.complete = isComplete(rows.getFloatAtIndex(3));
            info.viewed = rows.getBoolAtIndex(2);
            info.image = achievement + ".png";
            info.nameKey = achievement;
            info.lockedTextKey = achievement + "_HOWTO";
            // Both states share one text, so completion changes only the LockedImage property of
            // the dialogue.
            info.earnedTextKey = info.lockedTextKey;
            // Stored before the template is checked, so an entry can exist without a button;
            // _updatePulses tests its lookup for that reason.
            mButtonInfos[id] = info;
            auto* source = dynamic_cast<Kelvane::Widget_PushButton*>(_widget(FIRST_TEMPLATE + n % COLUMNS));
            if (!source)
                continue;
            // Integer division gives the row. If COLUMNS were 3, RowIDs 1 to 3 would land in row 0
            // and RowID 5 in row 1, since (5 - 1) / 3 is 1.
            Kelvane::Widget_PushButton* button = ScreenSettings::copyAndFormatButton(
                source, id, Vector2(0.0f, float((rowId - 1) / COLUMNS) * rowHeight), info.image, std::string());
            button->setLayer(source->getLayer());
            button->setVisible(true);
            // The achievement's name, which the template places under its picture.
            button->mText = Kelvane::TextManager::getString(info.nameKey);
            button->_resizeFont();
            mWidgetManager->addWidget(button, 3);
            mShelf->addWidget(button);
            if (!info.complete)
            {
                button->mNormalColor = kOpenTint;
                button->mHilightColor = kOpenTint;
            }
        }
    }

    void Screen_Achievements::update(float dt, bool)
    {
        _updatePulses(dt);
        mWidgetManager->update(dt);
    }

    // pulseTime counts down from PULSE_SECONDS to zero, and an entry at zero is skipped. The last
    // step evaluates the curve at 1, and the scale that gives is the one the button keeps.
    void Screen_Achievements::_updatePulses(float dt)
    {
        for (auto& entry : mButtonInfos)
        {
            ButtonInfo& info = entry.second;
            if (info.pulseTime <= 0.0f)
                continue;
            info.pulseTime = std::max(0.0f, info.pulseTime - dt);
            const float t = std::min(1.0f, std::max(0.0f, info.pulseTime / PULSE_SECONDS));
            // The curve takes the elapsed share, hence 1 - t. Without a curve v is 1 and the
            // button keeps its normal shape.
            const float v = mPulseCurve ? mPulseCurve->evaluate(1.0f - t) : 1.0f;
            // The button widens as much as it flattens: a curve value of 1.2 gives g = 0.05, so a
            // scale of 1.05 by 0.95.
            const float g = (v - 1.0f) * 0.25f;
            if (Kelvane::Widget* button = _widget(entry.first))
                button->setLocalScale2D(Vector2(1.0f + g, 1.0f - g));
        }
    }

    void Screen_Achievements::draw(int layer)
    {
        if (layer == 0)
            return;
        _drawWidgets();
    }

    void Screen_Achievements::handleFocus(Kelvane::Widget* widget, Kelvane::FocusEvent event)
    {
        // A negative group means no sound. The back button then swaps the usual press and release
        // sounds for its own pair.
        int group = buttonSoundGroup(widget, event);
        if (group >= 0 && widget->getWidgetNameAsInt() == BACK_BUTTON)
            group = group == BUTTON_DOWN_SOUND_GROUP ? kBackDownSound : kBackUpSound;
        if (group >= 0)
            Kelvane::SoundManager::getInstancePtr()->playSoundFromGroup(group, 1.0f, 1.0f);
    }

    void Screen_Achievements::handleEvent(int widgetId, const Kelvane::Widget::WidgetActionRet& ret, Kelvane::Widget*)
    {
        if (!ret.valBool)
            return;
        if (widgetId == BACK_BUTTON)
        {
            backKeyPressed();
            return;
        }
        if (widgetId == HIDDEN_LEVEL_BUTTON)
        {
            // Set before the level starts, so the screen to return to is already recorded.
            GameSettings::mHiddenLevelPreviousScreen = ST_ACHIEVEMENTS;
            GameSettings::goPlayLevel(kHiddenLevel, false, -1, false, false);
            return;
        }
        auto info = mButtonInfos.find(widgetId);
        if (widgetId > BUTTON_ID_BASE && widgetId <= LAST_BUTTON_ID && info != mButtonInfos.end())
            _openAchievement(widgetId, info->second);
    }

    void Screen_Achievements::_openAchievement(int, ButtonInfo& info)
    {
        // Starts at full length on each tap, so tapping again during a pulse restarts it.
        info.pulseTime = PULSE_SECONDS;
        Kelvane::PropertyList properties;
        properties.setValueForKey("DialogueType", Kelvane::Property(1));
        properties.setValueForKey("Header", Kelvane::Property(Kelvane::TextManager::getString(info.nameKey)));
        properties.setValueForKey("Image", Kelvane::Property("/Pondle/Textures/" + info.image));
        properties.setValueForKey("Layout", Kelvane::Property("/Pondle/Data/SN_Dialogue_Achievements.xml"));
        properties.setValueForKey(
            "Body", Kelvane::Property(Kelvane::TextManager::getString(info.complete ? info.earnedTextKey : info.lockedTextKey)));
        if (!info.complete)
            properties.setValueForKey("LockedImage", Kelvane::Property(1));
        ScreenSettings::goDialogue(properties);
    }

    void Screen_Achievements::backKeyPressed()
    {
        // Back can come from the key and from the button; the flag keeps a second press from
        // asking for the chapter screen again.
        if (mLeaving)
            return;
        mLeaving = true;
        ScreenSettings::goChapterSelect(false, Kelvane::PropertyList());
    }
}
