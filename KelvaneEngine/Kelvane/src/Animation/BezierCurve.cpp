/*
 * Implements a curve whose keys carry a value and two handles, with cubic Bezier segments between
 * neighbouring keys. Keys come in from a compressed binary record or from XML, and both paths can
 * drop keys that differ too little from their neighbours. Evaluation finds the segment around a
 * position, solves the horizontal cubic for the curve parameter and puts that into the vertical
 * cubic. For writing, getWriteSize gives the buffer size and writeToBuffer fills it; the flags and
 * the two compression records must be the same when the data is read back.
 */
#include <Kelvane/Animation/BezierCurve.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>

#include <Kelvane/IO/BinaryReader.h>
#include <Kelvane/IO/BinaryWriter.h>
#include <Kelvane/Core/Logger.h>
#include "Animation/CurveXml.h"

namespace Kelvane
{
    // The result of the load and the list of skipped keys are both dropped here, so a failure
    // shows only in the reader's failed state.
    BezierCurve::BezierCurve(BasicBinaryReader& reader, unsigned flags, const CompressionRecord& positionRecord,
                             const CompressionRecord& valueRecord, float keyDifferenceToIgnore)
    {
        std::vector<int> skippedKeys;
        BezierCurve::_loadCompressedKeys(reader, flags, positionRecord, valueRecord, keyDifferenceToIgnore,
                                         skippedKeys);
    }

    // Adds the record's keys to the curve and the indexes of those left out to skippedKeys. A
    // false result goes with a failed reader; a count of zero succeeds and adds nothing.
    bool BezierCurve::_loadCompressedKeys(BasicBinaryReader& reader, unsigned flags,
                                          const CompressionRecord& positionRecord,
                                          const CompressionRecord& valueRecord, float keyDifferenceToIgnore,
                                          std::vector<int>& skippedKeys)
    {
        // One-byte compression wins if both compression flags are set, as it does in getWriteSize
        // and writeToBuffer.
        bool oneByte = (flags & CCF_1_Byte_Compression) != 0;
        bool twoByte = !oneByte && (flags & CCF_2_Byte_Compression) && !(flags & CCF_Skeletal_Animation_Collection);
        if (!oneByte && !twoByte)
        {
            reader.fail(); // a Bezier record has no other compressed form
            return false;
        }
        // A key is six numbers: its position, its value, and a position and value for each handle.
        // They take one or two bytes each.
        size_t bytesPerKey = oneByte ? 6 : 12;
        uint32_t count = reader.readU32();
        // Checks the count against the data that is left before any key is read. Dividing avoids
        // the overflow that multiplying a huge count could cause. With 50 bytes left and 6 per key
        // the limit is 8, so a count of 9 fails.
        if (reader.hasFailed() || count > reader.getRemaining() / bytesPerKey)
        {
            reader.fail();
            return false;
        }
        float positionStep = oneByte ? oneByteCompressionStep(positionRecord) : twoByteCompressionStep(positionRecord);
        float valueStep = oneByte ? oneByteCompressionStep(valueRecord) : twoByteCompressionStep(valueRecord);

        // These three live outside the loop because addCurveKeyOptional carries its state in them
        // from one key to the next.
        CurveKey heldKey;
        float lastValue = 0.0f;
        bool holding = false;
        for (uint32_t i = 0; i < count; ++i)
        {
            CurveKey key;
            if (oneByte)
                key.fillBezierOneByteCompression(positionStep, positionRecord.min, valueStep, valueRecord.min, reader);
            else
                key.fillBezierTwoByteCompression(positionStep, positionRecord.min, valueStep, valueRecord.min, reader);
            // The final key bypasses the difference test, so the curve keeps its full length even
            // if its last stretch is flat.
            if (i + 1 == count)
                addCurveKey(key);
            else if (!addCurveKeyOptional(key, keyDifferenceToIgnore, heldKey, lastValue, holding, skippedKeys))
                skippedKeys.push_back(static_cast<int>(i));
        }
        return !reader.hasFailed();
    }

    // Needs at least one key, because the keys at both indexes are read whatever findSegment
    // reports.
    float BezierCurve::_evaluateCurve(float position, float offset) const
    {
        int index0 = 0;
        int index1 = 0;
        float s = findSegment(position, index0, index1);
        const CurveKey& k0 = mKeys[index0];
        const CurveKey& k1 = mKeys[index1];
        // At either end of the segment the key's own value is returned, which skips the cubic and
        // its rounding.
        if (std::fabs(s) < 1e-5f)
            return k0.mInternalValue + offset;
        if (std::fabs(s - 1.0f) < 1e-5f)
            return k1.mInternalValue + offset;

        // The handles serve directly as the two inner control points, so their positions and
        // values are absolute, not offsets from their key.
        float x0 = k0.mPosition, x1 = k0.mHandleRightPosition, x2 = k1.mHandleLeftPosition, x3 = k1.mPosition;
        float y0 = k0.mInternalValue, y1 = k0.mHandleRightValue, y2 = k1.mHandleLeftValue, y3 = k1.mInternalValue;
        // Rewrites the Bezier form as a*u^3 + b*u^2 + c*u + d, with position subtracted in d so
        // that the root is the wanted parameter. Control points at 0, 1, 2 and 3 give a = 0, b = 0
        // and c = 3; position 1.5 then gives u = 0.5. Evenly spaced handles thus reduce the cubic
        // to a straight line.
        float a = x3 - 3.0f * x2 + 3.0f * x1 - x0;
        float b = 3.0f * x0 - 6.0f * x1 + 3.0f * x2;
        float c = 3.0f * x1 - 3.0f * x0;
        float d = x0 - position;
        float u = solveCubicZeroToOne(a, b, c, d);
        // FLT_MAX is the solver's sign that it found no root between 0 and 1; the left key's value
        // is used then.
        if (u == FLT_MAX)
            return y0 + offset;
        float v = 1.0f - u;
        // The weights v^3, 3uv^2, 3u^2v and u^3 add up to 1. For values 0, 0, 10 and 10 at u = 0.5
        // the sum is 3.75 + 1.25 = 5.
        return y0 * v * v * v + 3.0f * y1 * u * v * v + 3.0f * y2 * u * u * v + y3 * u * u * u + offset;
    }

    void BezierCurve::loadFromXmlNode(xmlNode* node, float keyDifferenceToIgnore)
    {
        // The lambda only turns one XML node into a key; walking the nodes and applying
        // keyDifferenceToIgnore is left to _loadKeysFromXml.
        _loadKeysFromXml(node, keyDifferenceToIgnore, Logger::VERBOSE, [](xmlNode* keyNode) {
            float leftPosition, leftValue, rightPosition, rightValue;
            CurveXml::getFloatPairAttribute(keyNode, "handle_left", leftPosition, leftValue);
            CurveXml::getFloatPairAttribute(keyNode, "handle_right", rightPosition, rightValue);
            return CurveKey::bezier(CurveXml::getFloatAttribute(keyNode, "position"),
                                    CurveXml::getFloatAttribute(keyNode, "value"), leftPosition, leftValue,
                                    rightPosition, rightValue);
        });
    }

    // For three keys this gives 92 bytes uncompressed, 22 with one-byte and 40 with two-byte
    // compression. The 4 in the compressed sizes is the key count. Zero means the flags name no
    // form this curve can be written in.
    size_t BezierCurve::getWriteSize(unsigned flags) const
    {
        if (flags & CCF_Skeletal_Animation_Collection)
        {
            Logger::printf("Kelvane", Logger::ERROR, "You Cannot Use the SKELETAL_ANIMATION_COLLECTION Flag with Bezier curves.This flag is deprecated!!\n");
            KELVANE_ASSERT(! (flags & CCF_Skeletal_Animation_Collection ));
        }
        size_t n = mKeys.size();
        if (flags == 0)
            return 20 + 24 * n;
        if (flags & CCF_1_Byte_Compression)
            return 4 + 6 * n;
        if (flags & CCF_2_Byte_Compression)
            return 4 + 12 * n;
        return 0;
    }

    // Needs at least one key, since the first key's value seeds both bounds.
    std::pair<float, float> BezierCurve::getMinMaxNonTimeValue() const
    {
        float low = mKeys[0].mInternalValue;
        float high = low;
        for (size_t i = 1; i < mKeys.size(); ++i)
        {
            const CurveKey& key = mKeys[i];
            Logger::printf("Kelvane", Logger::DEBUG, "key: [%i] pos: [%f] val: [%f] tanIn: [%f] tanOut: [%f]\n",
                           static_cast<int>(i), key.mPosition, key.mInternalValue, key.mTangentIn, key.mTangentOut);
            // Handle positions are mixed in with the values because writeToBuffer packs them with
            // the value record, not the position record.
            for (float value : {key.mInternalValue, key.mHandleLeftPosition, key.mHandleLeftValue,
                                key.mHandleRightPosition, key.mHandleRightValue})
            {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
        return std::make_pair(low, high);
    }

    // The buffer must have room for getWriteSize(flags) bytes. Returns the number of bytes
    // written, or 0 with the buffer untouched when the flags select no known form. Flags of 0 go
    // to the uncompressed overload, which doesn't use the records.
    unsigned BezierCurve::writeToBuffer(char* buffer, unsigned flags, const CompressionRecord& positionRecord,
                                        const CompressionRecord& valueRecord) const
    {
        KELVANE_ASSERT(! (flags & CCF_Skeletal_Animation_Collection ));
        if (flags == 0)
            return writeToBuffer(buffer);
        size_t size = getWriteSize(flags);
        if (size == 0)
            return 0;
        bool oneByte = (flags & CCF_1_Byte_Compression) != 0;
        float positionStep = oneByte ? oneByteCompressionStep(positionRecord) : twoByteCompressionStep(positionRecord);
        float valueStep = oneByte ? oneByteCompressionStep(valueRecord) : twoByteCompressionStep(valueRecord);
        float pMin = positionRecord.min;
        float vMin = valueRecord.min;

        BasicBinaryWriter writer(buffer, size);
        // The count goes first because _loadCompressedKeys checks it before it reads any key.
        writer.writeU32(static_cast<uint32_t>(mKeys.size()));
        for (size_t i = 0; i < mKeys.size(); ++i)
        {
            const CurveKey& key = mKeys[i];
            // Together with the position these make the six numbers per key that getWriteSize and
            // _loadCompressedKeys count on. Adding a field here means changing the sizes in both.
            const float values[5] = {key.mInternalValue, key.mHandleLeftPosition, key.mHandleLeftValue,
                                     key.mHandleRightPosition, key.mHandleRightValue};
            if (oneByte)
            {
                // Only the key's own position uses the position range; the five numbers after it
                // share the value range.
                writer.writeU8(crunchFloat<unsigned char>(key.mPosition, pMin, positionStep));
                for (float value : values)
                    writer.writeU8(crunchFloat<unsigned char>(value, vMin, valueStep));
            }
            else
            {
                writer.writeU16(crunchFloat<unsigned short>(key.mPosition, pMin, positionStep));
                for (float value : values)
                    writer.writeU16(crunchFloat<unsigned short>(value, vMin, valueStep));
            }
        }
        return static_cast<unsigned>(writer.getOffset());
    }

    // Logs one line per field at the severity the caller picks; an empty curve logs nothing.
    void BezierCurve::print(Logger::Severity severity) const
    {
        for (size_t i = 0; i < mKeys.size(); ++i)
        {
            const CurveKey& key = mKeys[i];
            Logger::printf("Kelvane", severity, "Key: [ %i ]\n", static_cast<int>(i));
            Logger::printf("Kelvane", severity, "position: [ %f ]\n", key.mPosition);
            Logger::printf("Kelvane", severity, "internalValue: [ %f ]\n", key.mInternalValue);
            Logger::printf("Kelvane", severity, "handleLeftPosition: [ %f ]\n", key.mHandleLeftPosition);
            Logger::printf("Kelvane", severity, "handleLeftValue: [ %f ]\n", key.mHandleLeftValue);
            Logger::printf("Kelvane", severity, "handleRightPosition: [ %f ]\n", key.mHandleRightPosition);
            Logger::printf("Kelvane", severity, "handleRightValue: [ %f ]\n", key.mHandleRightValue);
        }
    }
}
