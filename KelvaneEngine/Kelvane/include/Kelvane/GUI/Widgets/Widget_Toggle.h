#pragma once

#include <string>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Core/Color.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/GUI/Widget.h>

namespace Kelvane
{
    class ActionTimeline;

    /// An on/off switch: a finger going down on it flips it and each flip is reported once (valBool the new
    /// state). It shows an on or an off image and, with a font, an on-text and an off-text beside it. It can flip
    /// back by itself after a reset delay and play a sound group when tapped; the delay and the sound run on a
    /// timeline of its own, and taps are refused while that timeline is busy. A disabled toggle refuses fingers.
    class Widget_Toggle : public Widget
    {
    public:
        /// How the captions are arranged.
        enum Align : int
        {
            TA_LEFT_RIGHT = 0, ///< on-text right, off-text left of the switch
            TA_STACKED = 1     ///< both to the right, on-text above
        };

        /// Off, no images, no captions, no delay, no sound, captions stacked.
        Widget_Toggle(int id, Vector2 position, Vector2 size);
        /// Copies every member but the timeline: a copy starts with an idle one of its own.
        Widget_Toggle(const Widget_Toggle& other);
        Widget_Toggle& operator=(const Widget_Toggle& other);
        ~Widget_Toggle() override;

        /// The image of the current state, then the captions in the widget's font.
        void draw(SpriteBatch* batch) override;
        /// Runs the timeline, then reports a flip once.
        bool update(float dt, WidgetActionRet& ret) override;
        bool acceptNewFingerDown(int fingerId, FingerInfo* finger) override;
        bool acceptNewFingerEntered(int fingerId, FingerInfo* finger) override;
        bool releaseFingerMoved(int fingerId, FingerInfo* finger) override;
        bool releaseFingerStayed(int fingerId, FingerInfo* finger) override;
        void releaseFingerUp(int fingerId, FingerInfo* finger) override;
        bool releaseFingerLeft(int fingerId, FingerInfo* finger) override;
        void notifyFingerLost(int fingerId, FingerInfo* finger) override;
        bool assignFrom(const Widget& other) override;

        /// The on image, its UV range cached.
        void setTextureOn(SharedPtr<Texture> texture);
        /// The off image, its UV range cached.
        void setTextureOff(SharedPtr<Texture> texture);
        /// Seconds after which a tap flips back by itself; 0 or less for never (stored as -1).
        void setResetDelay(float seconds);
        /// Timeline continuation: flips the state back and reports it.
        void _delayCallback(void* params);

        SharedPtr<Texture> mTextureOn;
        SharedPtr<Texture> mTextureOff;
        Rect mUVOn;
        Rect mUVOff;
        std::string mTextOn;
        std::string mTextOff;
        float mTextScale;
        Color mTextColor;
        int mAlign;          ///< an Align; other values draw no captions
        bool mOn;
        bool mChanged;       ///< flipped since the last update
        float mResetDelay;   ///< seconds, or -1 for never
        int mSoundGroup;     ///< played on a tap; -1 for none

        /// The toggle's own timeline of one track; copies start with a fresh one.
        struct Timeline
        {
            Timeline();
            ~Timeline();
            SharedPtr<ActionTimeline> actions;
        };
        NotCopied<Timeline> mTimeline;
    };
}
