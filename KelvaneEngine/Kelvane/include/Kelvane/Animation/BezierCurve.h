#pragma once

#include <Kelvane/Animation/Curve.h>

namespace Kelvane
{
    /// A cubic Bezier curve: each key carries a left and a right handle (absolute position and value);
    /// loaded from a "Curve" element of type "bezier" (attributes "handle_left" and "handle_right").
    class BezierCurve : public Curve
    {
    public:
        BezierCurve() = default;
        /// Reads a plain record (keys with their handles).
        explicit BezierCurve(BasicBinaryReader& reader) : Curve(reader) {}
        /// Reads a compressed Bezier record: one-byte, or two-byte without the skeletal flag; any other
        /// flags mark the reader failed.
        BezierCurve(BasicBinaryReader& reader, unsigned flags, const CompressionRecord& positionRecord,
                    const CompressionRecord& valueRecord, float keyDifferenceToIgnore);

        void loadFromXmlNode(xmlNode* node, float keyDifferenceToIgnore) override;
        /// flags 0: 20 + 24N; one-byte 4 + 6N; two-byte 4 + 12N. The skeletal flag is a programming error.
        size_t getWriteSize(unsigned flags) const override;
        /// The range of the first key's value and of the values and handles of every other key.
        std::pair<float, float> getMinMaxNonTimeValue() const override;
        unsigned writeToBuffer(char* buffer, unsigned flags, const CompressionRecord& positionRecord,
                               const CompressionRecord& valueRecord) const override;
        void print(Logger::Severity severity) const override;
        using Curve::writeToBuffer;

    protected:
        float _evaluateCurve(float position, float offset) const override;
        bool _loadCompressedKeys(BasicBinaryReader& reader, unsigned flags, const CompressionRecord& positionRecord,
                                 const CompressionRecord& valueRecord, float keyDifferenceToIgnore,
                                 std::vector<int>& skippedKeys) override;
    };
}
