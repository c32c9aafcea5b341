/*
 * Evaluates curves whose segments each follow their own easing function, and loads and saves them
 * in XML and binary form. Two arrays run parallel to the keys: mEasingFunctions, and mDurations
 * with the value change and length of the segment after each key. The loaders keep the easings in
 * step with keys that thinning drops, then rebuild the durations where the data does not contain
 * them. Evaluation falls back to linear easing and key differences where an array is too short.
 */
#include <Kelvane/Animation/TweenedLinearCurve.h>

#include <vector>

#include <Kelvane/IO/BinaryReader.h>
#include <Kelvane/IO/BinaryWriter.h>
#include "Animation/CurveXml.h"

namespace Kelvane
{
    // Reads, after the base class's keys, a count, a pair of floats per key and then one easing
    // byte per key. This is the layout the uncompressed writeToBuffer produces.
    TweenedLinearCurve::TweenedLinearCurve(BasicBinaryReader& reader) : LinearCurve(reader)
    {
        if (reader.hasFailed())
            return;
        size_t n = mKeys.size();
        reader.readU32(); // the duration count repeats the key count
        // A key needs 8 bytes of floats and 1 easing byte: 10 keys with 89 bytes left fail, as 89
        // / 9 is 9. Checking before the reserve keeps a damaged count from causing a huge
        // allocation, and dividing avoids overflow.
        if (reader.hasFailed() || n > reader.getRemaining() / 9)
        {
            reader.fail();
            return;
        }
        mDurations.reserve(n);
        for (size_t i = 0; i < n; ++i)
        {
            KeyToKeyDuration entry;
            entry.mValueChange = reader.readF32();
            entry.mDuration = reader.readF32();
            mDurations.push_back(entry);
        }
        mEasingFunctions.reserve(n);
        for (size_t i = 0; i < n; ++i)
            mEasingFunctions.push_back(Tweens::getEasingFunctionForTweenType(static_cast<Tweens::Type>(reader.readU8())));
    }

    // The compressed form stores no durations, so they are computed from the keys at the end.
    TweenedLinearCurve::TweenedLinearCurve(BasicBinaryReader& reader, unsigned flags,
                                           const CompressionRecord& positionRecord,
                                           const CompressionRecord& valueRecord, float keyDifferenceToIgnore)
    {
        std::vector<int> skippedKeys;
        if (!Curve::_loadCompressedKeys(reader, flags, positionRecord, valueRecord, keyDifferenceToIgnore,
                                        skippedKeys))
            return;
        // One easing byte per stored key; the bytes of dropped keys are skipped.
        size_t stored = mKeys.size() + skippedKeys.size();
        if (stored > reader.getRemaining())
        {
            reader.fail();
            return;
        }
        size_t nextSkipped = 0;
        for (size_t i = 0; i < stored; ++i)
        {
            // Read before deciding whether to keep it, so the reader also moves past the bytes of
            // dropped keys.
            uint8_t type = reader.readU8();
            // One forward pass is enough because the skipped indices ascend. With 4 stored keys
            // and index 2 skipped, bytes 0, 1 and 3 are kept.
            if (nextSkipped < skippedKeys.size() && skippedKeys[nextSkipped] == static_cast<int>(i))
            {
                ++nextSkipped;
                continue;
            }
            if (mEasingFunctions.size() < mKeys.size())
                mEasingFunctions.push_back(Tweens::getEasingFunctionForTweenType(static_cast<Tweens::Type>(type)));
        }
        _computeDurations();
    }

    // The easing is appended, so it matches its key when that key goes in last. A refused key adds
    // no easing, which keeps the arrays the same length.
    bool TweenedLinearCurve::addTweenedKey(const CurveKey& key, Tweens::EasingFunction easing)
    {
        if (!addCurveKey(key))
            return false;
        mEasingFunctions.push_back(easing);
        return true;
    }

    // Keys (0, 2) and (4, 10) give the entries {8, 4} and {0, 1}. Must run again whenever the keys
    // change, since evaluation prefers these entries over the keys.
    void TweenedLinearCurve::_computeDurations()
    {
        size_t n = mKeys.size();
        KeyToKeyDuration empty = {0.0f, 0.0f};
        mDurations.resize(n, empty);
        if (n == 0)
            return;
        for (size_t i = 0; i + 1 < n; ++i)
        {
            mDurations[i].mValueChange = mKeys[i + 1].mInternalValue - mKeys[i].mInternalValue;
            mDurations[i].mDuration = mKeys[i + 1].mPosition - mKeys[i].mPosition;
        }
        // Nothing follows the last key, so its value does not change; the duration of 1 keeps the
        // easing from dividing by zero.
        mDurations[n - 1].mValueChange = 0.0f;
        mDurations[n - 1].mDuration = 1.0f;
    }

    // Easing functions take the time since the key, the start value, the change and the duration.
    // For keys (0, 2) and (4, 10) with linear easing, position 1 gives 2 + 8 * 1 / 4 = 4.
    float TweenedLinearCurve::_evaluateCurve(float position, float offset) const
    {
        int index0 = 0;
        int index1 = 0;
        // The returned fraction is not needed, as the easing works from the time itself.
        findSegment(position, index0, index1);
        const CurveKey& k0 = mKeys[index0];
        // Used as it stands when a single key has no stored duration: no change over a non-zero
        // time.
        KeyToKeyDuration segment = {0.0f, 1.0f};
        if (static_cast<size_t>(index0) < mDurations.size())
            segment = mDurations[index0];
        else if (index1 != index0)
        {
            // Keys added in code without _computeDurations: derive the segment from its keys.
            segment.mValueChange = mKeys[index1].mInternalValue - k0.mInternalValue;
            segment.mDuration = mKeys[index1].mPosition - k0.mPosition;
        }
        Tweens::EasingFunction easing =
            static_cast<size_t>(index0) < mEasingFunctions.size() ? mEasingFunctions[index0] : Tweens::linearTween;
        // The CycleOffset shift is added like every other kind does, so repetitions climb instead of
        // jumping back.
        return easing(position - k0.mPosition, k0.mInternalValue, segment.mValueChange, segment.mDuration) + offset;
    }

    void TweenedLinearCurve::loadFromXmlNode(xmlNode* node, float keyDifferenceToIgnore)
    {
        for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        {
            if (_loadLoopFromXml(child, Logger::DEBUG) || !CurveXml::isElement(child, "Keys"))
                continue;
            CurveKey heldKey;
            Tweens::EasingFunction heldEasing = Tweens::linearTween;
            float lastValue = 0.0f;
            bool holding = false;
            std::vector<int> skippedKeys;
            int index = 0;
            for (xmlNode* keyNode = child->children; keyNode; keyNode = keyNode->next)
            {
                if (!CurveXml::isElement(keyNode, "Key"))
                    continue;
                CurveKey key(CurveXml::getFloatAttribute(keyNode, "position"),
                             CurveXml::getFloatAttribute(keyNode, "value"));
                // A key without a tween attribute stays linear.
                Tweens::EasingFunction easing = Tweens::linearTween;
                std::string tween;
                if (CurveXml::getAttribute(keyNode, "tween", tween))
                {
                    int direction = static_cast<int>(CurveXml::getFloatAttribute(keyNode, "tweenValue"));
                    easing = Tweens::getEasingFunctionForString(tween, direction);
                }

                // Keep the easing array in step with the keys addCurveKeyOptional actually adds.
                bool wasHolding = holding;
                // One call may add the held key, the new key or both, so the growth in size shows
                // what happened.
                size_t before = mKeys.size();
                if (!addCurveKeyOptional(key, keyDifferenceToIgnore, heldKey, lastValue, holding, skippedKeys))
                {
                    // The easing is remembered with the key in case that key goes in later as the
                    // held one.
                    heldEasing = easing;
                    skippedKeys.push_back(index);
                }
                else
                {
                    size_t added = mKeys.size() - before;
                    if (added == 2)
                    {
                        // The held key precedes the new one, so its easing is pushed first.
                        mEasingFunctions.push_back(heldEasing);
                        mEasingFunctions.push_back(easing);
                    }
                    else if (added == 1)
                    {
                        // With one key added, comparing the last position with the held one tells
                        // which it was. If the held key went in, it brings its own easing.
                        bool heldWentIn = wasHolding && mKeys[mKeys.size() - 1].mPosition == heldKey.mPosition;
                        mEasingFunctions.push_back(heldWentIn ? heldEasing : easing);
                    }
                }
                ++index;
            }
            // A key still held at the end is added now, so thinning does not cut off the end of
            // the curve. This has to happen before the durations are computed.
            if (holding)
                addTweenedKey(heldKey, heldEasing);
            _computeDurations();
            computeTangents();
        }
    }

    // Uncompressed data takes a 4-byte count, 8 bytes of durations and 1 easing byte per key
    // beyond the base: 3 keys add 31 bytes. Compressed data adds the easing bytes alone, and a
    // base size of 0 is passed on as 0.
    size_t TweenedLinearCurve::getWriteSize(unsigned flags) const
    {
        size_t n = mKeys.size();
        size_t base = Curve::getWriteSize(flags);
        if (flags == 0)
            return base + 4 + 8 * n + n;
        return base ? base + n : 0;
    }

    // Writes one byte per key, so the buffer needs room for mKeys.size() bytes. Keys without an
    // easing are written as linear.
    void TweenedLinearCurve::_writeTweenTypes(char* buffer) const
    {
        for (size_t i = 0; i < mKeys.size(); ++i)
        {
            Tweens::EasingFunction easing = i < mEasingFunctions.size() ? mEasingFunctions[i] : Tweens::linearTween;
            buffer[i] = static_cast<char>(Tweens::getTweenTypeForEasingFunction(easing));
        }
    }

    // The buffer must hold getWriteSize(0) bytes. The order of keys, count, durations and easings
    // must match the reading constructor.
    unsigned TweenedLinearCurve::writeToBuffer(char* buffer) const
    {
        unsigned written = Curve::writeToBuffer(buffer);
        size_t n = mKeys.size();
        BasicBinaryWriter writer(buffer + written, 4 + 8 * n);
        writer.writeU32(static_cast<uint32_t>(n));
        for (size_t i = 0; i < n; ++i)
        {
            // A key without a stored duration gets the same neutral entry that evaluation starts
            // from.
            KeyToKeyDuration entry = i < mDurations.size() ? mDurations[i] : KeyToKeyDuration{0.0f, 1.0f};
            writer.writeF32(entry.mValueChange);
            writer.writeF32(entry.mDuration);
        }
        written += static_cast<unsigned>(writer.getOffset());
        _writeTweenTypes(buffer + written);
        return written + static_cast<unsigned>(n);
    }

    // Durations are left out because the compressed constructor recomputes them. If the base
    // writes nothing, 0 is returned and no easing bytes follow.
    unsigned TweenedLinearCurve::writeToBuffer(char* buffer, unsigned flags, const CompressionRecord& positionRecord,
                                               const CompressionRecord& valueRecord) const
    {
        if (flags == 0)
            return writeToBuffer(buffer);
        unsigned written = Curve::writeToBuffer(buffer, flags, positionRecord, valueRecord);
        if (written == 0)
            return 0;
        _writeTweenTypes(buffer + written);
        return written + static_cast<unsigned>(mKeys.size());
    }
}
