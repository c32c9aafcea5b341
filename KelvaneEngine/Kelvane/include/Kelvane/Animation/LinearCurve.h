#pragma once

#include <Kelvane/Animation/Curve.h>

namespace Kelvane
{
    /// A curve that runs in straight lines between its keys; loaded from a "Curve" element of type "linear".
    class LinearCurve : public Curve
    {
    public:
        LinearCurve() = default;
        /// A constant curve: one key at position 0 holding `value`.
        explicit LinearCurve(float value);
        /// Reads a plain record (see Curve).
        explicit LinearCurve(BasicBinaryReader& reader) : Curve(reader) {}
        /// Reads a compressed record (see Curve).
        LinearCurve(BasicBinaryReader& reader, unsigned flags, const CompressionRecord& positionRecord,
                    const CompressionRecord& valueRecord, float keyDifferenceToIgnore)
            : Curve(reader, flags, positionRecord, valueRecord, keyDifferenceToIgnore)
        {
        }

        /// Loads PreLoop, PostLoop (attribute "value") and Keys/Key ("position", "value"), then the tangents.
        void loadFromXmlNode(xmlNode* node, float keyDifferenceToIgnore) override;
        /// The range of the key values.
        std::pair<float, float> getMinMaxNonTimeValue() const override;
        /// Each segment's slope becomes the tangentOut of its first key and, negated, the tangentIn of its
        /// second; the first key's tangentIn is minus its tangentOut and the last key's tangentOut minus its
        /// tangentIn. Needs two keys; does nothing with fewer.
        void computeTangents() override;

    protected:
        float _evaluateCurve(float position, float offset) const override;
    };
}
