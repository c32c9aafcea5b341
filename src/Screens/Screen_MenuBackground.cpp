/*
 * Scrolls a tiled label for a set time along a given direction. enter() starts loading the layout,
 * and _finishedLoadingWidgets() fills mAnimated, the map that update() walks each frame. An
 * animate() call that comes before the map is filled leaves its direction, duration and start mode
 * in members, and mPending has it replayed once the layout is built.
 */
#include <Pondle/Screens/Screen_MenuBackground.h>

#include <algorithm>
#include <cmath>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/GUI/WidgetHelper.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/Sound/SoundManager.h>
#include <Kelvane/Utilities/Message.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/ScreenTypes.h>

using Kelvane::Vector2;

namespace Pondle
{
    const char* const Screen_MenuBackground::LAYOUT_PATH = "/Pondle/Data/SN_MenuBackground.xml";
    const char* const Screen_MenuBackground::VEXO_LAYOUT_PATH = "/Pondle/Data/SN_MenuBackground_vexo.xml";

    namespace
    {
        const float kHalfPi = 1.5707963f;

        float clamp01(float u)
        {
            return std::min(1.0f, std::max(0.0f, u));
        }
    }

    Screen_MenuBackground::Screen_MenuBackground()
        : RWScreen(ST_MENU_BACKGROUND), Kelvane::MessageReceiver(Kelvane::MC_Game), mDuration(0.0f),
          mFullSpeedStart(false), mPending(false)
    {
    }

    void Screen_MenuBackground::loadPropertyList(const Kelvane::PropertyList& properties)
    {
        // Both keys are needed. A call that is still pending is not overwritten, and an animation
        // asked for this way starts at full speed.
        if (properties.keyExists("AnimateDirection") && properties.keyExists("AnimateDuration") && !mPending)
            animate(properties.getValueForKey("AnimateDirection")->asVector2(),
                    properties.getValueForKey("AnimateDuration")->asFloat(), true);
    }

    void Screen_MenuBackground::enter()
    {
        Kelvane::SoundManager* sound = Kelvane::SoundManager::getInstancePtr();
        const int storyline = GameSettings::currentStoryline;
        // Music that is already playing carries on; group 0 is started only out of silence and
        // only in these two storylines.
        if (!sound->isMusicPlaying() && (storyline == 1000 || storyline == 1002))
            sound->playMusicFromGroup(0, false);
        _buildUI();
    }

    void Screen_MenuBackground::_buildUI()
    {
        Kelvane::WidgetHelper::loadWidgetsXML(
            GameSettings::currentStoryline == 1002 ? VEXO_LAYOUT_PATH : LAYOUT_PATH, mWidgetManager,
            Kelvane::CreateMemberCallbackPtr(*this, &Screen_MenuBackground::_finishedLoadingWidgets));
    }

    void Screen_MenuBackground::_finishedLoadingWidgets(void* result)
    {
        if (!result || *static_cast<int*>(result) != Kelvane::WidgetHelper::LR_Built)
            return;
        const struct
        {
            int id;
            int kind;
            float speedFactor;
        } registered[] = {{10, 0, 2.0f}, {20, 1, 0.5f}};
        // The time left starts at zero, so a registered widget rests until animate() is called.
        // Kind 0 is scrolled by update(); the other kind just has its time counted down.
        for (const auto& entry : registered)
            if (Kelvane::Widget* widget = mWidgetManager->getWidget(entry.id))
                mAnimated[widget] = AnimationInfo{entry.kind, 0.0f, entry.speedFactor};
        if (mPending)
        {
            // Cleared before the replay, because animate() sets it again if neither widget was
            // found.
            mPending = false;
            animate(mDirection, mDuration, mFullSpeedStart);
        }
    }

    void Screen_MenuBackground::animate(const Vector2& direction, float seconds, bool fullSpeedStart)
    {
        if (mAnimated.empty())
            mPending = true;
        for (auto& entry : mAnimated)
            entry.second.timeLeft = seconds;
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        // Scaled to length one so that the speed does not depend on the vector's length; a
        // near-zero vector is kept as it is to avoid dividing by nothing.
        mDirection = length > 1e-8f ? direction / length : direction;
        mDuration = seconds;
        mFullSpeedStart = fullSpeedStart;
    }

    // Here t is the time left, not the time gone. With a full-speed start the speed falls from 1
    // to 0 along a sine. Otherwise it rises to 1 at the midpoint and falls again: for a duration
    // of 2, t = 2 gives 0, t = 1.5 about 0.71, t = 1 gives 1 and t = 0.5 about 0.71.
    float Screen_MenuBackground::glideSpeed(float t, float duration, bool fullSpeedStart)
    {
        const float half = duration / 2.0f;
        if (!fullSpeedStart && t > half)
            return std::cos(clamp01((t - half) / half) * kHalfPi);
        return std::sin(clamp01(t / (fullSpeedStart ? duration : half)) * kHalfPi);
    }

    void Screen_MenuBackground::update(float dt, bool)
    {
        mWidgetManager->update(dt);
        for (auto& entry : mAnimated)
        {
            AnimationInfo& info = entry.second;
            if (info.timeLeft <= 0.0f)
                continue;
            // Reduced before the speed is worked out, so the last frame ends on t = 0 and a speed
            // of 0.
            info.timeLeft = std::max(0.0f, info.timeLeft - dt);
            if (info.kind != 0)
                continue;
            auto* label = dynamic_cast<Kelvane::Widget_Label*>(entry.first);
            if (!label)
                continue;
            const float speed = glideSpeed(info.timeLeft, mDuration, mFullSpeedStart);
            // Adds to the label's current offset, so a new animation goes on from where the last
            // one stopped.
            label->setTileOffset(Vector2(label->mUVRect.x, label->mUVRect.y) + mDirection * (speed * dt * info.speedFactor));
        }
    }

    void Screen_MenuBackground::draw(int layer)
    {
        if (layer != 0)
            return;
        _drawWidgets();
    }

    void Screen_MenuBackground::backKeyPressed()
    {
        mLeaving = true;
    }
}
