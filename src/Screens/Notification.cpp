/*
 * Runs one pop-up banner: it loads a widget layout, fits a text into its label and plays an
 * entrance, a rest and an exit. The layout has to be loaded first, because goNotify leaves text
 * and state alone while there is no mTextLabel. goNotify copies the start values, sets the first
 * state and applies the first pose; update then poses the banner from curves read at mClock and
 * returns the state, so the owner can tell when it is idle again. All stages share mClock, which
 * runs backwards when the exit reuses the entrance.
 */
#include <Pondle/Screens/Notification.h>

#include <algorithm>

#include <Kelvane/Animation/Curve.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/ScreenCoord.h>
#include <Kelvane/GUI/Widget.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/SceneGraph/Node.h>
#include <Kelvane/Text/TextManager.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "GVK";

        // Screens narrower than this get the small text size and the smallest width factor.
        const float kWideScreenWidth = 384.0f;

        bool isSet(const Kelvane::SharedPtr<Kelvane::Curve>& curve) { return curve.get() != nullptr; }

        // Takes the last key as the latest, so the keys have to be in rising order. A missing or
        // empty curve counts as 0 and cannot lengthen a transition.
        float endTime(const Kelvane::SharedPtr<Kelvane::Curve>& curve)
        {
            if (!isSet(curve) || curve->getNumKeys() == 0)
                return 0.0f;
            return curve->getKey(curve->getNumKeys() - 1).getPosition();
        }

        // The share of the text size a language keeps on this screen width: Japanese runs wider.
        float widthFactor(float screenWidth)
        {
            // f is 0 at a width of 384, 0.5 at 576 and 1 at 768. Japanese then gets 0.5, 0.65 and
            // 0.8, the other languages 0.8, 0.9 and 1.0; the clamps hold the end values on
            // narrower and wider screens.
            const float f = (screenWidth - kWideScreenWidth) / kWideScreenWidth;
            if (Kelvane::TextManager::mCurrentLanguage == Kelvane::JAPANESE)
                return std::min(std::max(0.5f + 0.3f * f, 0.5f), 0.8f);
            return std::min(std::max(0.8f + 0.2f * f, 0.8f), 1.0f);
        }
    }

    Kelvane::Color Notification::scaledColor(const Kelvane::Color& base, float factor)
    {
        // The product is cut, not rounded: 255 at 0.5 gives 127. The clamp works on the int
        // because a curve that overshoots, say 1.2 on 255, gives 306, which does not fit an
        // unsigned char.
        auto channel = [factor](unsigned char value) {
            const int scaled = static_cast<int>(static_cast<float>(value) * factor);
            return std::min(std::max(scaled, 0), 255);
        };
        return Kelvane::Color(channel(base.r), channel(base.g), channel(base.b), channel(base.a));
    }

    // Call it again after changing a curve, since update reads only the stored length. Curves
    // ending at 0.4 and 0.6 give 0.6; no curves give 0, which for mOutBehavior means that there is
    // no separate exit.
    void Notification::NotificationTransitionBehavior::calcTransitionLength()
    {
        length = 0.0f;
        for (const auto* curve : {&xPositionCurve, &yPositionCurve, &angleCurve, &xScaleCurve, &yScaleCurve,
                                  &colorCurve})
            length = std::max(length, endTime(*curve));
    }

    Notification::Notification()
        : mWidgetManager(new Kelvane::WidgetManager(this, Kelvane::ScreenCoord::sScreenSize))
    {
    }

    Notification::~Notification()
    {
        mWidgetManager->clearAndDestroyAllWidgets();
        delete mWidgetManager;
    }

    void Notification::buildUI(const std::string& layoutFile)
    {
        // Stored before the load starts: the callback names the file when the load fails, and
        // reloadWidgets builds from it again.
        mLayoutFile = layoutFile;
        Kelvane::WidgetHelper::loadWidgetsXML(layoutFile, mWidgetManager,
                                              Kelvane::CreateMemberCallbackPtr(*this, &Notification::_finishedLoadingWidgets));
    }

    void Notification::_finishedLoadingWidgets(void* result)
    {
        // result points at an int holding the load code. After a failure widgetsLoaded is not
        // called and no label is taken from the layout.
        if (*static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "banner layout '%s' did not load\n",
                                    mLayoutFile.c_str());
            return;
        }
        Kelvane::Node* root = mWidgetManager->getRoot();
        // A layout of one widget (the tree is the root and it) is that widget: it carries the text.
        if (root && Kelvane::PCSNode::getTreeSize(root) == 2)
            if (auto* only = dynamic_cast<Kelvane::Widget_Label*>(root->getFirstChild()))
                mTextLabel = only;
        widgetsLoaded();
    }

    void Notification::reloadWidgets()
    {
        if (mLayoutFile.empty())
            return;
        // Both pointers lead to widgets of the old layout, which are about to be destroyed, so
        // they are dropped first.
        mTextLabel = nullptr;
        mScaleTarget = nullptr;
        mWidgetManager->clearAndDestroyAllWidgets();
        buildUI(mLayoutFile);
    }

    void Notification::reloadFonts() { mWidgetManager->reloadFonts(); }

    void Notification::draw(Kelvane::SpriteBatch& batch) { mWidgetManager->drawAll(batch); }

    void Notification::touchDown(int id, Kelvane::Vector2 position) { mWidgetManager->touchDown(id, position); }

    void Notification::touchMoved(int id, Kelvane::Vector2 position, Kelvane::Vector2 previous)
    {
        mWidgetManager->touchMoved(id, position, previous);
    }

    void Notification::touchUp(int id, Kelvane::Vector2 position) { mWidgetManager->touchUp(id, position); }

    Kelvane::AABB Notification::getBoundingArea() { return mWidgetManager->getBoundingArea(); }

    void Notification::goNotify(const std::string& text, float duration)
    {
        if (!mTextLabel)
            return;
        Kelvane::Widget_Label& label = *mTextLabel;
        // The last transition may have left the label shrunk, and the box below is measured from
        // its world scale. Without this the text would be wrapped for the wrong size.
        label.setLocalScale2D(mInBehavior.baseScale);

        const Kelvane::Vector2 scale = label.getWorldScale2D();
        // The paddings come off after scaling and are not scaled themselves: a base width of 300
        // at scale 2 with paddings of 10 leaves 580.
        const Kelvane::Vector2 box(label.mBaseSize.x * scale.x - label.mPaddingLeft - label.mPaddingRight,
                                   label.mBaseSize.y * scale.y - label.mPaddingTop - label.mPaddingBottom);
        const float screenWidth = Kelvane::ScreenCoord::sScreenSize.x;
        std::string shown = text;
        if (label.mFont && label.mFont->mLineHeight > 0.0f)
        {
            // Brings a line of the font to 21 or 42 units before the width factor. With a line
            // height of 30 and a language other than Japanese, a 768 wide screen gives 1.4 * 1.0 =
            // 1.4 and a 320 wide one 0.7 * 0.8 = 0.56.
            float textScale = (screenWidth < kWideScreenWidth ? 21.0f : 42.0f) / label.mFont->mLineHeight;
            textScale *= widthFactor(screenWidth);
            shown = label.mFont->wrapStringInSize(textScale, text, textScale, box);
            label.setText(shown);
            label.mBaseTextScale = textScale;
            label.mTextScale = textScale;
        }
        else
        {
            label.setText(shown);
        }
        label._setTextTopLeft();

        _takeStartValues(duration);
        mState = NS_ENTERING;
        // Applied here and not left to the next update, because the label was just put at its full
        // base scale and could be drawn that way for a frame. It needs the values _takeStartValues
        // has copied.
        _applyTransitionBehavior(mInBehavior, 1.0f);
    }

    void Notification::goNotify(const std::string& text, float duration, Kelvane::Vector2 position)
    {
        goNotify(text, duration);
        // Has to follow the other overload, which resets mStartPos to the entrance's own position.
        // Later poses are offsets from the position given here.
        mStartPos = position;
        _moveRoot(position);
    }

    void Notification::_takeStartValues(float duration)
    {
        mDuration = duration;
        mStartPos = mInBehavior.startPosition;
        mBaseScale = mInBehavior.baseScale;
        mBaseBackgroundColor = mInBehavior.backgroundColor;
        mBaseTextColor = mInBehavior.textColor;
        _moveRoot(mStartPos);
    }

    void Notification::_moveRoot(const Kelvane::Vector2& position)
    {
        if (Kelvane::Node* root = mWidgetManager->getRoot())
            root->setLocalPosition2D(position);
    }

    void Notification::goToNextState()
    {
        switch (mState)
        {
        case NS_ENTERING:
            mState = NS_SHOWN;
            mClock = 0.0f;
            break;
        case NS_SHOWN:
            mState = NS_LEAVING;
            // Without an exit of its own the banner plays its entrance backwards, from its end.
            mClock = mOutBehavior.length != 0.0f ? 0.0f : mInBehavior.length;
            break;
        case NS_LEAVING:
            mState = NS_IDLE;
            // goNotify does not touch the clock, so this zero is where the next entrance starts.
            mClock = 0.0f;
            break;
        default:
            break;
        }
    }

    int Notification::update(float dt)
    {
        mWidgetManager->update(dt);
        const float step = mSpeed * dt;
        switch (mState)
        {
        case NS_ENTERING:
            // Posing before the test makes sure the entrance gets a pose at or past its end. With
            // length 1 and a step of 0.5 the poses are at 0, 0.5 and 1.0, and the third update
            // moves on.
            _applyTransitionBehavior(mInBehavior, 1.0f);
            if (mClock >= mInBehavior.length)
                goToNextState();
            else
                mClock += step;
            break;
        case NS_SHOWN:
            mClock += step;
            // The duration is in clock time: at mSpeed 2 a value of 3 lasts about 1.5 seconds. A
            // negative one keeps the banner up until goToNextState is called from outside.
            if (mDuration >= 0.0f && mClock > mDuration)
                goToNextState();
            break;
        case NS_LEAVING:
            if (mOutBehavior.length != 0.0f)
            {
                if (mClock >= mOutBehavior.length)
                    goToNextState();
                else
                {
                    _applyTransitionBehavior(mOutBehavior, 1.0f);
                    mClock += step;
                }
            }
            else if (mClock <= 0.0f)
                goToNextState();
            else
            {
                _applyTransitionBehavior(mInBehavior, 1.0f);
                mClock -= step;
            }
            break;
        default:
            break;
        }
        return mState;
    }

    void Notification::_applyTransitionBehavior(const NotificationTransitionBehavior& behaviour, float direction)
    {
        const float t = mClock;
        Kelvane::Vector2 position = mStartPos;
        if (isSet(behaviour.xPositionCurve) || isSet(behaviour.yPositionCurve))
        {
            // Position curves count in banner sizes: -0.5 on a banner 200 wide puts x 100 below
            // mStartPos.x.
            const Kelvane::AABB box = getBoundingArea();
            const Kelvane::Vector2 size = box.max - box.min;
            if (isSet(behaviour.xPositionCurve))
                position.x = mStartPos.x + direction * behaviour.xPositionCurve->evaluate(t) * size.x;
            if (isSet(behaviour.yPositionCurve))
                position.y = mStartPos.y + direction * behaviour.yPositionCurve->evaluate(t) * size.y;
        }
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG,
                                "Notification::_applyTransitionBehavior() - pos: [%f][%f] mStartPos: [%f][%f]\n",
                                position.x, position.y, mStartPos.x, mStartPos.y);
        _moveRoot(position);
        Kelvane::Node* root = mWidgetManager->getRoot();
        if (isSet(behaviour.angleCurve) && root)
            root->setLocalAngleZ(direction * behaviour.angleCurve->evaluate(t));

        Kelvane::Vector2 factor(1.0f, 1.0f);
        Kelvane::Widget* target = mUseScaleTarget ? mScaleTarget : mTextLabel;
        if (isSet(behaviour.xScaleCurve))
        {
            const float value = behaviour.xScaleCurve->evaluate(t);
            // A negative direction mirrors the scale around 1, so 1.25 becomes 0.75, while offsets
            // and angle just change sign.
            factor.x = direction < 0.0f ? 2.0f - value : value;
            if (mUseScaleTarget && target && !target->isVisible())
                target->setVisible(true);
            if (target)
                target->setLocalScale2D(Kelvane::Vector2(factor.x * mBaseScale.x, factor.y * mBaseScale.y));
        }
        if (isSet(behaviour.yScaleCurve))
        {
            const float value = behaviour.yScaleCurve->evaluate(t);
            factor.y = direction < 0.0f ? 2.0f - value : value;
            // Repeats the call above with both factors known. An axis without a curve keeps factor
            // 1 and so its base scale.
            if (target)
                target->setLocalScale2D(Kelvane::Vector2(factor.x * mBaseScale.x, factor.y * mBaseScale.y));
        }
        Kelvane::Logger::printf(kLog, Kelvane::Logger::DEBUG,
                                "Notification::_applyTransitionBehavior() - scale: [%f][%f] mBaseScale: [%f][%f]\n",
                                factor.x, factor.y, mBaseScale.x, mBaseScale.y);

        if (isSet(behaviour.colorCurve) && mTextLabel)
        {
            const float c = behaviour.colorCurve->evaluate(t);
            // Scaled from the stored base colours, not the label's present ones, so the factors do
            // not pile up from frame to frame.
            mTextLabel->mBGColor = scaledColor(mBaseBackgroundColor, c);
            mTextLabel->mTextColor = scaledColor(mBaseTextColor, c);
        }
    }
}
