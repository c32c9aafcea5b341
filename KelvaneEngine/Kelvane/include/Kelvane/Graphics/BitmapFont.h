#pragma once

#include <map>
#include <string>
#include <vector>

#include <Kelvane/Containers/SharedPtr.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Core/Rect.h>
#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class Callback;
    class Texture;
    class XMLDocument;

    /// A font of pre-rendered glyph images on one or more page textures, read from an XML font file (root "font":
    /// "info", "common", "pages", "chars", "kernings"; every size in the file is multiplied by the optional
    /// "drawScale" of "common"). It hands the sprite batch the glyph of each UTF-8 character and measures, wraps
    /// and fits text. Sizes are in the units the text is drawn in (the file's pixels times the draw scale) times
    /// the `scale` arguments. Created and owned by the FontManager, which also supplies the page textures.
    class BitmapFont
    {
    public:
        /// One glyph.
        struct GlyphInfo
        {
            unsigned id = 0;     ///< the code point
            Rect uvRect;         ///< the glyph's area on its page, in texture coordinates (pixels / page size)
            Vector2 size;        ///< drawn size: pixel size times the draw scale
            Vector2 offset;      ///< drawing offset from the pen position, times the draw scale
            float xAdvance = 0;  ///< pen advance, times the draw scale
            int page = 0;        ///< index into mPageTextures
        };

        /// Handed to the load callback; lives for the call only.
        struct FontLoadedParameters
        {
            int result;       ///< 1 when the file was read and parsed, 3 when it was not found
            BitmapFont* font; ///< the font itself
        };

        /// An empty font: no glyphs, no pages, draw scale 1, line height and base 0.
        BitmapFont();
        /// Releases the page textures, the callback and the glyphs.
        ~BitmapFont();
        BitmapFont(const BitmapFont&) = delete;
        BitmapFont& operator=(const BitmapFont&) = delete;

        /// Keeps `callback` and reads the font file at `path` through the FileManager; done when this returns.
        /// The callback receives FontLoadedParameters: 1 when loaded, 3 when the file was not found. A file that
        /// is not a font document leaves the font empty and the callback is not invoked.
        void load(std::string path, SharedPtr<Callback> callback);
        /// The FileManager's read callback (ReadFileCallbackParameters*): parses the file and frees its buffer.
        void _xmlFileLoaded(void* params);

        /// Decodes the UTF-8 character that starts at byte `pos` and leaves `pos` on its last byte (step on with
        /// pos + 1). A malformed or cut-off sequence yields its first byte's value as a one-byte character; at or
        /// past the end of `text` the result is 0.
        unsigned _getGlyphKey(unsigned& pos, const std::string& text) const;
        /// The glyph of the character at `pos` (advancing `pos` as _getGlyphKey); a missing one is logged and
        /// replaced by "?" or else the lowest glyph. A font without glyphs answers a zero glyph.
        const GlyphInfo& getGlyph(unsigned& pos, const std::string& text) const;
        /// Adds (or replaces) glyph `code` cut from `pixelRect` (pixels) of `texture` (must not be empty), drawn at
        /// `size` with `offset` and `xAdvance` (unscaled units); a glyph taller than the line is shrunk to it. A
        /// texture that is not yet a page of the font becomes a picture page (see isPicturePage).
        void addGlyphKey(unsigned code, const Rect& pixelRect, const Vector2& size, const Vector2& offset,
                         float xAdvance, SharedPtr<Texture> texture);

        /// Whether `page` is a picture page: one added by addGlyphKey, whose glyphs (icons) keep their own colours
        /// and take only the opacity of the text they stand in.
        bool isPicturePage(int page) const;

        /// Width of the widest line and height of all lines (line height each) of `text` at `scale`, with kerning.
        Vector2 measureString(const std::string& text, float scale) const;
        /// The kerning to add between two glyphs (already times the draw scale); 0 when the file has none.
        float _getKern(const GlyphInfo& first, const GlyphInfo& second) const;
        /// One character's advance and the line height at `scale`; (0, line height) for line breaks, (0, 0) for a
        /// character without glyph.
        Vector2 measureCharacter(unsigned code, float scale) const;

        /// `text` with "\n" inserted so that its lines fit `width` at `scale`, at words or characters (mWrapMode).
        std::string wrapString(const std::string& text, float scale, float width) const;
        /// The same, adding the number of line breaks to `lines`.
        std::string wrapString(int& lines, const std::string& text, float scale, float width) const;
        /// Breaks between words (at blanks); each word is followed by one blank in the result.
        std::string _wrapStringAtWord(int& lines, const std::string& text, float scale, float width) const;
        /// Breaks between any two characters; kerning is not taken into account.
        std::string _wrapStringAtChar(int& lines, const std::string& text, float scale, float width) const;

        /// Wraps `text` (also after hyphens) to fit `box` at `scale`, shrinking the scale when the lines are too
        /// tall; `scaleOut` receives the scale the result is meant to be drawn at.
        std::string wrapStringInSize(float& scaleOut, const std::string& text, float scale, const Vector2& box) const;
        /// The same; `lines` is not used.
        std::string wrapStringInSize(int& lines, float& scaleOut, const std::string& text, float scale,
                                     const Vector2& box) const;
        /// Searches between the scales `high` and `low` for one at which the wrapped text is as tall as the box
        /// (within 5 units); returns that wrapping and sets `scaleOut`.
        std::string _recursiveBinaryMeasure(float& scaleOut, const std::string& text, float high, float low,
                                            const Vector2& box) const;

        std::string mName;                          ///< the file's "face"
        std::map<unsigned, GlyphInfo> mGlyphs;      ///< glyphs by code point
        std::map<std::string, float> mKerning;      ///< kerning amounts under "first_second" code points
        std::vector<std::string> mPageFiles;        ///< page image file names, in file order
        std::vector<SharedPtr<Texture>> mPageTextures; ///< page textures; a glyph's page indexes this
        std::vector<int> mPicturePages;             ///< the indexes of the pages addGlyphKey added
        float mDrawScale;                           ///< the file's "drawScale" (1 when absent)
        float mLineHeight;                          ///< "lineHeight" times the draw scale
        float mBase;                                ///< "base" times the draw scale
        int mWrapMode;                              ///< 1: wrapString breaks at words; otherwise at characters
        VertexColorBlendMode mBlendMode;            ///< how the sprite batch blends this font's glyphs
        SharedPtr<Callback> mLoadedCallback;        ///< the callback given to load

        /// The bytes of the character last decoded, shared by all fonts (one decoding at a time).
        static unsigned char mUTF8Bytes[4];

    private:
        /// Reads the face name, draw scale and line metrics; returns the page size (1 x 1 when missing or damaged).
        Vector2 _readCommon(const XMLDocument& document, const std::string& path);
        /// Reads the page texture file names, in file order.
        void _readPages(const XMLDocument& document);
        /// Reads the glyphs with texture coordinates in `pageSize`, then adds the glyphs of line breaks and the end.
        void _readGlyphs(const XMLDocument& document, const Vector2& pageSize, const std::string& path);
        /// Reads the kerning amounts of character pairs.
        void _readKernings(const XMLDocument& document);
        /// Tells the load callback, if any, how the load ended.
        void _reportLoaded(int result);
        void _logGlyph(const GlyphInfo& glyph) const;
    };
}
