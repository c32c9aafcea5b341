/*
 * Evaluates a curve whose keys are joined by straight segments, and fills it from XML. Loading
 * offers each parsed key to the key list, adds a key still held back at the end, then derives the
 * slopes from the finished list. Evaluation reads key values only, so the tangents play no part in
 * it.
 */
#include "Math/LinearCurve.h"

#include <vector>

#include "Math/CurveXml.h"

namespace Kelvane
{
    LinearCurve::LinearCurve(float value)
    {
        addCurveKey(CurveKey(0.0f, value));
    }

    float LinearCurve::_evaluateCurve(float position, float offset) const
    {
        int index0 = 0;
        int index1 = 0;
        float s = findSegment(position, index0, index1);
        const CurveKey& k0 = mKeys[index0];
        const CurveKey& k1 = mKeys[index1];
        // s weights the two keys: values 2 and 6 with s = 0.25 give 3. The offset is added last,
        // unscaled.
        return k0.mInternalValue + s * (k1.mInternalValue - k0.mInternalValue) + offset;
    }

    std::pair<float, float> LinearCurve::getMinMaxNonTimeValue() const
    {
        return getMinMaxKeyValue();
    }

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
        // The outer sides have no neighbour, so they mirror the inner slope: keys (0, 0) and (2,
        // 4) both end up with in -2 and out 2.
        mKeys[0].mTangentIn = -mKeys[0].mTangentOut;
        mKeys[n - 1].mTangentOut = -mKeys[n - 1].mTangentIn;
    }

    void LinearCurve::loadFromXmlNode(xmlNode* node, float keyDifferenceToIgnore)
    {
        for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        {
            if (_loadLoopFromXml(child, Logger::DEBUG) || !CurveXml::isElement(child, "Keys"))
                continue;
            CurveKey heldKey;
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
                if (addCurveKeyOptional(key, keyDifferenceToIgnore, heldKey, lastValue, holding, skippedKeys))
                    Logger::printf("Kelvane", Logger::DEBUG, "Keys -> got content! position: [%f] value: [%f]\n",
                                   key.mPosition, key.mInternalValue);
                else
                    skippedKeys.push_back(index);
                // Skipped keys are counted too, so skippedKeys holds positions among the Key
                // elements, not indices into mKeys.
                ++index;
            }
            // holding may still be set once the elements run out; adding heldKey before
            // computeTangents gives its segment a slope too.
            if (holding)
                addCurveKey(heldKey);
            computeTangents();
        }
    }
}
