/*
 * Evaluates curves whose neighbouring keys are joined by cubic Hermite segments, and fills such
 * curves from XML. Loading picks the first Asset element, checks its type, then reads the loop
 * modes and a flat text list of keys. Evaluation finds the two keys around a position and blends
 * their values and tangents. Near-duplicate keys can be thinned out during loading, according to
 * the tolerance passed in.
 */
#include <Kelvane/Animation/HermiteCurve.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "Animation/CurveXml.h"

namespace Kelvane
{
    // The four weights are 1, 0, 0, 0 at s = 0 and 0, 0, 1, 0 at s = 1, so the curve passes
    // through both keys. At s = 0.5 they are 0.5, 0.125, 0.5 and -0.125: values 0 and 10 with
    // tangents 4 and 0 give 5.5.
    float HermiteCurve::Hermite(const CurveKey& k0, const CurveKey& k1, float s)
    {
        // A stepped key holds its value over the whole segment and jumps when s reaches 1;
        // tangents play no part.
        if (k0.mContinuity == CC_Step)
            return s < 1.0f ? k0.mInternalValue : k1.mInternalValue;
        float s2 = s * s;
        float s3 = s2 * s;
        return (2.0f * s3 - 3.0f * s2 + 1.0f) * k0.mInternalValue + (s3 - 2.0f * s2 + s) * k0.mTangentOut +
               (-2.0f * s3 + 3.0f * s2) * k1.mInternalValue + (s3 - s2) * k1.mTangentIn;
    }

    // Needs at least one key, because the indices from findSegment are used directly.
    float HermiteCurve::_evaluateCurve(float position, float offset) const
    {
        int index0 = 0;
        int index1 = 0;
        float s = findSegment(position, index0, index1);
        return Hermite(mKeys[index0], mKeys[index1], s) + offset;
    }

    void HermiteCurve::loadFromXmlNode(xmlNode* node, float keyDifferenceToIgnore)
    {
        // A null node behaves like one without children: no Asset is found and the curve stays as
        // it was.
        xmlNode* asset = nullptr;
        for (xmlNode* child = node ? node->children : nullptr; child; child = child->next)
        {
            if (CurveXml::isElement(child, "Asset"))
            {
                asset = child;
                break;
            }
        }
        if (!asset)
            return;
        // The type is checked before any member is changed, so a wrong asset leaves the curve
        // untouched.
        std::string type;
        if (!CurveXml::getAttribute(asset, "Type", type))
        {
            Logger::printf("Kelvane", Logger::ERROR, "ERROR!  XML parsing error, node does not have 'Type' attribute!\n");
            return;
        }
        if (type != "Framework:Curve")
        {
            Logger::printf("Kelvane", Logger::ERROR, "ERROR!  XML is not Curve asset type!  It is %s.\n", type.c_str());
            return;
        }

        for (xmlNode* child = asset->children; child; child = child->next)
        {
            if (CurveXml::isElement(child, "PreLoop"))
            {
                std::string text = CurveXml::getContent(child);
                mPreLoop = curveLoopTypeFromString(text);
                Logger::printf("Kelvane", Logger::VERBOSE, "PreLoop -> got content! [%s] = preLoop[%d]\n", text.c_str(),
                               static_cast<int>(mPreLoop));
            }
            else if (CurveXml::isElement(child, "PostLoop"))
            {
                std::string text = CurveXml::getContent(child);
                mPostLoop = curveLoopTypeFromString(text);
                Logger::printf("Kelvane", Logger::VERBOSE, "PostLoop -> got content! [%s] = postLoop[%d]\n",
                               text.c_str(), static_cast<int>(mPostLoop));
            }
            else if (CurveXml::isElement(child, "Keys"))
            {
                std::string text = CurveXml::getContent(child);
                Logger::printf("Kelvane", Logger::VERBOSE, "Keys -> got content! [%s]\n", text.c_str());
                std::istringstream stream(text);
                std::vector<std::string> tokens;
                std::string token;
                while (stream >> token)
                    tokens.push_back(token);

                // A key takes five tokens, four numbers and a continuity word, so 12 tokens make
                // two keys and the last two are dropped.
                size_t keyCount = tokens.size() / 5; // an incomplete group at the end is ignored
                // These carry the thinning state from one key to the next, so they live outside
                // the loop and start afresh for each Keys element.
                CurveKey heldKey;
                float lastValue = 0.0f;
                bool holding = false;
                std::vector<int> skippedKeys;
                for (size_t i = 0; i < keyCount; ++i)
                {
                    // A token that does not parse as a number leaves its zero in place.
                    float numbers[4] = {0.0f, 0.0f, 0.0f, 0.0f};
                    for (int j = 0; j < 4; ++j)
                        std::sscanf(tokens[i * 5 + j].c_str(), "%f", &numbers[j]);
                    CurveKey key(numbers[0], numbers[1], numbers[2], numbers[3],
                                 CurveKey::curveContinuityFromString(tokens[i * 5 + 4]));
                    bool added;
                    // The last key bypasses the thinning, so the tolerance cannot cut off the end
                    // of the curve.
                    if (i + 1 == keyCount)
                        added = addCurveKey(key);
                    else
                        added = addCurveKeyOptional(key, keyDifferenceToIgnore, heldKey, lastValue, holding,
                                                    skippedKeys);
                    if (added)
                        Logger::printf("Kelvane", Logger::VERBOSE, "Keys -> got content! position: [%f] value: [%f]\n",
                                       key.mPosition, key.mInternalValue);
                    else
                        skippedKeys.push_back(static_cast<int>(i));
                }
            }
        }
    }
}
