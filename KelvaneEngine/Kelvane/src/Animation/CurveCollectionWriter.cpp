/*
 * Serialises named curves into the bytes of a curve collection and returns them as a string, in
 * one of three layouts. The first two are flat lists of entries; the third nests entries in
 * groups, written depth first. Versions 2 and 3 share the compression header and the entry layout,
 * and the header goes out before the entries because their bodies are packed with the ranges it
 * holds. Field order, field widths and the numbering of skeletal records have to stay in step with
 * the loaders in CurveManager.cpp.
 */
#include <Kelvane/Animation/CurveCollectionWriter.h>

#include <vector>

#include <Kelvane/IO/BinaryWriter.h>
#include <Kelvane/Animation/BezierCurve.h>
#include <Kelvane/Animation/CurveManager.h>
#include <Kelvane/Animation/HermiteCurve.h>
#include <Kelvane/Animation/TweenedLinearCurve.h>

namespace Kelvane
{
    namespace
    {
        void writeBody(BasicBinaryWriter& writer, const Curve& curve, unsigned flags,
                       const CompressionRecord& positionRecord, const CompressionRecord& valueRecord)
        {
            std::vector<char> body(curve.getWriteSize(flags));
            // An empty vector may hand out a null data pointer, so a curve that needs no bytes is
            // not asked to write any. Just the count returned by writeToBuffer is sent on, so
            // getWriteSize must be an upper bound, not an exact size.
            unsigned written = body.empty() ? 0 : curve.writeToBuffer(body.data(), flags, positionRecord, valueRecord);
            writer.writeBytes(body.data(), written);
        }

        // The first record with the id wins. A missing id gives the range {0, 0}, the same
        // fallback _readV2Entry uses, so both sides work with equal ranges.
        CompressionRecord findRecord(const std::vector<CurveCollectionWriter::IdentifiedRecord>& records,
                                     unsigned char id)
        {
            for (const CurveCollectionWriter::IdentifiedRecord& record : records)
            {
                if (record.mId == id)
                    return record.mRecord;
            }
            return CompressionRecord{0.0f, 0.0f};
        }
    }

    // dynamic_cast also matches classes derived from its target, so a derived kind has to be
    // tested before its base. A curve that no cast matches gets code 0.
    unsigned CurveCollectionWriter::getCurveTypeCode(const Curve& curve)
    {
        if (dynamic_cast<const TweenedLinearCurve*>(&curve))
            return 3;
        if (dynamic_cast<const LinearCurve*>(&curve))
            return 2;
        if (dynamic_cast<const BezierCurve*>(&curve))
            return 1;
        return 0;
    }

    std::string CurveCollectionWriter::writeV1(const std::vector<NamedCurve>& curves)
    {
        BasicBinaryWriter writer;
        writer.writeU32(CurveManager::COLLECTION_MAGIC_V1);
        writer.writeU32(static_cast<uint32_t>(curves.size()));
        for (const NamedCurve& entry : curves)
        {
            writer.writeString(entry.mName);
            writer.writeU32(getCurveTypeCode(*entry.mCurve));
            // V1 has no flags word and no compression header, so the body is written with flags 0
            // and zero ranges, just as _loadV1Collection reads it.
            writeBody(writer, *entry.mCurve, 0, CompressionRecord{0.0f, 0.0f}, CompressionRecord{0.0f, 0.0f});
        }
        return writer.toString();
    }

    void CurveCollectionWriter::_writeCompressionHeader(BasicBinaryWriter& writer, const Format& format)
    {
        if (format.mFlags & CCF_Skeletal_Animation_Collection)
        {
            // Each record takes 9 bytes: one for the id and four for each bound. The loader checks
            // the count against that size.
            writer.writeU32(static_cast<uint32_t>(format.mSkeletalRecords.size()));
            for (const IdentifiedRecord& record : format.mSkeletalRecords)
            {
                writer.writeU8(record.mId);
                writer.writeF32(record.mRecord.min);
                writer.writeF32(record.mRecord.max);
            }
        }
        else if (format.mFlags & (CCF_1_Byte_Compression | CCF_2_Byte_Compression))
        {
            writer.writeF32(format.mValueRecord.min);
            writer.writeF32(format.mValueRecord.max);
            writer.writeF32(format.mPositionRecord.min);
            writer.writeF32(format.mPositionRecord.max);
        }
    }

    void CurveCollectionWriter::_writeV2Entry(BasicBinaryWriter& writer, const NamedCurve& entry, const Format& format)
    {
        // Masked as _readEntryFormat masks the flags it reads, so a body is packed under the flags
        // it will be unpacked with.
        unsigned flags = format.mFlags & ALL_CURVE_COLLECTION_FLAGS;
        writer.writeString(entry.mName);
        writer.writeU8(static_cast<uint8_t>(getCurveTypeCode(*entry.mCurve)));
        writer.writeU8(entry.mSelector);
        CompressionRecord positionRecord = format.mPositionRecord;
        CompressionRecord valueRecord = format.mValueRecord;
        if (flags & CCF_Skeletal_Animation_Collection)
        {
            // Selectors 1 to 3 name records 0 to 2: selector 2 takes its values from record 1.
            // Positions come from record 3 whatever the selector.
            valueRecord = findRecord(format.mSkeletalRecords, static_cast<unsigned char>(entry.mSelector - 1));
            positionRecord = findRecord(format.mSkeletalRecords, 3);
        }
        writeBody(writer, *entry.mCurve, flags, positionRecord, valueRecord);
    }

    std::string CurveCollectionWriter::writeV2(const std::vector<NamedCurve>& curves, const Format& format)
    {
        BasicBinaryWriter writer;
        writer.writeU32(CurveManager::COLLECTION_MAGIC);
        writer.writeU32(2);
        writer.writeU32(static_cast<uint32_t>(curves.size()));
        writer.writeU32(format.mFlags);
        _writeCompressionHeader(writer, format);
        for (const NamedCurve& entry : curves)
            _writeV2Entry(writer, entry, format);
        return writer.toString();
    }

    void CurveCollectionWriter::_writeGroup(BasicBinaryWriter& writer, const CurveGroup& group, const Format& format)
    {
        // Taken before the name, because the loader adds the size to the offset where the name
        // begins.
        size_t start = writer.getOffset();
        writer.writeString(group.mName);
        size_t sizeField = writer.getOffset();
        writer.writeU32(0); // the group size, known once its descendants are written
        writer.writeU32(static_cast<uint32_t>(group.mCurves.size()));
        writer.writeU32(static_cast<uint32_t>(group.mChildren.size()));
        for (const NamedCurve& entry : group.mCurves)
            _writeV2Entry(writer, entry, format);
        for (const CurveGroup& child : group.mChildren)
            _writeGroup(writer, child, format);
        // The size covers name, size field, both counts, curves and descendants. A group without
        // curves or children whose encoded name takes 5 bytes gets 5 + 12 = 17.
        writer.patchU32(sizeField, static_cast<uint32_t>(writer.getOffset() - start));
    }

    std::string CurveCollectionWriter::writeV3(const CurveGroup& root, const Format& format)
    {
        BasicBinaryWriter writer;
        writer.writeU32(CurveManager::COLLECTION_MAGIC);
        writer.writeU32(3);
        // The loader reads this word and the one after the flags without using them; dropping
        // either would shift everything behind it.
        writer.writeU32(0);
        writer.writeU32(format.mFlags);
        writer.writeU32(0);
        _writeCompressionHeader(writer, format);
        _writeGroup(writer, root, format);
        return writer.toString();
    }
}
