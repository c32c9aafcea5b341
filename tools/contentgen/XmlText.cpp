/*
 * Appends XML straight to one string, while a stack of open element names supplies both the indent
 * and the end tags. open pushes a name and close pops it; leaf leaves the stack alone.
 */
#include "XmlText.h"

#include <cstdio>

namespace PondleContent
{
    XmlText::XmlText() : mText("<?xml version=\"1.0\"?>\n") {}

    // Leaves the tag unfinished, for open or leaf to end. Only values are escaped, so names must
    // already be valid XML.
    void XmlText::_start(const std::string& name, const Attributes& attributes)
    {
        mText.append(mOpen.size() * 2, ' ');
        mText += "<" + name;
        for (const auto& attribute : attributes)
            mText += " " + attribute.first + "=\"" + escape(attribute.second) + "\"";
    }

    XmlText& XmlText::open(const std::string& name, const Attributes& attributes)
    {
        _start(name, attributes);
        mText += ">\n";
        mOpen.push_back(name);
        return *this;
    }

    XmlText& XmlText::leaf(const std::string& name, const Attributes& attributes)
    {
        _start(name, attributes);
        mText += " />\n";
        return *this;
    }

    XmlText& XmlText::close()
    {
        if (mOpen.empty())
            return *this;
        const std::string name = mOpen.back();
        // Popped before indenting, so that the end tag lines up with its start tag.
        mOpen.pop_back();
        mText.append(mOpen.size() * 2, ' ');
        mText += "</" + name + ">\n";
        return *this;
    }

    // Changes the builder: elements added afterwards land behind the closed root.
    std::string XmlText::str()
    {
        while (!mOpen.empty())
            close();
        return mText;
    }

    std::string XmlText::escape(const std::string& text)
    {
        std::string out;
        // A single pass over the input, so the ampersand that begins each replacement is not
        // escaped again.
        for (char c : text)
        {
            switch (c)
            {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\'':
                out += "&apos;";
                break;
            default:
                out += c;
                break;
            }
        }
        return out;
    }

    std::string number(float value)
    {
        char text[32];
        // Keeps six significant digits and drops trailing zeros: a third becomes 0.333333, and
        // 0.50 becomes 0.5.
        std::snprintf(text, sizeof(text), "%g", static_cast<double>(value));
        return text;
    }

    std::string pair(float a, float b)
    {
        return number(a) + " " + number(b);
    }
} // namespace PondleContent
