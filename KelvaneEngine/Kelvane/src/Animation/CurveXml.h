#pragma once

// Small libxml2 helpers shared by the curve kinds' XML loaders. Private to the engine's sources.

#include <cstdio>
#include <string>

#include <libxml/tree.h>

namespace Kelvane
{
    namespace CurveXml
    {
        /// True when `node` is an element named exactly `name`.
        inline bool isElement(const xmlNode* node, const char* name)
        {
            return node && node->type == XML_ELEMENT_NODE &&
                   xmlStrcmp(node->name, reinterpret_cast<const xmlChar*>(name)) == 0;
        }

        /// The attribute's text; false (text untouched) when the element does not have it.
        inline bool getAttribute(xmlNode* node, const char* name, std::string& text)
        {
            xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
            if (!value)
                return false;
            text = reinterpret_cast<const char*>(value);
            xmlFree(value);
            return true;
        }

        /// The element's text content ("" when it has none).
        inline std::string getContent(xmlNode* node)
        {
            xmlChar* value = xmlNodeGetContent(node);
            if (!value)
                return std::string();
            std::string text(reinterpret_cast<const char*>(value));
            xmlFree(value);
            return text;
        }

        /// A number attribute read with "%f"; 0 when missing or not a number.
        inline float getFloatAttribute(xmlNode* node, const char* name)
        {
            std::string text;
            float value = 0.0f;
            if (getAttribute(node, name, text) && std::sscanf(text.c_str(), "%f", &value) != 1)
                value = 0.0f;
            return value;
        }

        /// Two numbers of an attribute read with "%f %f"; each 0 when missing.
        inline void getFloatPairAttribute(xmlNode* node, const char* name, float& first, float& second)
        {
            std::string text;
            first = 0.0f;
            second = 0.0f;
            if (!getAttribute(node, name, text))
                return;
            float a = 0.0f, b = 0.0f;
            int count = std::sscanf(text.c_str(), "%f %f", &a, &b);
            if (count >= 1)
                first = a;
            if (count >= 2)
                second = b;
        }
    }
}
