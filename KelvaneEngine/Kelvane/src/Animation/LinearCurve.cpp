/*
 * Evaluates curves made of straight segments between keys, and derives the key tangents from the
 * slopes of those segments. Loading reads a position and a value per key and then computes the
 * tangents.
 */
#include <Kelvane/Animation/LinearCurve.h>

#include "Animation/CurveXml.h"

namespace Kelvane
{
    // A single key makes the curve constant within its key range.
    LinearCurve::LinearCurve(float value)
    {
        addCurveKey(CurveKey(0.0f, value));
    }

    // With s = 0.25 between values 2 and 6 the result is 3, before the offset is added.
    float LinearCurve::_evaluateCurve(float position, float offset) const
    {
        int index0 = 0;
        int index1 = 0;
        float s = findSegment(position, index0, index1);
        const CurveKey& k0 = mKeys[index0];
        const CurveKey& k1 = mKeys[index1];
        return k0.mInternalValue + s * (k1.mInternalValue - k0.mInternalValue) + offset;
    }

    std::pair<float, float> LinearCurve::getMinMaxNonTimeValue() const
    {
        return getMinMaxKeyValue();
    }

    // Incoming tangents are stored with the opposite sign: keys (0, 1) and (2, 5) give slope 2, an
    // outgoing 2 and an incoming -2. Neighbouring keys need different positions because of the
    // division.
    void LinearCurve::computeTangents()
    {
        size_t n = mKeys.size();
        if (n < 2)
            return;
        for (size_t i = 0; i + 1 < n; ++i)
        {
            CurveKey& k0 = mKeys[i];
            CurveKey& k1 = mKeys[i + 1];
            float slope = (k1.mInternalValue - k0.mInternalValue) / (k1.mPosition - k0.mPosition);
            k0.mTangentOut = slope;
            k1.mTangentIn = -slope;
        }
        // The outer ends have no neighbour, so they mirror the tangent on the inner side.
        mKeys[0].mTangentIn = -mKeys[0].mTangentOut;
        mKeys[n - 1].mTangentOut = -mKeys[n - 1].mTangentIn;
    }

    void LinearCurve::loadFromXmlNode(xmlNode* node, float keyDifferenceToIgnore)
    {
        _loadKeysFromXml(node, keyDifferenceToIgnore, Logger::DEBUG, [](xmlNode* keyNode) {
            return CurveKey(CurveXml::getFloatAttribute(keyNode, "position"),
                            CurveXml::getFloatAttribute(keyNode, "value"));
        });
        // Tangents follow from the keys alone, so one pass after every "Keys" element gives the final slopes.
        computeTangents();
    }
}
