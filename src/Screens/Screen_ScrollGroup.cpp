/*
 * Opens and closes a screen by splitting the button pressed for it. Under the ST_SCROLL_GROUP id
 * the class owns the sliding pieces and pushes the next screen; under another id it fades its own
 * widgets and draws those pieces over them. Once a layout is built, _setupWidgets and then
 * _readyTransition store positions and colours and start the countdown in mTransitionTime. update
 * turns the countdown into ramps for the slides and the fade, and _runSwitchPoints pushes or pops
 * screens along the way. backKeyPressed starts the countdown again with mIsClosing set, which runs
 * the ramps backwards.
 */
#include <Pondle/Screens/Screen_ScrollGroup.h>

#include <algorithm>
#include <cmath>
#include <string>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/PropertyList.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/ScreenManagement/ScreenManager.h>
#include <Pondle/Core/GameConstants.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenSettings.h>
#include <Pondle/Screens/ScreenTypes.h>
#include <Pondle/Screens/Screen_Game.h>

namespace Pondle
{
    namespace
    {
        const char* const kPressCurvePath = "/Pondle/Curves/one_to_one_bounce_fade.xml";
        const char* const kLayoutPath = "/Pondle/Data/SN_ScrollGroup_Transition.xml";
        const char* const kBonusLayoutPath = "/Pondle/Data/SN_ScrollGroup_Transition_vexo.xml";
        const float kPi = 3.1415927f;

        // Widget ids of the transition layout.
        const int kFace = 10;
        const int kLastLowerPiece = 18;
        // The upper half starts here: ids 20 to 28 slide up, while 10 to 18 slide down.
        const int kCap = 20;
        const int kLastUpperPiece = 28;
        const int kFiller = 30;
        const int kFillerLowerEnd = 16;  // its y
        const int kFillerRightEnd = 18;  // its right edge
        const int kFillerLeftEnd = 25;   // its left edge
        const int kFillerUpperEnd = 26;  // its y
        // Ids 0 to 31, apart from the filler, are drawn a second time by the screen on top.
        const int kLastBorrowed = 31;
        // Widgets from this id up take part in the colour fade; the sliding pieces have lower ids
        // and keep their colours.
        const int kFirstFaded = 100;

        // Widget ids of a subclass layout.
        const int kTitleLabels[] = {100, 101, 102};
        const int kOverFirstTitle = 105;
        const int kOverLastTitle = 106;
        const int kViewport = 200;
        // The current tab is added to this id and to the next two, so tabs must stay below 50: tab
        // 50 would turn 801 into 851 and mix up the two indicators.
        const int kMoreAbove = 801;
        const int kMoreBelow = 851;
        const int kRowGroup = 901;

        const Kelvane::Color kClear(0, 0, 0, 0);
        const Kelvane::Color kUnfaded(0, 0, 0, 255);

        float clamp01(float value) { return std::min(std::max(value, 0.0f), 1.0f); }

        /// The easing of every ramp: a half cosine from 0 to 1.
        float ease(float ramp) { return (1.0f - std::cos(kPi * ramp)) * 0.5f; }

        /// `saved` moved towards `target` by `factor`, each channel truncated toward zero.
        Kelvane::Color towards(const Kelvane::Color& saved, const Kelvane::Color& target, float factor)
        {
            // The step is truncated, not the sum: from 255 to 0 by 0.5 the step is -127.5, cut to
            // -127, which gives 128. A factor of 1 lands on the target and 0 leaves the saved
            // value.
            auto channel = [factor](int from, int to) { return from + static_cast<int>(factor * float(to - from)); };
            return Kelvane::Color(channel(saved.r, target.r), channel(saved.g, target.g), channel(saved.b, target.b),
                                  channel(saved.a, target.a));
        }

        Kelvane::Widget_Label* labelIn(Kelvane::WidgetManager* manager, int id)
        {
            return dynamic_cast<Kelvane::Widget_Label*>(manager->getWidget(id));
        }
    }

    // The screen id alone fixes the role for the object's lifetime. Here -1 means "none" for the
    // next screen and the pressed button, and a mTransitionTime of 0 means no transition is
    // running.
    Screen_ScrollGroup::Screen_ScrollGroup(unsigned int screenId)
        : RWScreen(screenId), mIsTransitionScreen(screenId == ST_SCROLL_GROUP), mNextScreen(-1),
          mBackgroundColor(255, 255, 255, 255), mPressedScreenId(-1), mPressedWidgetId(-1), mCurrentTab(0),
          mTransitionTime(0.0f), mIsClosing(false), mBackKeyHandled(false), mFadeTargetColor(kClear)
    {
    }

    Screen_ScrollGroup::~Screen_ScrollGroup() = default;

    // A missing key leaves the constructor's value in place. The values are used once the layout
    // has loaded, so they have to be set before enter starts that load.
    void Screen_ScrollGroup::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        if (const Kelvane::Property* next = properties.getValueForKey("NextScreen"))
            mNextScreen = next->asInt();
        if (const Kelvane::Property* colour = properties.getValueForKey("BackgroundColor"))
            mBackgroundColor = colour->asColor();
        // A widget id means nothing without the screen it belongs to, so the pair is taken
        // together or not at all.
        const Kelvane::Property* screen = properties.getValueForKey("CurrentScreen");
        const Kelvane::Property* widget = properties.getValueForKey("WidgetPressed");
        if (screen && widget)
        {
            mPressedScreenId = screen->asInt();
            mPressedWidgetId = widget->asInt();
        }
        // The tab arrives under this key but is handed to the next screen as CurrentTabValue.
        if (const Kelvane::Property* tab = properties.getValueForKey("BonusLevelType"))
            mCurrentTab = tab->asInt();
    }

    Kelvane::Widget* Screen_ScrollGroup::getPressedWidget() const
    {
        // Looked up each time: the screen below owns the button and may have rebuilt or lost it meanwhile.
        if (mPressedScreenId < 0)
            return nullptr;
        // The cast is sound only because negative ids have already returned; -1 would otherwise
        // become a huge unsigned id.
        Kelvane::GameScreen* screen = Kelvane::ScreenManager::getScreenWithName(static_cast<unsigned int>(mPressedScreenId));
        if (!screen || screen == this || !screen->mWidgetManager)
            return nullptr;
        return screen->mWidgetManager->getWidget(mPressedWidgetId);
    }

    // Only the transition screen loads its layout here. Another screen just notes which pieces it
    // can borrow, and has to get its own widgets built and _finishedLoadingWidgets reached by some
    // other route.
    void Screen_ScrollGroup::enter()
    {
        Kelvane::CurveManager::getManager()->getCurve(
            &mPressCurve, kPressCurvePath, Kelvane::CreateMemberCallbackPtr(*this, &Screen_ScrollGroup::_curveLoadCallback));
        const Kelvane::Vector2 size = Kelvane::ScreenCoord::sScreenSize;
        // The positions are set before _buildUI because the load callback may replace the closed
        // pair with the pressed button's place; setting them later would undo that. With no
        // pressed button, both halves start from the screen centre.
        mLowerClosedPos = mUpperClosedPos = Kelvane::Vector2(0.5f * size.x, 0.5f * size.y);
        // y grows downwards, so on a screen 1000 high the lower half comes to rest at 975 and the
        // upper half at 7.5.
        mLowerOpenPos = Kelvane::Vector2(0.5f * size.x, 0.975f * size.y);
        mUpperOpenPos = Kelvane::Vector2(0.5f * size.x, 0.0075f * size.y);
        mFadeTargetColor = kClear;
        if (mIsTransitionScreen)
        {
            _buildUI();
            return;
        }
        Kelvane::GameScreen* transition = Kelvane::ScreenManager::getScreenWithName(ST_SCROLL_GROUP);
        if (!transition || !transition->mWidgetManager)
            return;
        // The filler is left out because borrowed pieces are drawn on top of this screen's own
        // widgets, and it spans the gap in which they show. Ids are kept rather than pointers,
        // since the other screen owns the widgets.
        for (int id = 0; id <= kLastBorrowed; ++id)
            if (id != kFiller && transition->mWidgetManager->getWidget(id))
                mBorrowedWidgets.push_back(id);
    }

    void Screen_ScrollGroup::_curveLoadCallback(void* parameters)
    {
        // The curve lands in mPressCurve by itself; nothing waits for it.
        const auto* loaded = static_cast<Kelvane::CurveManager::CurveLoadedCallbackParameters*>(parameters);
        if (loaded->mName != kPressCurvePath)
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::DEBUG, "[Screen_ScrollGroup] other curve %s\n",
                                    loaded->mName.c_str());
    }

    void Screen_ScrollGroup::_buildUI()
    {
        // Both layouts go through the same setup code, so they need the same widget ids for the
        // pieces.
        const bool bonus = GameSettings::currentStoryline == PondleConstants::ST_Vexo;
        Kelvane::WidgetHelper::loadWidgetsXML(
            bonus ? kBonusLayoutPath : kLayoutPath, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_ScrollGroup::_finishedLoadingWidgets));
    }

    // Setup has to come before _readyTransition, which starts the countdown: update would
    // otherwise move slides that have not been recorded or laid over the button yet.
    void Screen_ScrollGroup::_finishedLoadingWidgets(void* result)
    {
        // With any other result nothing is set up and mTransitionTime stays as it was, so no
        // transition starts from here.
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        _setupWidgets();
        _readyTransition();
        if (Kelvane::Widget_Label* filler = labelIn(mWidgetManager, kFiller))
            filler->mBGColor = mBackgroundColor;
    }

    void Screen_ScrollGroup::_setupWidgets()
    {
        if (mIsTransitionScreen)
            _setupTransitionGroup();
        else
            _setupTitleStrip();
    }

    void Screen_ScrollGroup::_setupTransitionGroup()
    {
        // Home and press positions start out equal, so without a pressed button the sideways phase
        // moves nothing. Ids absent from the layout get no entry.
        auto record = [this](int id, int type) {
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(id))
            {
                const Kelvane::Vector2 at = widget->getLocalPosition2D();
                mSlides[id] = TransitionInfo{type, at, at};
            }
        };
        for (int id = kFace; id <= kLastLowerPiece; ++id)
            record(id, TransitionInfo::ST_LOWER);
        for (int id = kCap; id <= kLastUpperPiece; ++id)
            record(id, TransitionInfo::ST_UPPER);
        // The filler is recorded so that it is carried to the button with the rest; _moveSlides
        // skips it and _stretchFiller places it instead.
        record(kFiller, TransitionInfo::ST_FILLER);
        if (Kelvane::Widget* pressed = getPressedWidget())
            _layOverPressedButton(pressed);
    }

    // Makes the face label a double of the pressed button and moves all the pieces onto it, so
    // that the animation seems to start from the button itself. It needs mSlides filled, because
    // the offsets are measured from the recorded home positions.
    void Screen_ScrollGroup::_layOverPressedButton(Kelvane::Widget* pressed)
    {
        Kelvane::Widget_Label* face = labelIn(mWidgetManager, kFace);
        if (!face)
        {
            Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::WARN,
                                    "[Screen_ScrollGroup] no face label %d to lay over the pressed button\n", kFace);
            return;
        }
        // Hidden so that the button and its double are not both seen; exit shows it again. This
        // comes after the face check, so a layout without a face leaves the button visible.
        pressed->setVisible(false);
        const Kelvane::Vector2 pressedSize = pressed->getSize();
        face->setBaseSize(pressedSize);
        if (Kelvane::Widget* cap = mWidgetManager->getWidget(kCap))
        {
            const Kelvane::Vector2 capSize = cap->mBaseSize;
            // The cap takes the button's width and half the height its proportions would give: a
            // 200 by 100 cap over a button 300 wide becomes 300 by 75. The test avoids dividing by
            // a zero width.
            if (capSize.x > 0.0f)
                cap->setBaseSize(Kelvane::Vector2(pressedSize.x, pressedSize.x * capSize.y / capSize.x * 0.5f));
            const Kelvane::Vector2 faceAt = face->getLocalPosition2D();
            // Lines up the top edge of the cap with the top edge of the face: half the face height
            // up, then half the cap height down.
            cap->setLocalPosition2D(
                Kelvane::Vector2(faceAt.x, faceAt.y - face->getSize().y * 0.5f + cap->getSize().y * 0.5f));
        }
        if (const auto* button = dynamic_cast<const Kelvane::Widget_PushButton*>(pressed))
        {
            face->setTexture(0, button->mNormalTexture);
            face->setFont(button->mFontName);
            face->mTextColor = button->mTextColor;
            face->setText(button->mText);
            face->mBaseTextScale = face->mTextScale = button->mTextScale;
            face->_setTextTopLeft();
        }
        const Kelvane::Vector2 pressedAt = pressed->getLocalPosition2D();
        const Kelvane::Vector2 faceAt = face->getLocalPosition2D();
        const float dy = pressedAt.y - faceAt.y;
        // The split later moves a piece by open minus closed. With a height of 1000, a face at y
        // 500 and a button at 400, dy is -100, the face starts at 400, and the lower half's 975 -
        // 400 takes it to 975.
        mLowerClosedPos = mUpperClosedPos = Kelvane::Vector2(faceAt.x, pressedAt.y);
        for (auto& entry : mSlides)
        {
            TransitionInfo& info = entry.second;
            // Only x changes. The vertical distance belongs to dy and the split, so the sideways
            // phase stays purely horizontal.
            info.pressPos.x = pressedAt.x;
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(entry.first))
            {
                widget->applyPositionOffset2D(Kelvane::Vector2(0.0f, dy));
                // Puts the piece at the button's x. The sideways ramp later takes exactly this
                // offset away again, which brings the piece back to its home x.
                widget->applyPositionOffset2D(info.pressPos - info.homePos);
            }
        }
    }

    void Screen_ScrollGroup::_setupTitleStrip()
    {
        Kelvane::Widget_Label* titles[3] = {};
        for (int i = 0; i < 3; ++i)
            titles[i] = labelIn(mWidgetManager, kTitleLabels[i]);
        const std::pair<int, Kelvane::Widget_Label*> overlays[] = {{kOverFirstTitle, titles[0]},
                                                                   {kOverLastTitle, titles[2]}};
        for (const auto& overlay : overlays)
        {
            Kelvane::Widget* widget = mWidgetManager->getWidget(overlay.first);
            if (!widget || !overlay.second)
                continue;
            // An overlay copies the place and size of its title, so the two stay matched whatever
            // the layout says.
            widget->setLocalPosition2D(overlay.second->getLocalPosition2D());
            widget->setBaseSize(overlay.second->mBaseSize);
        }
        // The strip's texture runs on from one label into the next without a seam.
        float offset = 0.0f;
        for (Kelvane::Widget_Label* title : titles)
        {
            if (!title)
                continue;
            if (title->getSize().x > 0.0f)
                title->setTile(Kelvane::Vector2(1.5f, 0.0f), 1.0f);
            title->setTileOffset(Kelvane::Vector2(0.0f, offset));
            // Each title starts where the previous textured ones ended: if the first two report
            // 0.4 and 0.3, the offsets are 0, 0.4 and 0.7. A missing or untextured title adds
            // nothing.
            if (title->getTexture(0))
                offset += title->getTileOffsetBySize().y;
            title->setTileAnimation(mTileAnimation);
        }
    }

    std::map<int, Kelvane::Widget*> Screen_ScrollGroup::_widgetsInIdRange(int lowest, int highest) const
    {
        // One walk in the order of WidgetManager::getWidget, keeping the first widget met for each id: the
        // same widgets a lookup of every id in the range would find.
        std::map<int, Kelvane::Widget*> found;
        std::vector<Kelvane::PCSNode*> stack;
        if (Kelvane::PCSNode* first = mWidgetManager->getRoot()->getFirstChild())
            stack.push_back(first);
        while (!stack.empty())
        {
            Kelvane::PCSNode* node = stack.back();
            stack.pop_back();
            // The sibling is pushed before the child, so the child is popped first and a whole
            // subtree is visited before the next sibling. Changing this order would change which
            // of two widgets with the same id is kept.
            if (node->getNextSibling())
                stack.push_back(node->getNextSibling());
            if (node->getFirstChild())
                stack.push_back(node->getFirstChild());
            auto* widget = dynamic_cast<Kelvane::Widget*>(node);
            if (!widget)
                continue;
            const int id = widget->getWidgetNameAsInt();
            // The name must be exactly the number written out, so "0100" is not taken for 100.
            // emplace ignores an id that is already present, which keeps the first widget met.
            if (id >= lowest && id <= highest && std::to_string(id) == widget->getName())
                found.emplace(id, widget);
        }
        return found;
    }

    // Saves each widget's real colours before clearing them, then leaves the screen at the start
    // of its countdown. Running it twice without a finished fade between would save the cleared
    // colours as the real ones.
    void Screen_ScrollGroup::_readyTransition()
    {
        mTransitionTime = mIsTransitionScreen ? TRANSITION_SECONDS : FADE_SECONDS;
        for (const auto& entry : _widgetsInIdRange(kFirstFaded, mWidgetManager->mHighestId))
        {
            Kelvane::Widget* widget = entry.second;
            if (auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(widget))
            {
                // The key is a raw pointer that _fadeColors uses without looking the widget up
                // again, so these widgets must stay alive as long as a fade can run.
                mSavedColors[widget] = {button->mNormalColor, button->mTextColor};
                button->mNormalColor = button->mTextColor = kClear;
            }
            else if (auto* label = dynamic_cast<Kelvane::Widget_Label*>(widget))
            {
                mSavedColors[widget] = {label->mBGColor, label->mTextColor};
                label->mTextColor = kClear;
                // The fade only brings a textured label's colour back, so a flat one keeps its own.
                if (label->getTexture(0))
                    label->mBGColor = kClear;
            }
            else
            {
                mSavedColors[widget] = {kUnfaded, kUnfaded};
            }
        }
    }

    // Gives the three phases, which follow one another without overlap. While opening, p falls:
    // the first value goes from 1 to 0 between 0.5 and 0.375, the second between 0.375 and 0.125,
    // the third between 0.125 and 0. At p = 0.25 they are 0, 0.5 and 1.
    Screen_ScrollGroup::Ramps Screen_ScrollGroup::_rampsAt(float timeLeft) const
    {
        // While closing, p is the time already elapsed, so it rises and the phases play in reverse
        // order, from 0 to 1.
        const float p = mIsClosing ? TRANSITION_SECONDS - timeLeft : timeLeft;
        return Ramps{clamp01((p - 0.375f) * 8.0f), clamp01((p - 0.125f) * 4.0f), clamp01(p * 8.0f)};
    }

    void Screen_ScrollGroup::update(float dt, bool)
    {
        mWidgetManager->update(dt);
        // This also holds before the layout has finished loading, as the countdown starts only in
        // _readyTransition.
        if (mTransitionTime <= 0.0f)
        {
            _updateScrollIndicators();
            return;
        }
        const float before = mTransitionTime;
        const Ramps rampsBefore = _rampsAt(before);
        mTransitionTime -= dt;
        // Taken before _runSwitchPoints, which may set mTransitionTime to 0. Read afterwards, the
        // ramps would jump to their values for the end of the countdown.
        const Ramps rampsAfter = _rampsAt(mTransitionTime);
        // The slides and the fade still run after this call, even when it has pushed or popped a
        // screen, so this object must still exist once the screen changes are committed.
        _runSwitchPoints(before);
        _moveSlides(rampsBefore, rampsAfter);
        if (rampsAfter.fade != rampsBefore.fade)
            _fadeColors(rampsAfter.fade);
    }

    void Screen_ScrollGroup::_runSwitchPoints(float timeBefore)
    {
        using Kelvane::ScreenManager;
        const float timeAfter = mTransitionTime;
        // Tests the time before this step, so a step that merely crosses FADE_SECONDS does not
        // hand over yet.
        if (!mIsClosing && mIsTransitionScreen && timeBefore <= FADE_SECONDS)
        {
            mTransitionTime = 0.0f;
            // By now the next screen is about to cover those below, so they stop here and are
            // released again when that screen closes.
            _pauseScreensBelow(true);
            if (mNextScreen < 0)
            {
                Kelvane::Logger::printf("PQXPondle", Kelvane::Logger::WARN,
                                        "[Screen_ScrollGroup] no next screen to open\n");
                return;
            }
            Kelvane::PropertyList next;
            next.setValueForKey("CurrentTabValue", Kelvane::Property(mCurrentTab));
            ScreenManager::pushScreen(static_cast<unsigned int>(mNextScreen), next);
            ScreenManager::commitScreenChanges();
            return;
        }
        // A screen on top leaves once its closing has lasted longer than FADE_SECONDS, and the
        // transition screen plays the rest. A step that ends the countdown is left to the code
        // below, so one step never pops twice.
        if (mIsClosing && !mIsTransitionScreen && timeBefore < TRANSITION_SECONDS - FADE_SECONDS && timeAfter > 0.0f)
        {
            // Leaving: no later update of this screen may queue a second pop.
            mTransitionTime = 0.0f;
            // The screens below are released before the pop, so they are running again when they
            // come back into view.
            _pauseScreensBelow(false);
            ScreenManager::popScreen(false);
            ScreenManager::commitScreenChanges();
            return;
        }
        if (timeAfter > 0.0f)
            return;
        mTransitionTime = 0.0f;
        if (!mIsClosing)
            return;
        // Popping the only screen would leave an empty stack, so chapter select is opened instead.
        if (ScreenManager::mScreenStack.size() == 1)
        {
            ScreenSettings::goChapterSelect(false, Kelvane::PropertyList());
            return;
        }
        ScreenManager::popScreen(false);
        ScreenManager::commitScreenChanges();
    }

    void Screen_ScrollGroup::_pauseScreensBelow(bool paused)
    {
        if (Kelvane::GameScreen* portal = Kelvane::ScreenManager::getScreenWithName(ST_RESULTS_PORTAL))
            portal->pause(paused);
        if (auto* game = dynamic_cast<Screen_Game*>(Kelvane::ScreenManager::getScreenWithName(ST_GAME)))
            game->setIsDrawPause(paused);
    }

    // Moves each piece by the change in the eased ramp rather than to a computed place. The
    // changes add up to the same total however the time is cut into frames, rounding aside. While
    // opening they are negative, which takes pieces from press to home and from closed to open.
    void Screen_ScrollGroup::_moveSlides(const Ramps& before, const Ramps& after)
    {
        const float sideways = ease(after.sideways) - ease(before.sideways);
        const float split = ease(after.split) - ease(before.split);
        for (const auto& entry : mSlides)
        {
            const TransitionInfo& info = entry.second;
            Kelvane::Widget* widget = mWidgetManager->getWidget(entry.first);
            if (!widget || info.slideType == TransitionInfo::ST_FILLER)
                continue;
            if (after.sideways != before.sideways)
                widget->applyPositionOffset2D((info.pressPos - info.homePos) * sideways);
            if (after.split != before.split)
            {
                const bool lower = info.slideType == TransitionInfo::ST_LOWER;
                const Kelvane::Vector2 span = lower ? mLowerClosedPos - mLowerOpenPos : mUpperClosedPos - mUpperOpenPos;
                widget->applyPositionOffset2D(span * split);
            }
        }
        // Has to come after the loop, since the filler is measured from where the pieces now
        // stand.
        _stretchFiller(before, after);
    }

    void Screen_ScrollGroup::_stretchFiller(const Ramps& before, const Ramps& after)
    {
        // The filler follows the pieces once they have moved.
        Kelvane::Widget* filler = mSlides.count(kFiller) ? mWidgetManager->getWidget(kFiller) : nullptr;
        if (!filler)
            return;
        if (after.split != before.split)
        {
            Kelvane::Widget* leftEnd = mWidgetManager->getWidget(kFillerLeftEnd);
            Kelvane::Widget* rightEnd = mWidgetManager->getWidget(kFillerRightEnd);
            Kelvane::Widget* upperEnd = mWidgetManager->getWidget(kFillerUpperEnd);
            Kelvane::Widget* lowerEnd = mWidgetManager->getWidget(kFillerLowerEnd);
            if (!leftEnd || !rightEnd || !upperEnd || !lowerEnd)
                return;
            // Positions are centres, so half a width is added or taken away to reach an outer
            // edge.
            const float left = leftEnd->getLocalPosition2D().x - leftEnd->getSize().x * 0.5f;
            const float right = rightEnd->getLocalPosition2D().x + rightEnd->getSize().x * 0.5f;
            const float top = upperEnd->getLocalPosition2D().y;
            const float bottom = lowerEnd->getLocalPosition2D().y;
            // While the pieces still overlap there is no gap to fill.
            filler->setBaseSize(Kelvane::Vector2(right - left, std::max(bottom - top, 0.0f)));
            // With the ends at y 100 and 300 the filler is 200 high and centred at 200.
            filler->setLocalPosition2D(Kelvane::Vector2((left + right) * 0.5f, (top + bottom) * 0.5f));
        }
        else if (after.sideways != before.sideways)
        {
            // The halves are together during the sideways phase, so the filler keeps its width but
            // has no height.
            filler->setBaseSize(Kelvane::Vector2(filler->mBaseSize.x, 0.0f));
        }
    }

    // Each colour is worked out from the saved one, not from the current one, so truncation does
    // not build up over the frames. Factor 0 shows the saved colours and 1 the target.
    void Screen_ScrollGroup::_fadeColors(float factor)
    {
        for (const auto& entry : mSavedColors)
        {
            const Kelvane::Color colour = towards(entry.second.first, mFadeTargetColor, factor);
            const Kelvane::Color text = towards(entry.second.second, mFadeTargetColor, factor);
            if (auto* button = dynamic_cast<Kelvane::Widget_PushButton*>(entry.first))
            {
                button->mNormalColor = colour;
                button->mTextColor = text;
            }
            else if (auto* label = dynamic_cast<Kelvane::Widget_Label*>(entry.first))
            {
                label->mTextColor = text;
                // The same texture test as in _readyTransition: a flat label's background was
                // never cleared, so it is not faded either.
                if (label->getTexture(0))
                    label->mBGColor = colour;
            }
        }
    }

    // Shows an indicator when the current row runs past the viewport by more than a tenth of the
    // screen height. With a height of 1000, a viewport from 0 to 800 and a row from -50 to 1000,
    // the probes sit at 50 and 900, so only the lower indicator shows.
    void Screen_ScrollGroup::_updateScrollIndicators()
    {
        Kelvane::Widget* viewport = mWidgetManager->getWidget(kViewport);
        Kelvane::Widget* row = mWidgetManager->getWidget(kRowGroup + mCurrentTab);
        if (!viewport || !row)
            return;
        // Both boxes are refreshed first, because the row may have scrolled since they were last
        // worked out.
        viewport->_updateAABB();
        row->_updateAABB();
        const float h = Kelvane::ScreenCoord::sScreenSize.y;
        const Kelvane::Vector2 topProbe(row->mAABB.min.x, row->mAABB.min.y + 0.1f * h);
        const Kelvane::Vector2 bottomProbe(row->mAABB.max.x, row->mAABB.max.y - 0.1f * h);
        const std::pair<int, Kelvane::Vector2> indicators[] = {{kMoreAbove + mCurrentTab, topProbe},
                                                               {kMoreBelow + mCurrentTab, bottomProbe}};
        for (const auto& indicator : indicators)
            if (Kelvane::Widget_Label* label = labelIn(mWidgetManager, indicator.first))
            {
                label->setVisible(!viewport->mAABB.contains(indicator.second));
                label->mBGColor = Kelvane::Color(255, 255, 255, 255);
            }
    }

    void Screen_ScrollGroup::draw(int layer)
    {
        if (layer == 0)
            return;
        _startScreenPass();
        mWidgetManager->drawAll(mSpriteBatch);
        // Flushed before the pieces are drawn in a batch of their own, so that they land on top of
        // this screen's widgets.
        mSpriteBatch.flush();
        // The transition screen never borrows, so its drawing ends here.
        if (mBorrowedWidgets.empty())
            return;
        // The transition screen owns the pieces: each is found there again, so a piece it has lost is skipped.
        Kelvane::GameScreen* transition = Kelvane::ScreenManager::getScreenWithName(ST_SCROLL_GROUP);
        if (!transition || transition == this || !transition->mWidgetManager)
            return;
        mSpriteBatch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        for (int id : mBorrowedWidgets)
        {
            Kelvane::Widget* piece = transition->mWidgetManager->getWidget(id);
            if (piece && piece->isVisible())
                piece->draw(&mSpriteBatch);
        }
        mSpriteBatch.flush();
    }

    // Starts closing on this screen and on the transition screen in the same call, so both
    // countdowns run from the same length. The flag makes a repeated press do nothing; it would
    // otherwise restart the countdown halfway.
    void Screen_ScrollGroup::backKeyPressed()
    {
        if (mBackKeyHandled)
            return;
        mBackKeyHandled = true;
        mTransitionTime = TRANSITION_SECONDS;
        mIsClosing = true;
        if (mIsTransitionScreen)
            return;
        Kelvane::GameScreen* transition = Kelvane::ScreenManager::getScreenWithName(ST_SCROLL_GROUP);
        if (transition && transition != this)
            transition->backKeyPressed();
    }

    // Only the transition screen hid the button, so only it gives the button back. The lookup
    // returns null if the button's screen has gone in the meantime.
    void Screen_ScrollGroup::exit()
    {
        if (!mIsTransitionScreen)
            return;
        if (Kelvane::Widget* pressed = getPressedWidget())
            pressed->setVisible(true);
    }
}
