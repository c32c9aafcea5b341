#pragma once

#include <string>
#include <utility>
#include <vector>

namespace PondleContent
{
    /// Attributes of one element, in writing order.
    typedef std::vector<std::pair<std::string, std::string>> Attributes;

    /// Builds an indented XML document as text; the content files are small, so text is all they need.
    class XmlText
    {
    public:
        /// A document with the version "1.0" declaration.
        XmlText();

        /// Opens an element; close it with `close`.
        XmlText& open(const std::string& name, const Attributes& attributes = Attributes());
        /// An element without children.
        XmlText& leaf(const std::string& name, const Attributes& attributes = Attributes());
        /// Closes the innermost open element.
        XmlText& close();
        /// The document; every open element is closed first.
        std::string str();

        /// `text` with the five XML special characters escaped.
        static std::string escape(const std::string& text);

    private:
        void _start(const std::string& name, const Attributes& attributes);

        std::string mText;
        std::vector<std::string> mOpen;
    };

    /// "%g"-style text of a number: short and exact enough for content files.
    std::string number(float value);
    /// Two numbers separated by a blank.
    std::string pair(float a, float b);
} // namespace PondleContent
