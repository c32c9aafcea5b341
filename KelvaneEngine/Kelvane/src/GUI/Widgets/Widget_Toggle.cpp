/*
 * Flips an on/off state on each accepted tap and, if a reset delay is set, flips it back later.
 * Track 0 of the timeline doubles as the lock: while a delay, a sound or a timed callback sits on
 * it, acceptNewFingerDown refuses further taps. Both kinds of flip set mChanged, and update, which
 * also drives the timeline, turns that mark into one report. update therefore has to keep being
 * called, or the track does not empty.
 */
#include <Kelvane/GUI/Widgets/Widget_Toggle.h>

#include <Kelvane/Animation/ActionTimeline.h>
#include <Kelvane/Animation/EngineActions.h>
#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Core/Assert.h>
#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Sound/SoundManager.h>

namespace Kelvane
{
    namespace
    {
        // While the platform's music player plays, the tap sound is not heard; the toggle waits this long instead.
        const float MUSIC_PLAYING_WAIT = 1.0f;
        const float CAPTION_GAP = 16.0f;
    }

    // The track is added at once because acceptNewFingerDown addresses track 0 without checking
    // that it exists.
    Widget_Toggle::Timeline::Timeline() : actions(new ActionTimeline())
    {
        actions->addTrack();
    }

    Widget_Toggle::Timeline::~Timeline() = default;

    Widget_Toggle::Widget_Toggle(int id, Vector2 position, Vector2 size)
        : Widget(id, WT_TOGGLE, position, size, WO_PORTRAIT, 1),
          mUVOn(),
          mUVOff(),
          mTextScale(sTextScale),
          mTextColor(0, 0, 0, 255),
          mAlign(TA_STACKED),
          mOn(false),
          mChanged(false),
          mResetDelay(-1.0f),
          mSoundGroup(-1)
    {
    }

    Widget_Toggle::Widget_Toggle(const Widget_Toggle& other) = default;
    Widget_Toggle& Widget_Toggle::operator=(const Widget_Toggle& other) = default;
    Widget_Toggle::~Widget_Toggle() = default;

    void Widget_Toggle::setTextureOn(SharedPtr<Texture> texture)
    {
        _setCachedTexture(mTextureOn, mUVOn, texture);
    }

    void Widget_Toggle::setTextureOff(SharedPtr<Texture> texture)
    {
        _setCachedTexture(mTextureOff, mUVOff, texture);
    }

    // Zero, negative and NaN delays become -1, the one value below zero that the assertion in
    // update lets through; it means that the toggle stays as flipped.
    void Widget_Toggle::setResetDelay(float seconds)
    {
        mResetDelay = seconds > 0.0f ? seconds : -1.0f;
    }

    // Runs when the delay is over and undoes the tap's flip. Taps are refused while the action is
    // on the track, so none comes in between.
    void Widget_Toggle::_delayCallback(void*)
    {
        mOn = !mOn;
        mChanged = true;
    }

    bool Widget_Toggle::acceptNewFingerDown(int, FingerInfo*)
    {
        ActionTimeline& timeline = *mTimeline.actions;
        if (!mEnabled || timeline.getActionUnitsForTrack(0) != 0)
            return false;
        mOn = !mOn;
        mChanged = true;
        if (mResetDelay > 0.0f)
        {
            timeline.addActionToTrack(
                0, new Action_TimedCallback(mResetDelay, CreateMemberCallbackPtr(*this, &Widget_Toggle::_delayCallback),
                                            nullptr));
            // In this branch the sound need not hold the track, as the delay already keeps taps
            // away.
            if (mSoundGroup != -1)
                SoundManager::getInstancePtr()->playSoundFromGroup(mSoundGroup, 1.0f, 1.0f);
        }
        else if (mSoundGroup != -1)
        {
            // The toggle stays where it was flipped; taps wait until the sound has played.
            if (SoundManager::getInstancePtr()->systemMusicIsPlaying())
                timeline.addActionToTrack(0, new Action_Delay(MUSIC_PLAYING_WAIT));
            else
                timeline.addActionToTrack(0, new Action_PlayGroupSound(mSoundGroup, true));
        }
        return true;
    }

    bool Widget_Toggle::acceptNewFingerEntered(int, FingerInfo*)
    {
        return false;
    }

    bool Widget_Toggle::releaseFingerMoved(int, FingerInfo*)
    {
        return false;
    }

    bool Widget_Toggle::releaseFingerStayed(int, FingerInfo*)
    {
        return false;
    }

    // The flip happens on the press, so lifting the finger has nothing to do.
    void Widget_Toggle::releaseFingerUp(int, FingerInfo*)
    {
    }

    bool Widget_Toggle::releaseFingerLeft(int, FingerInfo*)
    {
        return true;
    }

    void Widget_Toggle::notifyFingerLost(int, FingerInfo*)
    {
    }

    bool Widget_Toggle::update(float dt, WidgetActionRet& ret)
    {
        KELVANE_ASSERT_MSG(mResetDelay >= 0.0f || (mResetDelay < 0.0f && mResetDelay == -1.0f),
                           "mResetDelay >= 0.0f || (mResetDelay < 0.0f && mResetDelay == -1.0f)");
        // Running the timeline before the test lets a flip made by _delayCallback go out in the
        // same update.
        mTimeline.actions->execute(dt);
        if (!mChanged)
            return false;
        // Flips between two updates are merged: the report carries only the final state.
        mChanged = false;
        ret.valBool = mOn;
        return true;
    }

    void Widget_Toggle::draw(SpriteBatch* batch)
    {
        const float angle = _getAngle();
        const Vector2 centre = getWorldPosition2D();
        const Vector2 size = getSize();
        if (mTextureOn && mTextureOff)
            batch->drawQuad(getLayer(), mOn ? mTextureOn : mTextureOff, centre + mDrawOffset, angle, size,
                            mOn ? mUVOn : mUVOff, Color::White, VCBM_MODULATE);
        // Captions need a font and one of the two layouts; with other alignments only the picture
        // is drawn.
        if (!mFont || (mAlign != TA_LEFT_RIGHT && mAlign != TA_STACKED))
            return;
        const Vector2 on = mFont->measureString(mTextOn, 1.0f) * mTextScale;
        const Vector2 off = mFont->measureString(mTextOff, 1.0f) * mTextScale;
        Vector2 onAt;
        Vector2 offAt;
        if (mAlign == TA_LEFT_RIGHT)
        {
            onAt = Vector2(0.5f * size.x + CAPTION_GAP, on.y * 0.5f);
            // The caption is left-justified, so its own width is taken off as well: for a widget
            // 100 wide and a text 40 wide it starts at -106 and ends at -66, 16 short of the edge
            // at -50.
            offAt = Vector2(-0.5f * size.x - off.x - CAPTION_GAP, off.y * 0.5f);
        }
        else
        {
            // Both captions start just right of the picture, 51 from the centre for a width of
            // 100.
            onAt = Vector2(0.51f * size.x, -0.5f * size.y);
            offAt = Vector2(0.51f * size.x, 0.5f * size.y - off.y);
        }
        batch->drawString(getLayer() + 1, mFont, mTextOn, centre + onAt, angle, mTextScale, mTextColor,
                          SpriteBatch::JUSTIFY_LEFT);
        batch->drawString(getLayer() + 1, mFont, mTextOff, centre + offAt, angle, mTextScale, mTextColor,
                          SpriteBatch::JUSTIFY_LEFT);
    }

    bool Widget_Toggle::assignFrom(const Widget& other)
    {
        return _assignSameKind(*this, other);
    }
}
