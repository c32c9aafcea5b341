#pragma once

#include <string>
#include <vector>

#include <Kelvane/Animation/Curve.h>

namespace Kelvane
{
    class BasicBinaryWriter;

    /// Makes binary curve collection files (versions 1, 2 and 3) from curves in memory, for tools, tests
    /// and content built in code. The result is the whole file as bytes.
    class CurveCollectionWriter
    {
    public:
        /// One curve entry: its name, the curve (not owned), and for skeletal collections the selector
        /// 1..3 that picks its value record (id selector - 1).
        struct NamedCurve
        {
            std::string mName;
            const Curve* mCurve;
            unsigned char mSelector;
        };

        /// One compression record of a skeletal collection; id 3 is the position record of every entry.
        struct IdentifiedRecord
        {
            unsigned char mId;
            CompressionRecord mRecord;
        };

        /// A group of a version 3 collection: its curves are stored as the group path plus their name.
        struct CurveGroup
        {
            std::string mName;
            std::vector<NamedCurve> mCurves;
            std::vector<CurveGroup> mChildren;
        };

        /// The compression of a version 2 or 3 collection.
        struct Format
        {
            unsigned mFlags;                             ///< CurveCollectionFlags
            CompressionRecord mPositionRecord;           ///< compression without the skeletal flag
            CompressionRecord mValueRecord;              ///< compression without the skeletal flag
            std::vector<IdentifiedRecord> mSkeletalRecords; ///< with the skeletal flag
        };

        /// The collection type code of a curve: 0 Hermite, 1 Bezier, 2 linear, 3 tweened linear.
        static unsigned getCurveTypeCode(const Curve& curve);

        /// A version 1 collection: plain records.
        static std::string writeV1(const std::vector<NamedCurve>& curves);
        /// A version 2 collection with the given compression.
        static std::string writeV2(const std::vector<NamedCurve>& curves, const Format& format);
        /// A version 3 collection of one root group with the given compression.
        static std::string writeV3(const CurveGroup& root, const Format& format);

    private:
        static void _writeCompressionHeader(BasicBinaryWriter& writer, const Format& format);
        static void _writeV2Entry(BasicBinaryWriter& writer, const NamedCurve& entry, const Format& format);
        static void _writeGroup(BasicBinaryWriter& writer, const CurveGroup& group, const Format& format);
    };
}
