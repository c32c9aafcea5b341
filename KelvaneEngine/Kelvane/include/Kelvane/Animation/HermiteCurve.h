#pragma once

#include <Kelvane/Animation/Curve.h>

namespace Kelvane
{
    /// A cubic Hermite curve with a tangent on each side of every key, loaded from the "XnaContent" form.
    class HermiteCurve : public Curve
    {
    public:
        HermiteCurve() = default;
        /// Reads a plain record (see Curve).
        explicit HermiteCurve(BasicBinaryReader& reader) : Curve(reader) {}
        /// Reads a compressed record (see Curve).
        HermiteCurve(BasicBinaryReader& reader, unsigned flags, const CompressionRecord& positionRecord,
                     const CompressionRecord& valueRecord, float keyDifferenceToIgnore)
            : Curve(reader, flags, positionRecord, valueRecord, keyDifferenceToIgnore)
        {
        }

        /// Loads from an "XnaContent" element: its "Asset" of Type "Framework:Curve" with PreLoop, PostLoop
        /// and Keys ("position value tangentIn tangentOut continuity" per key). Tangents are taken as written.
        void loadFromXmlNode(xmlNode* node, float keyDifferenceToIgnore) override;

        /// Hermite interpolation from k0 to k1 at fraction `s`; a step key holds its value until s reaches 1.
        /// Tangents are not scaled by the segment length.
        static float Hermite(const CurveKey& k0, const CurveKey& k1, float s);

    protected:
        float _evaluateCurve(float position, float offset) const override;
    };
}
