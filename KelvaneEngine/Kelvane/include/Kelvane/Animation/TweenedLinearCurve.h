#pragma once

#include <Kelvane/Animation/LinearCurve.h>
#include <Kelvane/Math/Tweens.h>

namespace Kelvane
{
    /// A linear curve whose segments each ease with their own function; loaded from a "Curve" element of
    /// type "tweenedlinear" (each "Key" may name its easing with "tween" and "tweenValue").
    class TweenedLinearCurve : public LinearCurve
    {
    public:
        /// The value change and the duration of the segment that starts at a key.
        struct KeyToKeyDuration
        {
            float mValueChange;
            float mDuration;
        };

        TweenedLinearCurve() = default;
        /// Reads a plain record followed by the durations and one easing number per key.
        explicit TweenedLinearCurve(BasicBinaryReader& reader);
        /// Reads a compressed record followed by one easing number per stored key, then rebuilds the
        /// durations.
        TweenedLinearCurve(BasicBinaryReader& reader, unsigned flags, const CompressionRecord& positionRecord,
                           const CompressionRecord& valueRecord, float keyDifferenceToIgnore);

        void loadFromXmlNode(xmlNode* node, float keyDifferenceToIgnore) override;
        size_t getWriteSize(unsigned flags) const override;
        unsigned writeToBuffer(char* buffer) const override;
        unsigned writeToBuffer(char* buffer, unsigned flags, const CompressionRecord& positionRecord,
                               const CompressionRecord& valueRecord) const override;

        /// Appends a key with the easing of the segment it starts; false when the key is refused.
        bool addTweenedKey(const CurveKey& key, Tweens::EasingFunction easing);
        /// Rebuilds the durations from the keys; the last key gets {0, 1}.
        void _computeDurations();

        /// The easing of the segment that starts at key `index`.
        Tweens::EasingFunction getEasingFunction(size_t index) const { return mEasingFunctions[index]; }
        /// The duration entry of key `index`.
        const KeyToKeyDuration& getDuration(size_t index) const { return mDurations[index]; }

    protected:
        float _evaluateCurve(float position, float offset) const override;

    private:
        // The easing numbers that follow the keys of a record, one per key.
        void _writeTweenTypes(char* buffer) const;

        DynamicArray<KeyToKeyDuration> mDurations;
        DynamicArray<Tweens::EasingFunction> mEasingFunctions;
    };
}
