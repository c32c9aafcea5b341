/*
 * Stores an animation curve as a list of keys ordered by position, samples it, and converts it
 * between memory, binary records and XML. Binary data enters as a plain record copied word for
 * word, or as a compressed list decoded against position and value ranges; XML enters through the
 * loadFromXml functions, which pick the concrete curve type from the root element. Compressed and
 * XML keys can pass through addCurveKeyOptional, which thins out near-equal values, and then
 * addCurveKey, which enforces the order and keeps the time range current. evaluate relies on that
 * order and range to fold a position into the keyed span before it calls _evaluateCurve. Binary
 * read errors are carried by the reader's failed state, so constructors report failure through it.
 */
#include <Kelvane/Animation/Curve.h>

#include <algorithm>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <Kelvane/IO/BinaryReader.h>
#include <Kelvane/IO/BinaryWriter.h>
#include <Kelvane/Animation/BezierCurve.h>
#include "Animation/CurveXml.h"
#include <Kelvane/Animation/HermiteCurve.h>
#include <Kelvane/Animation/LinearCurve.h>
#include <Kelvane/Animation/TweenedLinearCurve.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    namespace
    {
        // Six slots of four bytes each; the count check and the write size both depend on this
        // matching keyToWords and wordsToKey.
        const size_t PLAIN_KEY_SIZE = 24;
        const size_t PLAIN_RECORD_OVERHEAD = 20; // key count, two loops, time range, inverse

        // The six slots of a key as raw 32-bit words, in file order.
        void keyToWords(const CurveKey& key, uint32_t words[6])
        {
            // Copying bytes instead of converting keeps each bit pattern intact, so the integer
            // continuity in the fifth slot and even a NaN come back unchanged from wordsToKey.
            std::memcpy(&words[0], &key.mPosition, 4);
            std::memcpy(&words[1], &key.mInternalValue, 4);
            std::memcpy(&words[2], &key.mTangentIn, 4);
            std::memcpy(&words[3], &key.mTangentOut, 4);
            std::memcpy(&words[4], &key.mContinuity, 4);
            std::memcpy(&words[5], &key.mHandleRightValue, 4);
        }

        // Must mirror the slot order of keyToWords exactly, or plain records written by
        // writeToBuffer would load with their fields swapped.
        void wordsToKey(const uint32_t words[6], CurveKey& key)
        {
            std::memcpy(&key.mPosition, &words[0], 4);
            std::memcpy(&key.mInternalValue, &words[1], 4);
            std::memcpy(&key.mTangentIn, &words[2], 4);
            std::memcpy(&key.mTangentOut, &words[3], 4);
            std::memcpy(&key.mContinuity, &words[4], 4);
            std::memcpy(&key.mHandleRightValue, &words[5], 4);
        }

        // Reads a compressed key count and checks that `bytesPerKey` bytes per key are there, so that a
        // corrupt count cannot make us allocate or read beyond the buffer.
        bool readKeyCount(BasicBinaryReader& reader, size_t bytesPerKey, uint32_t& count)
        {
            // The count is an out parameter that is set even when the check below fails, so
            // callers have to test the returned bool before they use it.
            count = reader.readU32();
            if (reader.hasFailed())
                return false;
            // Dividing the remaining bytes avoids the overflow that count * bytesPerKey could hit.
            // With 100 bytes left and 24 per key, 100 / 24 is 4, so a count of 5 is refused. Only
            // the keys are covered; fields that follow them still need their own failure check.
            if (bytesPerKey && count > reader.getRemaining() / bytesPerKey)
            {
                reader.fail();
                return false;
            }
            return true;
        }

        // Sign-keeping cube root through powf, as the solver's constants expect.
        float signedCubeRoot(float x, float oneThird)
        {
            // std::pow gives NaN for a negative base with a fractional exponent, so the sign is
            // taken out first and put back: -8 becomes -(8^(1/3)), about -2.
            return x >= 0.0f ? std::pow(x, oneThird) : -std::pow(-x, oneThird);
        }

        bool inUnitRange(float u)
        {
            // Both comparisons are false for NaN, so a solver step that went through the square
            // root of a negative number is rejected here without a separate test.
            return u >= 0.0f && u <= 1.0f;
        }
    }

    // ---- CurveKey ----

    CurveKey::CurveKey() : CurveKey(0.0f, 0.0f) {}

    // mHandleRightValue has no parameter but is still zeroed, because keyToWords writes it out for
    // every key, whatever kind of curve the key belongs to.
    CurveKey::CurveKey(float position, float value, float tangentIn, float tangentOut, int continuity)
        : mPosition(position), mInternalValue(value), mTangentIn(tangentIn), mTangentOut(tangentOut),
          mContinuity(continuity), mHandleRightValue(0.0f)
    {
    }

    CurveKey CurveKey::bezier(float position, float value, float handleLeftPosition, float handleLeftValue,
                              float handleRightPosition, float handleRightValue)
    {
        // The handles are assigned after the constructor has run, so its tangent, continuity and
        // handle defaults cannot overwrite them.
        CurveKey key(position, value);
        key.mHandleLeftPosition = handleLeftPosition;
        key.mHandleLeftValue = handleLeftValue;
        key.mHandleRightPosition = handleRightPosition;
        key.mHandleRightValue = handleRightValue;
        return key;
    }

    // The match is exact and case-sensitive; any text other than "Step", including an empty one,
    // means smooth.
    int CurveKey::curveContinuityFromString(const std::string& text)
    {
        return text == "Step" ? CC_Step : CC_Smooth;
    }

    namespace
    {
        /// What a compressed key holds after its position and value.
        enum class CompressedKeyForm
        {
            PositionValue, ///< nothing more (skeletal collections)
            Standard,      ///< both tangents in value units, then the continuity as a signed byte
            Bezier         ///< both handles, in value units
        };

        /// One compressed key whose codes are `width` bytes (1 or 2) each.
        CurveKey readCompressedKey(CompressedKeyForm form, int width, float positionStep, float positionMin,
                                   float valueStep, float valueMin, BasicBinaryReader& reader)
        {
            // Each call consumes one code, so the order of the calls below is the byte layout of
            // the key. Note that the lambda takes min before step, while the enclosing function
            // takes step before min.
            auto next = [&](float min, float step) {
                const unsigned code = width == 1 ? reader.readU8() : reader.readU16();
                return uncrunchFloat(code, min, step);
            };
            CurveKey key;
            key.mPosition = next(positionMin, positionStep);
            key.mInternalValue = next(valueMin, valueStep);
            if (form == CompressedKeyForm::Standard)
            {
                // Tangents are scaled by the value range and not the position range, matching what
                // the compressed writeToBuffer does with them.
                key.mTangentIn = next(valueMin, valueStep);
                key.mTangentOut = next(valueMin, valueStep);
                // Continuity takes one byte at either width, which is why a standard key is 4 * 1
                // + 1 = 5 bytes or 4 * 2 + 1 = 9 bytes.
                key.mContinuity = reader.readS8();
            }
            else if (form == CompressedKeyForm::Bezier)
            {
                // All four handle codes use the value range, the two handle positions included;
                // only the key's own position uses the position range.
                key.mHandleLeftPosition = next(valueMin, valueStep);
                key.mHandleLeftValue = next(valueMin, valueStep);
                key.mHandleRightPosition = next(valueMin, valueStep);
                key.mHandleRightValue = next(valueMin, valueStep);
            }
            return key;
        }
    }

    // This and the other fill methods replace the whole key, so members that the chosen form does
    // not store fall back to the constructor's defaults instead of keeping old contents.
    void CurveKey::fillStandardOneByteCompression(float positionStep, float positionMin, float valueStep, float valueMin,
                                                  BasicBinaryReader& reader)
    {
        *this = readCompressedKey(CompressedKeyForm::Standard, 1, positionStep, positionMin, valueStep, valueMin,
                                  reader);
    }

    void CurveKey::fillStandardTwoByteCompression(float positionStep, float positionMin, float valueStep, float valueMin,
                                                  BasicBinaryReader& reader)
    {
        *this = readCompressedKey(CompressedKeyForm::Standard, 2, positionStep, positionMin, valueStep, valueMin,
                                  reader);
    }

    void CurveKey::fillPositionValueOneByteCompression(float positionStep, float positionMin, float valueStep, float valueMin,
                                                       BasicBinaryReader& reader)
    {
        *this = readCompressedKey(CompressedKeyForm::PositionValue, 1, positionStep, positionMin, valueStep, valueMin,
                                  reader);
    }

    void CurveKey::fillPositionValueTwoByteCompression(float positionStep, float positionMin, float valueStep, float valueMin,
                                                       BasicBinaryReader& reader)
    {
        *this = readCompressedKey(CompressedKeyForm::PositionValue, 2, positionStep, positionMin, valueStep, valueMin,
                                  reader);
    }

    void CurveKey::fillBezierOneByteCompression(float positionStep, float positionMin, float valueStep, float valueMin,
                                                BasicBinaryReader& reader)
    {
        *this = readCompressedKey(CompressedKeyForm::Bezier, 1, positionStep, positionMin, valueStep, valueMin,
                                  reader);
    }

    void CurveKey::fillBezierTwoByteCompression(float positionStep, float positionMin, float valueStep, float valueMin,
                                                BasicBinaryReader& reader)
    {
        *this = readCompressedKey(CompressedKeyForm::Bezier, 2, positionStep, positionMin, valueStep, valueMin,
                                  reader);
    }

    // ---- solver ----

    float solveCubicZeroToOne(float a, float b, float c, float d)
    {
        // Solves a*u^3 + b*u^2 + c*u + d = 0 for a u within 0 to 1 and returns FLT_MAX when no
        // such root is found, so callers must test for that value. When several roots lie in the
        // range, the first one in the order tried below wins, which need not be the smallest.
        static float ONE_THIRD = 0.33333334f;
        const float NONE = FLT_MAX;

        // A tiny leading coefficient would blow up the divisions by a further down, so the
        // equation is treated as quadratic, or as linear when b is tiny too.
        if (std::fabs(a) < 1e-5f)
        {
            if (std::fabs(b) < 1e-5f)
            {
                // Linear in u: the time handles lie on thirds of the segment. Solving it keeps such a
                // segment from collapsing to its first key's value.
                if (std::fabs(c) < 1e-10f)
                    return NONE;
                float u = -d / c;
                return inUnitRange(u) ? u : NONE;
            }
            // A negative discriminant makes r NaN; both candidates then fail inUnitRange and the
            // result is NONE. With b = 1, c = 0, d = -0.25, r is 1 and the first candidate is (1 -
            // 0) / 2 = 0.5.
            float r = std::sqrt(c * c - 4.0f * b * d);
            float u1 = (r - c) / (2.0f * b);
            if (inUnitRange(u1))
                return u1;
            float u2 = (-c - r) / (2.0f * b);
            if (inUnitRange(u2))
                return u2;
            return NONE;
        }
        // Without a constant term u = 0 is an exact root, so it is returned before any rounding
        // can push it slightly below zero and out of range.
        if (d == 0.0f)
            return 0.0f;

        // Cardano's method on the equation divided by a: Q = (3C - B^2) / 9 and R = (9BC - 27D -
        // 2B^3) / 54. The sign of Q^3 + R^2 tells how many real roots there are, and shift undoes
        // the substitution that removed the square term.
        float B = b / a;
        float C = c / a;
        float D = d / a;
        float Q = (3.0f * C - B * B) * 0.11111111f;
        float R = (B * (9.0f * C - 2.0f * B * B) - 27.0f * D) * 1.8518519e-2f;
        float disc = Q * Q * Q + R * R;
        float shift = B * ONE_THIRD;

        if (disc > 0.0f)
        {
            // One real root. For u^3 - 0.125 = 0, Q is 0 and R is 0.0625, so root is 0.0625 as
            // well; the cube roots of 0.125 and 0 add up to u = 0.5.
            float root = std::sqrt(disc);
            float u = signedCubeRoot(R + root, ONE_THIRD) + signedCubeRoot(R - root, ONE_THIRD) - shift;
            return inUnitRange(u) ? u : NONE;
        }
        if (std::fabs(disc) < 1e-5f)
        {
            // Here disc is zero or negative by less than the tolerance, which is taken as a
            // repeated root. The single root 2S - shift is tried before the double root -S -
            // shift: with S = -0.5 and shift 0, -1 is rejected and 0.5 is returned.
            float S = signedCubeRoot(R, ONE_THIRD);
            float u = 2.0f * S - shift;
            if (inUnitRange(u))
                return u;
            u = -S - shift;
            return inUnitRange(u) ? u : NONE;
        }
        // Three distinct real roots. disc is below zero here, which forces Q to be negative, so
        // both square roots have a positive argument.
        float theta = std::acos(R / std::sqrt(-Q * Q * Q));
        float m = 2.0f * std::sqrt(-Q);
        // The three roots differ only by full turns added to theta before it is divided by three;
        // they are tried with 4 pi, then 0, then 2 pi added.
        float u = m * std::cos((theta + 12.566371f) * 0.33333334f) - shift;
        if (inUnitRange(u))
            return u;
        u = m * std::cos(theta * 0.33333334f) - shift;
        if (inUnitRange(u))
            return u;
        u = m * std::cos((theta + 6.2831855f) * 0.33333334f) - shift;
        return inUnitRange(u) ? u : NONE;
    }

    // ---- Curve ----

    Curve::Curve()
        : mKeys(4), mPreLoop(CLT_Constant), mPostLoop(CLT_Constant), mTimeRange(0.0f), mInverseTimeRange(0.0f)
    {
    }

    Curve::Curve(BasicBinaryReader& reader)
        : mKeys(0), mPreLoop(CLT_Constant), mPostLoop(CLT_Constant), mTimeRange(0.0f), mInverseTimeRange(0.0f)
    {
        // A failed read cannot be returned from a constructor. The caller has to check the reader;
        // the loop rules and time range then still hold the defaults set above.
        _readPlainRecord(reader);
    }

    Curve::Curve(BasicBinaryReader& reader, unsigned flags, const CompressionRecord& positionRecord,
                 const CompressionRecord& valueRecord, float keyDifferenceToIgnore)
        : Curve()
    {
        // The skipped indices are needed only while loading and are dropped afterwards. The
        // compressed form holds no loop rules, so both stay at CLT_Constant from the delegated
        // constructor.
        std::vector<int> skippedKeys;
        Curve::_loadCompressedKeys(reader, flags, positionRecord, valueRecord, keyDifferenceToIgnore, skippedKeys);
    }

    Curve::~Curve() = default;

    void Curve::_readPlainRecord(BasicBinaryReader& reader)
    {
        uint32_t count = 0;
        if (!readKeyCount(reader, PLAIN_KEY_SIZE, count))
            return;
        // The allocation is bounded by the buffer, because readKeyCount has already checked the
        // count against the bytes that remain.
        mKeys = DynamicArray<CurveKey>(count);
        for (uint32_t i = 0; i < count; ++i)
        {
            uint32_t words[6];
            for (uint32_t& word : words)
                word = reader.readU32();
            CurveKey key;
            wordsToKey(words, key);
            // Keys are appended directly, not through addCurveKey, so their order is not checked
            // here and the time range is not derived from them.
            mKeys.push_back(key);
        }
        // The trailer is read into locals and stored only after the failure check, so a truncated
        // record leaves the loop rules and range at their defaults while the keys already read
        // stay in the curve.
        uint32_t preLoop = reader.readU32();
        uint32_t postLoop = reader.readU32();
        float timeRange = reader.readF32();
        float inverseTimeRange = reader.readF32();
        if (reader.hasFailed())
            return;
        // Taken as stored, even when they disagree with the keys.
        mPreLoop = static_cast<CurveLoopType>(preLoop);
        mPostLoop = static_cast<CurveLoopType>(postLoop);
        mTimeRange = timeRange;
        mInverseTimeRange = inverseTimeRange;
    }

    // Each size is the four-byte key count plus n times the key size. Ten standard keys take 54
    // bytes with one-byte codes and 94 with two-byte codes. If both width flags are set, one byte
    // wins. A result of 0 means the flags have no compressed form, which cannot be confused with
    // an empty curve, whose size is 4.
    size_t Curve::_standardCompressedSize(unsigned flags) const
    {
        size_t n = mKeys.size();
        if (flags & CCF_Skeletal_Animation_Collection)
        {
            if (flags & CCF_1_Byte_Compression)
                return 4 + 2 * n;
            if (flags & CCF_2_Byte_Compression)
                return 4 + 4 * n;
            return 4 + 8 * n;
        }
        if (flags & CCF_1_Byte_Compression)
            return 4 + 5 * n;
        if (flags & CCF_2_Byte_Compression)
            return 4 + 9 * n;
        return 0;
    }

    bool Curve::_loadCompressedKeys(BasicBinaryReader& reader, unsigned flags, const CompressionRecord& positionRecord,
                                    const CompressionRecord& valueRecord, float keyDifferenceToIgnore,
                                    std::vector<int>& skippedKeys)
    {
        // Choosing the decoder once, together with its bytesPerKey, keeps the count check and the
        // decoding in step. A key size that disagreed with its decoder would let the check pass on
        // a buffer that is too short.
        typedef void (CurveKey::*Decoder)(float, float, float, float, BasicBinaryReader&);
        Decoder decode = nullptr;
        size_t bytesPerKey = 0;
        bool oneByte = (flags & CCF_1_Byte_Compression) != 0;
        bool twoByte = (flags & CCF_2_Byte_Compression) != 0;
        bool raw = false;
        if (flags & CCF_Skeletal_Animation_Collection)
        {
            if (oneByte)
                decode = &CurveKey::fillPositionValueOneByteCompression, bytesPerKey = 2;
            else if (twoByte)
                decode = &CurveKey::fillPositionValueTwoByteCompression, bytesPerKey = 4;
            else
                raw = true, bytesPerKey = 8;
        }
        else if (oneByte)
            decode = &CurveKey::fillStandardOneByteCompression, bytesPerKey = 5;
        else if (twoByte)
            decode = &CurveKey::fillStandardTwoByteCompression, bytesPerKey = 9;
        else
        {
            reader.fail(); // no compressed form for these flags
            return false;
        }

        uint32_t count = 0;
        if (!readKeyCount(reader, bytesPerKey, count))
            return false;
        // One byte takes precedence when both flags are set, as in the decoder choice above. The
        // step has to match the code width, since the same range is divided more finely for
        // two-byte codes.
        float positionStep = twoByte && !oneByte ? twoByteCompressionStep(positionRecord)
                                                 : oneByteCompressionStep(positionRecord);
        float valueStep =
            twoByte && !oneByte ? twoByteCompressionStep(valueRecord) : oneByteCompressionStep(valueRecord);

        // These three carry the filter's state from key to key and must start fresh for each key
        // list, as addCurveKeyOptional compares against lastValue.
        CurveKey heldKey;
        float lastValue = 0.0f;
        bool holding = false;
        for (uint32_t i = 0; i < count; ++i)
        {
            CurveKey key;
            if (raw)
            {
                key.mPosition = reader.readF32();
                key.mInternalValue = reader.readF32();
            }
            else
                (key.*decode)(positionStep, positionRecord.min, valueStep, valueRecord.min, reader);
            // The final key bypasses the value filter, so a curve that ends on a flat stretch
            // still reaches its stored end position and keeps its full time range.
            if (i + 1 == count)
                addCurveKey(key);
            else if (!addCurveKeyOptional(key, keyDifferenceToIgnore, heldKey, lastValue, holding, skippedKeys))
                skippedKeys.push_back(static_cast<int>(i));
        }
        return !reader.hasFailed();
    }

    size_t Curve::getWriteSize(unsigned flags) const
    {
        // Flags of 0 select the plain record: three keys need 20 + 3 * 24 = 92 bytes. For other
        // flags, 0 means that nothing can be written.
        if (flags == 0)
            return PLAIN_RECORD_OVERHEAD + PLAIN_KEY_SIZE * mKeys.size();
        return _standardCompressedSize(flags);
    }

    std::pair<float, float> Curve::getMinMaxNonTimeValue() const
    {
        // The curve must have at least one key. Tangents are looked at besides values because
        // standard compression stores them on the same value scale.
        float low = mKeys[0].mInternalValue;
        float high = low;
        for (size_t i = 1; i < mKeys.size(); ++i)
        {
            const CurveKey& key = mKeys[i];
            for (float value : {key.mInternalValue, key.mTangentIn, key.mTangentOut})
            {
                low = std::min(low, value);
                high = std::max(high, value);
            }
        }
        return std::make_pair(low, high);
    }

    std::pair<float, float> Curve::getMinMaxKeyValue() const
    {
        // Needs at least one key. Tangents are left out, so this range can be narrower than the
        // one from getMinMaxNonTimeValue.
        float low = mKeys[0].mInternalValue;
        float high = low;
        for (size_t i = 1; i < mKeys.size(); ++i)
        {
            low = std::min(low, mKeys[i].mInternalValue);
            high = std::max(high, mKeys[i].mInternalValue);
        }
        return std::make_pair(low, high);
    }

    std::pair<float, float> Curve::getMinMaxKeyPosition() const
    {
        // Needs at least one key. Scanning instead of taking the two end keys also gives the right
        // range for a plain record, whose key order is not checked on load.
        float low = mKeys[0].mPosition;
        float high = low;
        for (size_t i = 1; i < mKeys.size(); ++i)
        {
            low = std::min(low, mKeys[i].mPosition);
            high = std::max(high, mKeys[i].mPosition);
        }
        return std::make_pair(low, high);
    }

    unsigned Curve::writeToBuffer(char* buffer) const
    {
        // The caller must provide at least getWriteSize(0) bytes. The order of fields has to stay
        // the same as in _readPlainRecord.
        BasicBinaryWriter writer(buffer, Curve::getWriteSize(0));
        writer.writeU32(static_cast<uint32_t>(mKeys.size()));
        for (size_t i = 0; i < mKeys.size(); ++i)
        {
            uint32_t words[6];
            keyToWords(mKeys[i], words);
            for (uint32_t word : words)
                writer.writeU32(word);
        }
        writer.writeU32(mPreLoop);
        writer.writeU32(mPostLoop);
        writer.writeF32(mTimeRange);
        writer.writeF32(mInverseTimeRange);
        return static_cast<unsigned>(writer.getOffset());
    }

    unsigned Curve::writeToBuffer(char* buffer, unsigned flags, const CompressionRecord& positionRecord,
                                  const CompressionRecord& valueRecord) const
    {
        if (flags == 0)
            return writeToBuffer(buffer);
        // Flags without a compressed form return 0 here, before the buffer is touched. For the
        // rest, the buffer must hold the size computed here.
        size_t size = _standardCompressedSize(flags);
        if (size == 0)
            return 0;
        BasicBinaryWriter writer(buffer, size);
        // The same precedence as in _standardCompressedSize and _loadCompressedKeys; changing it
        // in one place only would make the written bytes disagree with the size or the reader.
        bool oneByte = (flags & CCF_1_Byte_Compression) != 0;
        bool twoByte = !oneByte && (flags & CCF_2_Byte_Compression) != 0;
        bool skeletal = (flags & CCF_Skeletal_Animation_Collection) != 0;
        float positionStep = twoByte ? twoByteCompressionStep(positionRecord) : oneByteCompressionStep(positionRecord);
        float valueStep = twoByte ? twoByteCompressionStep(valueRecord) : oneByteCompressionStep(valueRecord);
        float pMin = positionRecord.min;
        float vMin = valueRecord.min;

        writer.writeU32(static_cast<uint32_t>(mKeys.size()));
        for (size_t i = 0; i < mKeys.size(); ++i)
        {
            const CurveKey& key = mKeys[i];
            if (skeletal && !oneByte && !twoByte)
            {
                writer.writeF32(key.mPosition);
                writer.writeF32(key.mInternalValue);
                continue;
            }
            if (oneByte)
            {
                writer.writeU8(crunchFloat<unsigned char>(key.mPosition, pMin, positionStep));
                writer.writeU8(crunchFloat<unsigned char>(key.mInternalValue, vMin, valueStep));
                if (!skeletal)
                {
                    writer.writeU8(crunchFloat<unsigned char>(key.mTangentIn, vMin, valueStep));
                    writer.writeU8(crunchFloat<unsigned char>(key.mTangentOut, vMin, valueStep));
                }
            }
            else
            {
                // Only two-byte codes get this far: uncompressed skeletal keys have already
                // continued, and other flags without a width returned on size 0.
                writer.writeU16(crunchFloat<unsigned short>(key.mPosition, pMin, positionStep));
                writer.writeU16(crunchFloat<unsigned short>(key.mInternalValue, vMin, valueStep));
                if (!skeletal)
                {
                    writer.writeU16(crunchFloat<unsigned short>(key.mTangentIn, vMin, valueStep));
                    writer.writeU16(crunchFloat<unsigned short>(key.mTangentOut, vMin, valueStep));
                }
            }
            // Stored as a single signed byte at both widths, so only continuity values from -128
            // to 127 survive the round trip.
            if (!skeletal)
                writer.writeS8(static_cast<int8_t>(key.mContinuity));
        }
        return static_cast<unsigned>(writer.getOffset());
    }

    void Curve::computeTangents() {}

    void Curve::print(Logger::Severity severity) const
    {
        for (size_t i = 0; i < mKeys.size(); ++i)
        {
            const CurveKey& key = mKeys[i];
            Logger::printf("Kelvane", severity, "Key: [ %i ]\n", static_cast<int>(i));
            Logger::printf("Kelvane", severity, "position: [ %f ]\n", key.mPosition);
            Logger::printf("Kelvane", severity, "internalValue: [ %f ]\n", key.mInternalValue);
            Logger::printf("Kelvane", severity, "tangentIn: [ %f ]\n", key.mTangentIn);
            Logger::printf("Kelvane", severity, "tangentOut: [ %f ]\n", key.mTangentOut);
            Logger::printf("Kelvane", severity, "continuity: [ %i ]\n", key.mContinuity);
        }
        Logger::printf("Kelvane", severity, "pre-loop:           [ %i ]\n", static_cast<int>(mPreLoop));
        Logger::printf("Kelvane", severity, "post-loop:          [ %i ]\n", static_cast<int>(mPostLoop));
        Logger::printf("Kelvane", severity, "time range:         [ %f ]\n", mTimeRange);
        Logger::printf("Kelvane", severity, "inv time range:     [ %f ]\n", mInverseTimeRange);
    }

    float Curve::evaluate(float position) const
    {
        // An empty curve is 0 everywhere and a single key is constant everywhere. Returning early
        // also keeps the cycle arithmetic below from using the infinite inverse range that
        // addCurveKey leaves for one key.
        size_t n = mKeys.size();
        if (n == 0)
            return 0.0f;
        if (n == 1)
            return mKeys[0].mInternalValue;

        const CurveKey& first = mKeys[0];
        const CurveKey& last = mKeys[n - 1];
        CurveLoopType loop;
        // Before the first key, a linear rule extends along the incoming tangent: with a first key
        // at 1, value 10 and mTangentIn 2, position 0 gives 10 + (0 - 1) * 2 = 8. Positions
        // exactly on the first or last key count as inside.
        if (position < first.mPosition)
        {
            if (mPreLoop == CLT_Constant)
                return first.mInternalValue;
            if (mPreLoop == CLT_Linear)
                return first.mInternalValue + (position - first.mPosition) * first.mTangentIn;
            loop = mPreLoop;
        }
        else if (position > last.mPosition)
        {
            if (mPostLoop == CLT_Constant)
                return last.mInternalValue;
            if (mPostLoop == CLT_Linear)
                return last.mInternalValue + (position - last.mPosition) * last.mTangentOut;
            loop = mPostLoop;
        }
        else
            return _evaluateCurve(position, 0.0f);

        // local is the distance into the current cycle. With keys from 0 to 2, position 5 is in
        // cycle 2 with local 5 - 4 = 1, and position -0.5 is in cycle -1 with local -0.5 + 2 =
        // 1.5.
        float cycle = calcCycle(position);
        float local = position - (cycle * mTimeRange + first.mPosition);
        // Each cycle is raised by the difference between the last and first values, so repeats
        // join up: a curve rising from 0 to 3 gets 6 added in cycle 2.
        if (loop == CLT_CycleOffset)
            return _evaluateCurve(first.mPosition + local, (last.mInternalValue - first.mInternalValue) * cycle);
        if (loop == CLT_Cycle)
            return _evaluateCurve(first.mPosition + local, 0.0f);
        // Oscillate and any unknown rule.
        // fmod rather than an integer cast: a plain record's stored inverse range may make the cycle huge.
        if (std::fmod(cycle, 2.0f) != 0.0f)
            return _evaluateCurve(last.mPosition - local, 0.0f);
        // Even cycles run forward and odd ones are mirrored. fmod keeps the sign, so cycle -1
        // gives -1 and also counts as odd: in the example above, position -0.5 is sampled at 2 -
        // 1.5 = 0.5.
        return _evaluateCurve(first.mPosition + local, 0.0f);
    }

    bool Curve::addCurveKey(const CurveKey& key)
    {
        size_t n = mKeys.size();
        // Positions must strictly increase. The negated comparison refuses duplicates and also a
        // NaN position, which a plain <= test would let through.
        if (n > 0 && !(key.mPosition > mKeys[n - 1].mPosition))
        {
            Logger::printf("Kelvane", Logger::ERROR,
                           "ERROR!  keys must be added in order! last is [%f] and new is [%f]\n",
                           mKeys[n - 1].mPosition, key.mPosition);
            return false;
        }
        mKeys.push_back(key);
        // Both ranges are refreshed on every append, since calcCycle and evaluate use them. After
        // the first key the range is 0 and its inverse infinite; evaluate does not use them until
        // there are two keys.
        mTimeRange = mKeys[mKeys.size() - 1].mPosition - mKeys[0].mPosition;
        mInverseTimeRange = 1.0f / mTimeRange;
        return true;
    }

    bool Curve::addCurveKeyOptional(const CurveKey& key, float keyDifferenceToIgnore, CurveKey& heldKey,
                                    float& lastValue, bool& holding, std::vector<int>& skippedKeys)
    {
        // Compares with the last value that passed the filter, not with the held key, so a slow
        // drift cannot slip by. With a limit of 0.5, the values 0, 0.3, 0.4, 0.6 add 0, hold 0.3
        // and then 0.4, and at 0.6 add 0.4 followed by 0.6. The first key always passes, and a
        // limit of 0 holds nothing back.
        if (std::fabs(key.mInternalValue - lastValue) < keyDifferenceToIgnore && mKeys.size() > 0)
        {
            heldKey = key;
            holding = true;
            Logger::printf("Kelvane", Logger::DEBUG,
                           "Keys -> not adding curvekey! value: [%f] last value: [%f] key difference to ignore: [%f]\n",
                           key.mInternalValue, lastValue, keyDifferenceToIgnore);
            return false;
        }
        // The held key goes in before the new one because addCurveKey demands rising positions.
        // Its index is the latest entry in skippedKeys, provided the caller pushes the index after
        // each false result; that entry is removed because the key is used after all.
        if (holding)
        {
            // The plateau keeps its last key.
            if (!skippedKeys.empty())
                skippedKeys.pop_back();
            addCurveKey(heldKey);
        }
        lastValue = key.mInternalValue;
        holding = false;
        addCurveKey(key);
        // True means the key passed the value filter; addCurveKey may still have refused it for
        // its position.
        return true;
    }

    float Curve::calcCycle(float position) const
    {
        // Subtracting 1 below zero before truncating moves negative positions into the cycle
        // beneath: -0.25 becomes -1.25 and gives -1, not 0. Exactly -1 gives -2, and evaluate then
        // finds a local distance of one whole range, which lands on the last key.
        float x = (position - mKeys[0].mPosition) * mInverseTimeRange;
        if (x < 0.0f)
            x -= 1.0f;
        return std::trunc(x);
    }

    float Curve::findSegment(float position, int& index0, int& index1) const
    {
        // Finds the two keys around the position and returns how far it lies between them. With
        // keys at 0, 2 and 4, position 3 gives indices 1 and 2 and the fraction 0.5. With fewer
        // than two keys there is no segment, so both indices are 0 and the position itself comes
        // back.
        int n = static_cast<int>(mKeys.size());
        index0 = 0;
        index1 = 0;
        if (n < 2)
            return position;
        // Stops at the first key at or beyond the position, so a hit on an inner key returns the
        // segment that ends there, with fraction 1. Past the last key both indices end up on it;
        // the width is then 0 and the fraction 0.
        for (int i = 1; i < n; ++i)
        {
            index1 = i;
            if (mKeys[i].mPosition >= position)
                break;
            index0 = i;
        }
        // The subtraction is done in double to keep precision for keys that lie close together,
        // and the width test prevents a division by zero.
        double width = static_cast<double>(mKeys[index1].mPosition) - static_cast<double>(mKeys[index0].mPosition);
        if (width > 1e-10)
            return static_cast<float>((static_cast<double>(position) - mKeys[index0].mPosition) / width);
        return 0.0f;
    }

    // Names are matched exactly, case included; any other text falls back to CLT_Constant without
    // an error.
    CurveLoopType Curve::curveLoopTypeFromString(const std::string& text)
    {
        if (text == "Cycle")
            return CLT_Cycle;
        if (text == "CycleOffset")
            return CLT_CycleOffset;
        if (text == "Oscillate")
            return CLT_Oscillate;
        if (text == "Linear")
            return CLT_Linear;
        return CLT_Constant;
    }

    bool Curve::_loadLoopFromXml(xmlNode* node, Logger::Severity severity)
    {
        // The return value tells _loadKeysFromXml whether the element was a loop rule, so that it
        // can move on to the next sibling. false leaves the curve untouched.
        bool pre = CurveXml::isElement(node, "PreLoop");
        if (!pre && !CurveXml::isElement(node, "PostLoop"))
            return false;
        std::string text;
        CurveXml::getAttribute(node, "value", text);
        CurveLoopType loop = curveLoopTypeFromString(text);
        if (pre)
        {
            mPreLoop = loop;
            Logger::printf("Kelvane", severity, "PreLoop -> got content! [%s] = preLoop[%d]\n", text.c_str(),
                           static_cast<int>(loop));
        }
        else
        {
            mPostLoop = loop;
            Logger::printf("Kelvane", severity, "PostLoop -> got content! [%s] = postLoop[%d]\n", text.c_str(),
                           static_cast<int>(loop));
        }
        return true;
    }

    void Curve::_loadKeysFromXml(xmlNode* node, float keyDifferenceToIgnore, Logger::Severity severity,
                                 CurveKey (*readKey)(xmlNode* keyNode))
    {
        // Loop elements and Keys may come in any order. readKey turns one Key element into a
        // CurveKey, so each curve type can supply its own key format while the filtering stays
        // shared. A null node adds nothing.
        for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        {
            if (_loadLoopFromXml(child, severity) || !CurveXml::isElement(child, "Keys"))
                continue;
            CurveKey heldKey;
            float lastValue = 0.0f;
            bool holding = false;
            std::vector<int> skippedKeys;
            int index = 0;
            for (xmlNode* keyNode = child->children; keyNode; keyNode = keyNode->next)
            {
                // Whitespace between elements shows up as text nodes in libxml2; skipping them
                // here keeps index a count of Key elements only.
                if (!CurveXml::isElement(keyNode, "Key"))
                    continue;
                CurveKey key = readKey(keyNode);
                if (addCurveKeyOptional(key, keyDifferenceToIgnore, heldKey, lastValue, holding, skippedKeys))
                    Logger::printf("Kelvane", severity, "Keys -> got content! position: [%f] value: [%f]\n",
                                   key.mPosition, key.mInternalValue);
                else
                    skippedKeys.push_back(index);
                ++index;
            }
            // A list that ends on a plateau still has its last key on hold. Adding it now makes
            // the curve reach its full length.
            if (holding)
                addCurveKey(heldKey);
        }
    }

    Curve* Curve::loadFromXml(xmlNode* root, float keyDifferenceToIgnore)
    {
        // Returns a new curve that the caller must delete, or null for a null root, an unknown
        // root element, or a missing or unknown type.
        if (!root)
            return nullptr;
        if (CurveXml::isElement(root, "XnaContent"))
        {
            // This root always yields a HermiteCurve, and the caller's keyDifferenceToIgnore is
            // replaced by 0. A "Curve" root has no type name for Hermite.
            Curve* curve = new HermiteCurve();
            curve->loadFromXmlNode(root, 0.0f);
            return curve;
        }
        if (!CurveXml::isElement(root, "Curve"))
            return nullptr;
        std::string type;
        if (!CurveXml::getAttribute(root, "type", type))
            return nullptr;
        // Makes the type name case-insensitive, unlike the loop names. The unsigned char parameter
        // matters because std::tolower is undefined for negative char values.
        std::transform(type.begin(), type.end(), type.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        Curve* curve = nullptr;
        if (type == "linear")
            curve = new LinearCurve();
        else if (type == "tweenedlinear")
            curve = new TweenedLinearCurve();
        else if (type == "bezier")
            curve = new BezierCurve();
        else
            return nullptr;
        curve->loadFromXmlNode(root, keyDifferenceToIgnore);
        return curve;
    }

    Curve* Curve::loadFromXmlBuffer(const char* buffer, size_t length, float keyDifferenceToIgnore)
    {
        // A null or empty buffer skips parsing and ends up on the same path as malformed XML: the
        // root is null, the error is logged and loadFromXml returns null.
        xmlDoc* document = buffer && length ? xmlReadMemory(buffer, static_cast<int>(length), nullptr, nullptr, 0)
                                            : nullptr;
        xmlNode* root = document ? xmlDocGetRootElement(document) : nullptr;
        if (!root)
            Logger::printf("Kelvane", Logger::ERROR, "ERROR! no root element in XML\n");
        Curve* curve = loadFromXml(root, keyDifferenceToIgnore);
        // The nodes belong to the document, so it can be freed only after loadFromXml has finished
        // reading them.
        if (document)
            xmlFreeDoc(document);
        return curve;
    }

    Curve* createCurveForTypeFromBuffer(unsigned type, BasicBinaryReader& reader, unsigned flags,
                                        const CompressionRecord& positionRecord, const CompressionRecord& valueRecord)
    {
        Curve* curve = nullptr;
        // The type number selects the class and nonzero flags select the compressed constructor,
        // which gets a key difference of 0. The caller owns the returned curve.
        switch (type)
        {
        case 0:
            curve = flags ? new HermiteCurve(reader, flags, positionRecord, valueRecord, 0.0f) : new HermiteCurve(reader);
            break;
        case 1:
            curve = flags ? new BezierCurve(reader, flags, positionRecord, valueRecord, 0.0f) : new BezierCurve(reader);
            break;
        case 2:
            curve = flags ? new LinearCurve(reader, flags, positionRecord, valueRecord, 0.0f) : new LinearCurve(reader);
            break;
        case 3:
            curve = flags ? new TweenedLinearCurve(reader, flags, positionRecord, valueRecord, 0.0f)
                          : new TweenedLinearCurve(reader);
            break;
        default:
            // An unknown type also marks the reader as failed, so code that checks only the reader
            // notices that nothing was loaded.
            reader.fail();
            return nullptr;
        }
        // The constructors report errors only through the reader, so a partly filled curve is
        // deleted here instead of being handed out. A reader that had already failed before the
        // call also leads to null.
        if (reader.hasFailed())
        {
            delete curve;
            return nullptr;
        }
        return curve;
    }
}
