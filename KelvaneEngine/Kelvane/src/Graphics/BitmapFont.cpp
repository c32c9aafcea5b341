/*
 * Loads a bitmap font from an XML description and answers what text layout asks: which glyph a
 * position holds, how large a string is, where to break it and at what scale it fits a box. load
 * starts the read, and _xmlFileLoaded fills the tables in a fixed order, since the glyphs need the
 * page size, mDrawScale and the page list. Metrics are stored already multiplied by mDrawScale, so
 * the measuring methods apply only the caller's scale. Fitting builds on wrapping and wrapping on
 * measuring, with the UTF-8 decoded in one place, _getGlyphKey.
 */
#include <Kelvane/Graphics/BitmapFont.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <Kelvane/Containers/Callback.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/IO/FileManager.h>
#include <Kelvane/IO/XML.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/UTF8Helper.h>
#include <Kelvane/Core/Logger.h>
#include <Kelvane/Core/Property.h>
#include <Kelvane/Core/PropertyList.h>

namespace Kelvane
{
    namespace
    {
        const char* const kFontLogCategory = "Kelvane";
        const unsigned kFontLineSeparator = 8232; // U+2028

        bool isFontLineBreak(unsigned code)
        {
            return code == 10 || code == 13 || code == kFontLineSeparator;
        }

        // A missing attribute reads as `fallback`; the reader goes on with what the element does have.
        template <typename Iter>
        float fontFloatAttribute(const Iter& it, const char* name, float fallback = 0.0f)
        {
            Property value;
            return it.getAttribute(name, value) ? value.asFloat() : fallback;
        }

        template <typename Iter>
        int fontIntAttribute(const Iter& it, const char* name, int fallback = 0)
        {
            Property value;
            return it.getAttribute(name, value) ? value.asInt() : fallback;
        }

        // The order of the pair matters: codes 65 and 86 give "65_86", which is a different entry
        // from "86_65". The same helper builds the keys for storing and for looking up, so the two
        // cannot drift apart.
        std::string fontKerningKey(unsigned first, unsigned second)
        {
            char key[32];
            std::snprintf(key, sizeof(key), "%d_%d", static_cast<int>(first), static_cast<int>(second));
            return key;
        }

        // Goes on searching behind each hit in the source, so a replacement that contains the
        // search text is not replaced again: "a-b" with "-" to "- " gives "a- b". The search text
        // must not be empty, since start would then stop moving and the loop would not end.
        std::string fontReplaceAll(const std::string& text, const std::string& from, const std::string& to)
        {
            std::string out;
            out.reserve(text.size());
            std::size_t start = 0;
            for (std::size_t hit = text.find(from); hit != std::string::npos; hit = text.find(from, start))
            {
                out.append(text, start, hit - start);
                out += to;
                start = hit + from.size();
            }
            out.append(text, start, std::string::npos);
            return out;
        }

        // Undoes the blanks that fitting puts after every hyphen (so that word wrapping may break there), also
        // where a line was broken right after one; carriage returns go too.
        std::string removeFontHyphenBlanks(const std::string& text)
        {
            std::string noReturns;
            noReturns.reserve(text.size());
            for (char c : text)
            {
                if (c != '\r')
                    noReturns += c;
            }
            // A break after a hyphen stays: "well- \nknown" becomes "well-\nknown", because the
            // blank stands before the line feed.
            return fontReplaceAll(noReturns, "- ", "-");
        }
    }

    // Holds the bytes of the character that _getGlyphKey read last. It is shared by all fonts and
    // overwritten by measuring too, so its content is good only until the next read.
    unsigned char BitmapFont::mUTF8Bytes[4] = {0, 0, 0, 0};

    BitmapFont::BitmapFont()
        : mDrawScale(1.0f), mLineHeight(0.0f), mBase(0.0f), mWrapMode(1), mBlendMode(VCBM_MODULATE)
    {
    }

    BitmapFont::~BitmapFont() = default;

    // ---- loading ----

    void BitmapFont::load(std::string path, SharedPtr<Callback> callback)
    {
        // The member callback below is bound to this object, so the font has to stay alive until
        // the file has been read.
        mLoadedCallback = callback;
        FileManager::getInstancePtr()->readFile(path, CreateMemberCallbackPtr(*this, &BitmapFont::_xmlFileLoaded),
                                                PropertyList(), FileManager::PP_PlatformSpecific);
    }

    void BitmapFont::_xmlFileLoaded(void* params)
    {
        FileManager::ReadFileCallbackParameters* read = static_cast<FileManager::ReadFileCallbackParameters*>(params);
        if (read->result != FileManager::RC_Success)
        {
            // The handler owns the read buffer and frees it on both paths; the pointer is cleared
            // so that the parameters keep no dangling one.
            delete[] read->buffer;
            read->buffer = nullptr;
            Logger::printf(kFontLogCategory, Logger::ERROR, "BitmapFont: font file %s not found\n", read->path.c_str());
            _reportLoaded(FileManager::RC_NotFound);
            return;
        }

        // The document is built before the buffer goes and is used long after it, so it must not
        // keep pointers into the buffer.
        XMLDocument document(read->buffer, read->length, "font");
        delete[] read->buffer;
        read->buffer = nullptr;

        Logger::printf(kFontLogCategory, Logger::DEBUG, "\n\nBitmapFont constructor - filename:%s\n",
                       read->fullPath.c_str());
        if (!document.mRootNode)
        {
            Logger::printf(kFontLogCategory, Logger::ERROR, "BitmapFont: %s is not a font file\n", read->fullPath.c_str());
            return;
        }

        Logger::printf(kFontLogCategory, Logger::DEBUG, "root element: %s\n",
                       document.getRootIterator().getNodeName().c_str());
        // The face and the page metrics come first: the glyphs are computed with them.
        const Vector2 pageSize = _readCommon(document, read->fullPath);
        _readPages(document);
        for (const std::string& file : mPageFiles)
        {
            Logger::printf(kFontLogCategory, Logger::DEBUG, " texture: %s  size: %f x %f\n", file.c_str(), pageSize.x,
                           pageSize.y);
        }
        _readGlyphs(document, pageSize, read->fullPath);
        _readKernings(document);
        _reportLoaded(FileManager::RC_Success);
    }

    // Takes the face name, the scale and the line metrics, and returns the page size for
    // _readGlyphs. The loop stops at "common", so an "info" element counts only when it comes
    // before. Without "common" the page size stays 1 x 1.
    Vector2 BitmapFont::_readCommon(const XMLDocument& document, const std::string& path)
    {
        Logger::printf(kFontLogCategory, Logger::DEBUG, "\n\nBitmapFont constructor - finding texture properties\n");
        float pageWidth = 1.0f;
        float pageHeight = 1.0f;
        for (XMLDocument::Iterator child = document.getRootIterator().getChildIterator(); child.mCurrentNode; ++child)
        {
            const std::string name = child.getNodeName();
            Logger::printf(kFontLogCategory, Logger::DEBUG, "node name: %s\n", name.c_str());
            if (name == "info")
            {
                Property face;
                if (child.getAttribute("face", face))
                    mName = face.asString();
            }
            else if (name == "common")
            {
                Logger::printf(kFontLogCategory, Logger::DEBUG, "\n\nBitmapFont constructor - found common");
                pageWidth = fontFloatAttribute(child, "scaleW", 1.0f);
                pageHeight = fontFloatAttribute(child, "scaleH", 1.0f);
                // mDrawScale has to be set before the metrics below: a lineHeight of 40 with a
                // drawScale of 0.5 is stored as 20.
                mDrawScale = fontFloatAttribute(child, "drawScale", 1.0f);
                fontIntAttribute(child, "pages"); // the page list itself comes from the "pages" element
                mLineHeight = fontFloatAttribute(child, "lineHeight") * mDrawScale;
                mBase = fontFloatAttribute(child, "base") * mDrawScale;
                break;
            }
        }
        // Texture coordinates are divided by the page size: a damaged one must not turn them into infinities.
        if (!(pageWidth > 0.0f) || !(pageHeight > 0.0f))
        {
            Logger::printf(kFontLogCategory, Logger::ERROR, "BitmapFont: %s has a page size of %f x %f; using 1 x 1\n",
                           path.c_str(), pageWidth, pageHeight);
            pageWidth = 1.0f;
            pageHeight = 1.0f;
        }
        Logger::printf(kFontLogCategory, Logger::DEBUG, "after common\n");
        return Vector2(pageWidth, pageHeight);
    }

    // Collects the page file names in the order of the document; that order is what a glyph's page
    // number refers to.
    void BitmapFont::_readPages(const XMLDocument& document)
    {
        for (XMLDocument::Iterator child = document.getRootIterator().getChildIterator(); child.mCurrentNode; ++child)
        {
            Logger::printf(kFontLogCategory, Logger::DEBUG, "looping through sub categories\n");
            if (child.getNodeName() != "pages")
                continue;
            Logger::printf(kFontLogCategory, Logger::DEBUG, "looping through pages\n");
            for (XMLDocument::NamedIterator page = child.getChildNamedIterator("page"); page.mCurrentNode; ++page)
            {
                Logger::printf(kFontLogCategory, Logger::DEBUG, "found file name\n");
                Property file;
                page.getAttribute("file", file);
                // A page without the attribute still gets an entry, so that the pages after it
                // keep their numbers.
                mPageFiles.push_back(file.asString());
            }
        }
        Logger::printf(kFontLogCategory, Logger::DEBUG, "after page\n");
    }

    // Fills mGlyphs from the "chars" element. Pixel positions become fractions of the page, while
    // sizes, offsets and advances are multiplied by mDrawScale. A code that appears twice keeps
    // the later entry.
    void BitmapFont::_readGlyphs(const XMLDocument& document, const Vector2& pageSize, const std::string& path)
    {
        const float pageWidth = pageSize.x;
        const float pageHeight = pageSize.y;
        XMLDocument::NamedIterator chars = document.getRootIterator().getChildNamedIterator("chars");
        float lastAdvance = 0.0f;
        int lastPage = 0;
        if (chars.mCurrentNode)
        {
            for (XMLDocument::NamedIterator c = chars.getChildNamedIterator("char"); c.mCurrentNode; ++c)
            {
                GlyphInfo glyph;
                glyph.id = static_cast<unsigned>(fontIntAttribute(c, "id"));
                const float width = fontFloatAttribute(c, "width");
                const float height = fontFloatAttribute(c, "height");
                // On a page of 256 x 256, a glyph at (64, 0) that is 32 x 16 gets the rectangle
                // (0.25, 0, 0.125, 0.0625): the last two are width and height, not the far corner.
                glyph.uvRect = Rect(fontFloatAttribute(c, "x") / pageWidth, fontFloatAttribute(c, "y") / pageHeight,
                                    width / pageWidth, height / pageHeight);
                glyph.size = Vector2(width * mDrawScale, height * mDrawScale);
                glyph.offset = Vector2(fontFloatAttribute(c, "xoffset") * mDrawScale,
                                       fontFloatAttribute(c, "yoffset") * mDrawScale);
                glyph.xAdvance = fontFloatAttribute(c, "xadvance") * mDrawScale;
                glyph.page = fontIntAttribute(c, "page");
                // The sprite batch indexes the page textures with this: keep it inside the file's pages.
                if (!mPageFiles.empty() && (glyph.page < 0 || glyph.page >= static_cast<int>(mPageFiles.size())))
                {
                    Logger::printf(kFontLogCategory, Logger::ERROR,
                                   "BitmapFont: %s: glyph %d is on page %d of %d; using page 0\n", path.c_str(),
                                   static_cast<int>(glyph.id), glyph.page, static_cast<int>(mPageFiles.size()));
                    glyph.page = 0;
                }
                mGlyphs[glyph.id] = glyph;
                _logGlyph(glyph);
                lastAdvance = glyph.xAdvance;
                lastPage = glyph.page;
            }
        }
        // Line breaks and the end of the text draw nothing but still need a glyph.
        for (unsigned code : {0u, 10u, 13u, kFontLineSeparator})
        {
            GlyphInfo glyph;
            glyph.id = code;
            // The advance given to a break does not widen lines: measureString and
            // measureCharacter test for a break before they look up its glyph.
            glyph.xAdvance = lastAdvance;
            glyph.page = lastPage;
            mGlyphs[code] = glyph;
        }
    }

    // Kerning amounts are scaled like the glyph metrics, so the result of _getKern can be added to
    // an advance directly. A later entry for the same pair replaces the earlier one.
    void BitmapFont::_readKernings(const XMLDocument& document)
    {
        for (XMLDocument::NamedIterator kernings = document.getRootIterator().getChildNamedIterator("kernings");
             kernings.mCurrentNode; ++kernings)
        {
            for (XMLDocument::NamedIterator k = kernings.getChildNamedIterator("kerning"); k.mCurrentNode; ++k)
            {
                const int first = fontIntAttribute(k, "first");
                const int second = fontIntAttribute(k, "second");
                const int amount = fontIntAttribute(k, "amount");
                const std::string key = fontKerningKey(static_cast<unsigned>(first), static_cast<unsigned>(second));
                mKerning[key] = static_cast<float>(amount) * mDrawScale;
                Logger::printf(kFontLogCategory, Logger::DEBUG, "got kerning first(%d) second(%d) amt(%d) key(%s)\n",
                               first, second, amount, key.c_str());
            }
        }
    }

    void BitmapFont::_reportLoaded(int result)
    {
        if (!mLoadedCallback)
            return;
        // The parameters live on the stack, so the receiver must copy what it wants to keep after
        // the call.
        FontLoadedParameters loaded = {result, this};
        mLoadedCallback->invoke(&loaded);
    }

    void BitmapFont::_logGlyph(const GlyphInfo& glyph) const
    {
        Logger::printf(kFontLogCategory, Logger::DEBUG,
                       " -> Glyph added: [%d]  size:[%f x %f]  texcoords:[%f,%f] -> [%f,%f]  offset:[x: %f, y: %f] "
                       "xadvance:[%f] page:[%d]\n",
                       static_cast<int>(glyph.id), glyph.size.x, glyph.size.y, glyph.uvRect.x, glyph.uvRect.y,
                       glyph.uvRect.width, glyph.uvRect.height, glyph.offset.x, glyph.offset.y, glyph.xAdvance,
                       glyph.page);
    }

    // ---- glyphs ----

    unsigned BitmapFont::_getGlyphKey(unsigned& pos, const std::string& text) const
    {
        // The end of the text reads as the zero byte that ends it.
        if (pos >= text.size())
        {
            mUTF8Bytes[0] = 0;
            return 0;
        }
        const unsigned char lead = static_cast<unsigned char>(text[pos]);
        int codePoint = 0;
        int count = 1;
        if (UTF8Helper::getNumCodeBytes(lead) >= 2)
        {
            // Only a complete, well-formed sequence is taken; anything else (also one cut off by the end of the
            // text) stands for its first byte, like a stray continuation byte does.
            count = UTF8Helper::decodeSequence(text, pos, codePoint);
            if (count == 0)
                count = 1;
        }
        // A single byte stands for itself, be it ASCII or the start of a broken sequence; a bad
        // byte thus costs one position and the reading goes on behind it.
        if (count == 1)
            codePoint = lead;
        for (int i = 0; i < count; ++i)
            mUTF8Bytes[i] = static_cast<unsigned char>(text[pos + i]);
        // pos ends on the last byte of the character, and the caller's ++pos moves to the next
        // one. U+2028 takes three bytes: read at 5 it leaves pos at 7, and the loop goes on at 8.
        pos += static_cast<unsigned>(count - 1);
        return static_cast<unsigned>(codePoint);
    }

    // Finds the glyph for the character at pos and moves pos as _getGlyphKey does. A missing code
    // falls back to the question mark, then to the entry with the lowest code, then to an empty
    // glyph, so the caller gets a valid reference in each case.
    const BitmapFont::GlyphInfo& BitmapFont::getGlyph(unsigned& pos, const std::string& text) const
    {
        const unsigned code = _getGlyphKey(pos, text);
        std::map<unsigned, GlyphInfo>::const_iterator found = mGlyphs.find(code);
        if (found != mGlyphs.end())
            return found->second;

        Logger::printf(kFontLogCategory, Logger::DEBUG, "Glyph with key: [%d] does not exist!\n", static_cast<int>(code));
        found = mGlyphs.find('?');
        if (found != mGlyphs.end())
            return found->second;
        if (!mGlyphs.empty())
            return mGlyphs.begin()->second;

        // A font whose file failed to load has no glyph at all: it draws and advances nothing.
        static const GlyphInfo sEmptyGlyph;
        Logger::printf(kFontLogCategory, Logger::WARN, "BitmapFont %s has no glyphs\n", mName.c_str());
        return sEmptyGlyph;
    }

    // Adds a picture as a glyph under the given code, replacing one that is there. A picture
    // taller than the line is shrunk to it: with mDrawScale 1, a line of 32 and a picture of 64 x
    // 64, fit is 0.5, which gives 32 x 32 and half the advance. The line height has to be loaded
    // first; while it is 0, fit is 0 and the glyph has no size.
    void BitmapFont::addGlyphKey(unsigned code, const Rect& pixelRect, const Vector2& size, const Vector2& offset,
                                 float xAdvance, SharedPtr<Texture> texture)
    {
        KELVANE_ASSERT_MSG(texture, "addGlyphKey needs a texture");

        const float fit = size.y > mLineHeight ? mLineHeight / size.y : 1.0f;
        const float pageWidth = texture->getWidth() > 0 ? static_cast<float>(texture->getWidth()) : 1.0f;
        const float pageHeight = texture->getHeight() > 0 ? static_cast<float>(texture->getHeight()) : 1.0f;

        GlyphInfo glyph;
        glyph.id = code;
        glyph.uvRect = Rect(pixelRect.x / pageWidth, pixelRect.y / pageHeight, pixelRect.width / pageWidth,
                            pixelRect.height / pageHeight);
        glyph.size = Vector2(size.x * fit * mDrawScale, size.y * fit * mDrawScale);
        glyph.offset = Vector2(offset.x * mDrawScale, offset.y * mDrawScale);
        glyph.xAdvance = fit * xAdvance * mDrawScale;

        // Pictures from the same texture share one page. The glyph stores an index into
        // mPageTextures, so entries there must keep their places.
        std::vector<SharedPtr<Texture>>::const_iterator page =
            std::find(mPageTextures.begin(), mPageTextures.end(), texture);
        if (page == mPageTextures.end())
        {
            mPageTextures.push_back(texture);
            // push_back may move the storage, which makes the old iterator invalid.
            page = mPageTextures.end() - 1;
            mPicturePages.push_back(static_cast<int>(page - mPageTextures.begin()));
        }
        glyph.page = static_cast<int>(page - mPageTextures.begin());

        mGlyphs[code] = glyph;
        _logGlyph(glyph);
    }

    // True for the pages that addGlyphKey appended; a picture on a texture that was already in the
    // list does not mark its page.
    bool BitmapFont::isPicturePage(int page) const
    {
        return std::find(mPicturePages.begin(), mPicturePages.end(), page) != mPicturePages.end();
    }

    // ---- measuring ----

    Vector2 BitmapFont::measureString(const std::string& text, float scale) const
    {
        if (text.empty())
            return Vector2(0.0f, 0.0f);

        int lines = 1;
        float width = 0.0f;
        float widest = 0.0f;
        // Adds up advances and kerning line by line and keeps the widest line. With an advance of
        // 10, no kerning, a line height of 20 and scale 0.5, "A\nBB" has a widest line of 20 and
        // two lines, so the result is (10, 20).
        for (unsigned pos = 0; pos < text.size(); ++pos)
        {
            const unsigned code = _getGlyphKey(pos, text);
            if (isFontLineBreak(code))
            {
                widest = std::max(widest, width);
                width = 0.0f;
                ++lines;
                continue;
            }
            if (code == 0)
                break;
            const std::map<unsigned, GlyphInfo>::const_iterator glyph = mGlyphs.find(code);
            if (glyph == mGlyphs.end())
                continue;

            // Looks ahead with a copy, so that pos still points at the current character for the
            // next round.
            unsigned next = pos + 1;
            const std::map<unsigned, GlyphInfo>::const_iterator following = mGlyphs.find(_getGlyphKey(next, text));
            const float kern = following != mGlyphs.end() ? _getKern(glyph->second, following->second) : 0.0f;
            width += kern + glyph->second.xAdvance;
        }
        widest = std::max(widest, width);
        return Vector2(widest * scale, static_cast<float>(lines) * mLineHeight * scale);
    }

    float BitmapFont::_getKern(const GlyphInfo& first, const GlyphInfo& second) const
    {
        const std::map<std::string, float>::const_iterator found = mKerning.find(fontKerningKey(first.id, second.id));
        return found != mKerning.end() ? found->second : 0.0f;
    }

    // Takes the plain advance without kerning, which needs a neighbour. A break has no width but a
    // full line height; a code without a glyph measures nothing.
    Vector2 BitmapFont::measureCharacter(unsigned code, float scale) const
    {
        if (isFontLineBreak(code))
            return Vector2(0.0f, mLineHeight * scale);
        const std::map<unsigned, GlyphInfo>::const_iterator glyph = mGlyphs.find(code);
        if (glyph == mGlyphs.end())
            return Vector2(0.0f, 0.0f);
        return Vector2(glyph->second.xAdvance * scale, mLineHeight * scale);
    }

    // ---- wrapping ----

    std::string BitmapFont::wrapString(const std::string& text, float scale, float width) const
    {
        int lines = 1;
        return wrapString(lines, text, scale, width);
    }

    // Mode 1, which the constructor sets, breaks between words; any other value breaks between
    // characters.
    std::string BitmapFont::wrapString(int& lines, const std::string& text, float scale, float width) const
    {
        if (mWrapMode == 1)
            return _wrapStringAtWord(lines, text, scale, width);
        return _wrapStringAtChar(lines, text, scale, width);
    }

    // Breaks at blanks and puts words on a line while they fit; words themselves are not split, so
    // one wider than the line sticks out. lines is added to, not set, so callers pass 1 to end up
    // with the number of lines.
    std::string BitmapFont::_wrapStringAtWord(int& lines, const std::string& text, float scale, float width) const
    {
        if (measureString(text, scale).x <= width)
        {
            // The widest line fits, so only the breaks that the text brings are counted.
            lines += static_cast<int>(std::count(text.begin(), text.end(), '\n'));
            return text;
        }

        const float space = measureString(" ", scale).x;
        std::string result;
        float room = width;
        for (const std::string& word : StringHelper::split(text, ' '))
        {
            if (word.find('\n') == std::string::npos)
            {
                const float w = measureString(word, scale).x;
                // The blank behind a word is not part of the test, so a word may end exactly at
                // the edge. With a width of 100, a blank of 5 and words of 60 and 40, the first
                // leaves 35; the second breaks and leaves 55.
                if (w > room)
                {
                    ++lines;
                    result += "\n";
                    room = width - (space + w);
                }
                else
                {
                    room -= space + w;
                }
                result += word;
                result += " ";
                continue;
            }

            // A word with line breaks: each piece up to a break goes on the current line when it fits, and the
            // break starts a fresh one.
            std::size_t start = 0;
            for (std::size_t nl = word.find('\n'); nl != std::string::npos; nl = word.find('\n', start))
            {
                if (measureString(word.substr(start, nl - start), scale).x > room)
                {
                    ++lines;
                    result += "\n";
                }
                // The + 1 takes the line feed along, so the piece brings its own break.
                result.append(word, start, nl - start + 1);
                ++lines;
                room = width;
                start = nl + 1;
            }
            // Nothing is left when the word ends in a break; adding a blank then would indent the
            // next line.
            if (start < word.size())
            {
                const std::string rest = word.substr(start);
                result += rest;
                result += " ";
                room = width - (space + measureString(rest, scale).x);
            }
        }
        return result;
    }

    std::string BitmapFont::_wrapStringAtChar(int& lines, const std::string& text, float scale, float width) const
    {
        if (measureString(text, scale).x <= width)
            return text;

        std::string result;
        float room = width;
        for (unsigned pos = 0; pos < text.size(); ++pos)
        {
            const unsigned start = pos;
            const unsigned code = _getGlyphKey(pos, text);
            if (code == 0)
                break;
            if (code == 10 || code == 13)
            {
                ++lines;
                result += "\n";
                room = width;
                continue;
            }
            const float w = measureCharacter(code, scale).x;
            if (w > room)
            {
                ++lines;
                result += "\n";
                room = width;
            }
            // pos is on the character's last byte, so the whole sequence is copied: a two-byte
            // character at 4 gives start 4, pos 5 and two bytes.
            result.append(text, start, pos - start + 1);
            room -= w;
        }
        return result;
    }

    // ---- fitting ----

    std::string BitmapFont::wrapStringInSize(float& scaleOut, const std::string& text, float scale,
                                             const Vector2& box) const
    {
        // Stays the answer unless the search below runs; wrapping alone does not change the scale.
        scaleOut = scale;
        // A blank after every hyphen lets the word method break there; the blanks go again at the end.
        const std::string hyphenated = fontReplaceAll(text, "-", "- ");

        const Vector2 measured = measureString(hyphenated, scale);
        Logger::printf(kFontLogCategory, Logger::DEBUG, "[wrapStringInSize]: box -> %f, %f", measured.x, measured.y);
        std::string answer;
        if (!(measured.x > box.x) && !(measured.y > box.y))
        {
            answer = hyphenated;
        }
        else
        {
            int lines = 1;
            answer = wrapString(lines, hyphenated, scale, box.x);
            const float height = static_cast<float>(lines) * mLineHeight * scale;
            Logger::printf(kFontLogCategory, Logger::DEBUG, "[wrapStringInSize]: lines -> %i", lines);
            // The lower bound is the scale at which the same number of lines would just fill the
            // box: four lines that are 120 tall in a box of 60 give half the scale.
            if (height > box.y)
                answer = _recursiveBinaryMeasure(scaleOut, hyphenated, scale, scale * box.y / height, box);
        }

        if (answer.find('-') != std::string::npos)
            answer = removeFontHyphenBlanks(answer);
        return answer;
    }

    std::string BitmapFont::wrapStringInSize(int& /*lines*/, float& scaleOut, const std::string& text, float scale,
                                             const Vector2& box) const
    {
        return wrapStringInSize(scaleOut, text, scale, box);
    }

    // Searches between low and high for a scale at which the wrapped text is about as tall as the
    // box, wrapping anew at each step because the number of lines changes with the scale. With a
    // line height of 30, a box 60 tall, bounds 0.5 and 1 and three lines at each step, 0.75 gives
    // 67.5 and is too tall; high becomes 0.74, and 0.62 gives 55.8, which is accepted.
    std::string BitmapFont::_recursiveBinaryMeasure(float& scaleOut, const std::string& text, float high, float low,
                                                    const Vector2& box) const
    {
        // Every step halves the interval and moves one bound 0.01 past the middle, so the search ends. Where the
        // wrapping jumps a line between two scales no scale gives the box's height: the search then closes on
        // the jump, and the wrapping that fitted is the answer, not the one a line too tall.
        std::string fitted;
        float fittedScale = 0.0f;
        for (;;)
        {
            const float mid = (high + low) * 0.5f;
            scaleOut = mid;
            int lines = 1;
            const std::string wrapped = wrapString(lines, text, mid, box.x);
            const float height = static_cast<float>(lines) * mLineHeight * mid;
            Logger::printf(kFontLogCategory, Logger::DEBUG, "[_recursiveBinaryMeasure]: y_height -> %f", height);
            // Picks the answer once the bounds have met: a last try that is too tall gives way to
            // the latest one that fitted, together with its scale. If none has fitted, fittedScale
            // is still 0 and the last try is returned.
            const auto closed = [&]() {
                if (height > box.y && fittedScale > 0.0f)
                {
                    scaleOut = fittedScale;
                    return fitted;
                }
                return wrapped;
            };

            // Anything less than 5 units off is accepted, also when slightly over the box: 63
            // passes for a box of 60.
            if (std::fabs(height - box.y) < 5.0f)
            {
                Logger::printf(kFontLogCategory, Logger::DEBUG, "[_recursiveBinaryMeasure]: GOOD!");
                return wrapped;
            }
            if (!(low < high))
                return closed();
            if (height > box.y)
            {
                Logger::printf(kFontLogCategory, Logger::DEBUG, "[_recursiveBinaryMeasure]: TOO BIG!");
                const float next = mid - 0.01f;
                // At huge scales 0.01 is below the float's resolution; a bound that cannot move closes the search.
                if (!(next < high))
                    return closed();
                high = next;
            }
            else
            {
                Logger::printf(kFontLogCategory, Logger::DEBUG, "[_recursiveBinaryMeasure]: TOO SMALL!");
                // Kept as the answer for the case that no later, larger scale fits.
                fitted = wrapped;
                fittedScale = mid;
                const float next = mid + 0.01f;
                if (!(next > low))
                    return wrapped;
                low = next;
            }
        }
    }
}
