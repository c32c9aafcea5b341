#pragma once

#include <cmath>
#include <cstddef>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <Kelvane/Containers/DynamicArray.h>
#include <Kelvane/Core/Logger.h>

// libxml2's element type, declared exactly as libxml2 does so that the headers stay free of it.
struct _xmlNode;
typedef struct _xmlNode xmlNode;

namespace Kelvane
{
    class BasicBinaryReader;

    /// The range {min, max} that the quantised numbers of a compressed curve record span.
    struct CompressionRecord
    {
        float min;
        float max;
    };

    /// Flags of a binary curve collection; at most one of the two compression flags is set.
    enum CurveCollectionFlags : unsigned
    {
        CCF_1_Byte_Compression = 1,
        CCF_2_Byte_Compression = 2,
        CCF_Skeletal_Animation_Collection = 4
    };
    /// Every flag bit a collection may carry; readers and writers drop the others.
    constexpr unsigned ALL_CURVE_COLLECTION_FLAGS =
        CCF_1_Byte_Compression | CCF_2_Byte_Compression | CCF_Skeletal_Animation_Collection;

    /// How a curve continues before its first key (pre-loop) and after its last (post-loop).
    enum CurveLoopType : unsigned
    {
        CLT_Constant = 0,    ///< "Constant": hold the end key's value
        CLT_Cycle = 1,       ///< "Cycle": repeat the key range
        CLT_CycleOffset = 2, ///< "CycleOffset": repeat, each repetition shifted by last - first value
        CLT_Oscillate = 3,   ///< "Oscillate": repeat forwards and backwards in turn
        CLT_Linear = 4       ///< "Linear": extend the end key's tangent
    };

    /// Step of a one-byte code: (max - min) / 254.
    inline float oneByteCompressionStep(const CompressionRecord& record)
    {
        return (record.max - record.min) * 3.937008e-3f;
    }
    /// Step of a two-byte code: (max - min) / 65534.
    inline float twoByteCompressionStep(const CompressionRecord& record)
    {
        return (record.max - record.min) * 1.5259255e-5f;
    }

    /// Quantises `value` to a code: 0 for (near) zero, else round((value - min) / step) + 1 clamped to
    /// 1..max of T. A zero-width range (step 0) codes every non-zero value as 1, that is min.
    template <typename T>
    T crunchFloat(float value, float min, float step)
    {
        if (std::fabs(value) < 1e-5f)
            return 0;
        float q = step > 0.0f ? (value - min) / step : 0.0f;
        q = q >= 0.0f ? std::floor(q + 0.5f) : std::floor(q - 0.5f);
        q += 1.0f;
        const float highest = static_cast<float>(std::numeric_limits<T>::max());
        if (!(q >= 1.0f)) // also catches NaN
            q = 1.0f;
        if (q > highest)
            q = highest;
        return static_cast<T>(q);
    }

    /// Decodes a crunchFloat code: 0 gives exactly 0, any other code (code - 1) * step + min.
    inline float uncrunchFloat(unsigned code, float min, float step)
    {
        if (code == 0)
            return 0.0f;
        return static_cast<float>(code - 1) * step + min;
    }

    /// How a standard curve goes from a key to the next.
    enum CurveContinuity : int
    {
        CC_Smooth = 0, ///< the Hermite blend of the two keys
        CC_Step = 1    ///< the key's value until the next key
    };

    /// One key of a curve: six 32-bit slots. Bezier curves read slots 3 to 6 as their two handles.
    struct CurveKey
    {
        float mPosition;      ///< slot 1: the time
        float mInternalValue; ///< slot 2: the value
        union
        {
            float mTangentIn;          ///< slot 3, standard curves: slope arriving at the key
            float mHandleLeftPosition; ///< slot 3, Bezier: absolute time of the left handle
        };
        union
        {
            float mTangentOut;      ///< slot 4, standard curves: slope leaving the key
            float mHandleLeftValue; ///< slot 4, Bezier
        };
        union
        {
            int mContinuity;            ///< slot 5, standard curves: a CurveContinuity
            float mHandleRightPosition; ///< slot 5, Bezier: absolute time of the right handle
        };
        float mHandleRightValue; ///< slot 6, Bezier; unused (0) by standard curves

        CurveKey();
        /// A standard key.
        CurveKey(float position, float value, float tangentIn = 0.0f, float tangentOut = 0.0f, int continuity = 0);

        /// A Bezier key with its two handles (absolute positions and values).
        static CurveKey bezier(float position, float value, float handleLeftPosition, float handleLeftValue,
                               float handleRightPosition, float handleRightValue);

        float getPosition() const { return mPosition; }
        float getValue() const { return mInternalValue; }

        /// CC_Step for the exact text "Step", CC_Smooth for anything else.
        static int curveContinuityFromString(const std::string& text);

        // Decoders of one compressed key: read from `reader` and fill this key. The standard forms store
        // position, value, both tangents and the continuity; the position-value forms (skeletal) position
        // and value only; the Bezier forms position, value and both handles.
        void fillStandardOneByteCompression(float positionStep, float positionMin, float valueStep, float valueMin,
                                            BasicBinaryReader& reader);
        void fillStandardTwoByteCompression(float positionStep, float positionMin, float valueStep, float valueMin,
                                            BasicBinaryReader& reader);
        void fillPositionValueOneByteCompression(float positionStep, float positionMin, float valueStep,
                                                 float valueMin, BasicBinaryReader& reader);
        void fillPositionValueTwoByteCompression(float positionStep, float positionMin, float valueStep,
                                                 float valueMin, BasicBinaryReader& reader);
        void fillBezierOneByteCompression(float positionStep, float positionMin, float valueStep, float valueMin,
                                          BasicBinaryReader& reader);
        void fillBezierTwoByteCompression(float positionStep, float positionMin, float valueStep, float valueMin,
                                          BasicBinaryReader& reader);
    };

    /// The root in [0, 1] of a*u^3 + b*u^2 + c*u + d, or the largest float when none is found.
    float solveCubicZeroToOne(float a, float b, float c, float d);

    /// A map from a float position (time) to a float value through keys in strictly increasing position,
    /// continued outside the keys by its pre-loop and post-loop rules. Shared through SharedPtr<Curve>.
    class Curve
    {
    public:
        /// An empty curve (capacity 4, both loops Constant).
        Curve();
        /// Reads a plain record at the reader's offset (keys, loops, time range and inverse as stored).
        /// A record that does not fit the buffer marks the reader failed.
        explicit Curve(BasicBinaryReader& reader);
        /// Reads a compressed record for `flags`; both loops become Constant. A record the flags cannot
        /// describe, or one that does not fit the buffer, marks the reader failed.
        Curve(BasicBinaryReader& reader, unsigned flags, const CompressionRecord& positionRecord,
              const CompressionRecord& valueRecord, float keyDifferenceToIgnore);
        virtual ~Curve();

        Curve(const Curve&) = delete;
        Curve& operator=(const Curve&) = delete;

        /// Loads the keys and loops from the children of `node`; keys whose value differs from the last
        /// added one by less than `keyDifferenceToIgnore` are dropped.
        virtual void loadFromXmlNode(xmlNode* node, float keyDifferenceToIgnore) = 0;
        /// Bytes a record of this curve needs for collection `flags` (0: the plain record).
        virtual size_t getWriteSize(unsigned flags) const;
        /// Range of the numbers a compressed writer quantises with the value record (needs a key).
        virtual std::pair<float, float> getMinMaxNonTimeValue() const;
        /// Range of the key values (needs a key).
        virtual std::pair<float, float> getMinMaxKeyValue() const;
        /// Range of the key positions (needs a key).
        virtual std::pair<float, float> getMinMaxKeyPosition() const;
        /// Writes the plain record into `buffer` (getWriteSize(0) bytes); returns the bytes written.
        virtual unsigned writeToBuffer(char* buffer) const;
        /// Writes the record for `flags` into `buffer` (getWriteSize(flags) bytes); returns the bytes
        /// written, 0 for flags that describe no record.
        virtual unsigned writeToBuffer(char* buffer, unsigned flags, const CompressionRecord& positionRecord,
                                       const CompressionRecord& valueRecord) const;
        /// Derives tangents from the keys; curves whose tangents are given do nothing.
        virtual void computeTangents();
        /// Logs every key and the loop rules on "Kelvane" at `severity`.
        virtual void print(Logger::Severity severity) const;

        /// The value at `position`, loops included; 0 without keys.
        float evaluate(float position) const;
        /// Appends `key` when its position is after the last key's (else logs an error); false when refused.
        bool addCurveKey(const CurveKey& key);
        /// Appends `key` unless its value is within `keyDifferenceToIgnore` of `lastValue`, in which case it
        /// is held in `heldKey` and false is returned (callers then push the key's index on `skippedKeys`).
        /// A held key is added before the next key that differs enough.
        bool addCurveKeyOptional(const CurveKey& key, float keyDifferenceToIgnore, CurveKey& heldKey,
                                 float& lastValue, bool& holding, std::vector<int>& skippedKeys);
        /// The repetition number of `position` relative to the key range.
        float calcCycle(float position) const;
        /// The keys around `position` and the fraction (0..1) of the way from index0 to index1.
        float findSegment(float position, int& index0, int& index1) const;

        /// A curve of the kind the root element names ("XnaContent": Hermite; "Curve" with type linear,
        /// tweenedlinear or bezier), caller-owned; null for a null root or an unknown kind.
        static Curve* loadFromXml(xmlNode* root, float keyDifferenceToIgnore);
        /// Parses `length` bytes of XML and builds its curve as loadFromXml does; null when it holds none.
        /// Prints "ERROR! no root element in XML" when the text has no root element.
        static Curve* loadFromXmlBuffer(const char* buffer, size_t length, float keyDifferenceToIgnore);
        /// The loop type of an exact, case-sensitive text; Constant for anything unknown.
        static CurveLoopType curveLoopTypeFromString(const std::string& text);

        size_t getNumKeys() const { return mKeys.size(); }
        /// The key at `index` (below getNumKeys()).
        const CurveKey& getKey(size_t index) const { return mKeys[index]; }
        CurveLoopType getPreLoop() const { return mPreLoop; }
        CurveLoopType getPostLoop() const { return mPostLoop; }
        void setPreLoop(CurveLoopType loop) { mPreLoop = loop; }
        void setPostLoop(CurveLoopType loop) { mPostLoop = loop; }
        /// Last key position minus first key position.
        float getTimeRange() const { return mTimeRange; }
        float getInverseTimeRange() const { return mInverseTimeRange; }

    protected:
        /// The value inside the key range, plus `offset` (the shift of a CycleOffset repetition).
        virtual float _evaluateCurve(float position, float offset) const = 0;
        /// Reads the keys of a compressed record; the stored indices of dropped keys go to `skippedKeys`.
        /// Returns false (reader marked failed) for a truncated record or flags it cannot read.
        virtual bool _loadCompressedKeys(BasicBinaryReader& reader, unsigned flags,
                                         const CompressionRecord& positionRecord,
                                         const CompressionRecord& valueRecord, float keyDifferenceToIgnore,
                                         std::vector<int>& skippedKeys);

        // The key-reading part of the plain record, shared with the tweened curve's reader.
        void _readPlainRecord(BasicBinaryReader& reader);
        // The size of the standard compressed body for `flags` (0 when the flags describe none).
        size_t _standardCompressedSize(unsigned flags) const;
        // Reads the "Curve" form's PreLoop / PostLoop element; true when `node` was one.
        bool _loadLoopFromXml(xmlNode* node, Logger::Severity severity);
        // Reads the "Curve" form's loop elements and every "Keys" element under `node`, building each "Key" with
        // `readKey` and leaving out the keys addCurveKeyOptional holds back; `severity` is that of the log lines.
        void _loadKeysFromXml(xmlNode* node, float keyDifferenceToIgnore, Logger::Severity severity,
                              CurveKey (*readKey)(xmlNode* keyNode));

        DynamicArray<CurveKey> mKeys;
        CurveLoopType mPreLoop;
        CurveLoopType mPostLoop;
        float mTimeRange;
        float mInverseTimeRange;
    };

    /// A new curve of collection type `type` (0 Hermite, 1 Bezier, 2 linear, 3 tweened linear) read from the
    /// record at the reader's offset: the plain record for flags 0, the compressed one otherwise (with a
    /// key-dropping threshold of 0). Caller-owned; null (reader marked failed) for an unknown type or a bad
    /// record.
    Curve* createCurveForTypeFromBuffer(unsigned type, BasicBinaryReader& reader, unsigned flags,
                                        const CompressionRecord& positionRecord,
                                        const CompressionRecord& valueRecord);
}
