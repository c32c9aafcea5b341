// The sprite batch's text drawing: bitmap-font glyph quads, justified and optionally clipped.

#include <Kelvane/Graphics/SpriteBatch.h>

#include <cmath>

#include <Kelvane/Graphics/BitmapFont.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Core/StringHelper.h>

namespace Kelvane
{
    namespace
    {
        // Marks that no page texture has been bound to the walk yet. Both string walks start with
        // it, so the first drawable glyph looks up its draw action.
        const GLuint NO_PAGE = ~0u;

        // Takes a decoded character code, not a byte: 10 is line feed, 13 carriage return and
        // 0x2028 the Unicode line separator, which does not fit in a single char.
        bool isLineBreak(unsigned code) { return code == 10 || code == 13 || code == 0x2028; }

        // The vertex colour of one glyph: a picture (an icon added to the font) keeps its own colours and takes
        // only the text's opacity, as white of that opacity does; letters take the text's colour.
        Color glyphInk(const BitmapFont& font, const BitmapFont::GlyphInfo& glyph, const Color& colour)
        {
            // With a text alpha of 0.5 a picture gets (0.5, 0.5, 0.5, 0.5) whatever the text's
            // hue, so red text does not tint an icon red.
            return font.isPicturePage(glyph.page) ? Color(colour.a, colour.a, colour.a, colour.a) : colour;
        }

        // A unit vector, or the vector itself when it is (nearly) zero.
        Vector2 unitOrSame(const Vector2& v)
        {
            // The threshold keeps a vanishing length out of the division, which would otherwise
            // yield infinities or NaN.
            const float length = v.length();
            return length > 1e-8f ? v / length : v;
        }
    }

    void SpriteBatch::drawString(BitmapFont* font, const std::string& text, const Vector2& position, float angle,
                                 float scale, const Color& colour, Justification justification)
    {
        // The test relies on the enumerator order: every mode from BM_IMMEDIATE to BM_OPTIMAL
        // inclusive is accepted. Passing __func__ hands over the name of the public method that
        // was called.
        _requireModes(mMode >= BM_IMMEDIATE && mMode <= BM_OPTIMAL, __func__);
        // Must come before the drawing, because _pageAction files the glyphs under mCurrentLayer.
        _takeLayer();
        _drawString(font, text, position, angle, scale, colour, justification);
    }

    void SpriteBatch::drawString(int layer, BitmapFont* font, const std::string& text, const Vector2& position,
                                 float angle, float scale, const Color& colour, Justification justification)
    {
        _requireModes(mMode >= BM_IMMEDIATE && mMode <= BM_OPTIMAL, __func__);
        _takeLayer(layer);
        _drawString(font, text, position, angle, scale, colour, justification);
    }

    void SpriteBatch::drawStringClipped(int layer, BitmapFont* font, const std::string& text,
                                        const Vector2& position, const Rect& clip, float angle, float scale,
                                        const Color& colour, Justification justification)
    {
        _requireModes(mMode >= BM_IMMEDIATE && mMode <= BM_OPTIMAL, __func__);
        _takeLayer(layer);
        _drawStringClip(font, text, position, clip, angle, scale, colour, justification);
    }

    // Picks the routine for the justification; anything other than centre or right is drawn as
    // left. A null font draws nothing, but by then the public caller has already checked the mode
    // and taken a layer.
    void SpriteBatch::_drawString(BitmapFont* font, const std::string& text, const Vector2& position, float angle,
                                  float scale, const Color& colour, Justification justification)
    {
        if (!font)
            return;
        if (justification == JUSTIFY_CENTER)
            _drawStringCenter(font, text, position, angle, scale, colour);
        else if (justification == JUSTIFY_RIGHT)
            _drawStringRight(font, text, position, angle, scale, colour);
        else
            _drawStringLeft(font, text, position, angle, scale, colour);
    }

    void SpriteBatch::_drawStringClip(BitmapFont* font, const std::string& text, const Vector2& position,
                                      const Rect& clip, float angle, float scale, const Color& colour,
                                      Justification justification)
    {
        if (!font)
            return;
        if (justification == JUSTIFY_CENTER)
            _drawStringCenterClip(font, text, position, clip, angle, scale, colour);
        else if (justification == JUSTIFY_RIGHT)
            _drawStringRightClip(font, text, position, clip, angle, scale, colour);
        else
            _drawStringLeftClip(font, text, position, clip, angle, scale, colour);
    }

    void SpriteBatch::_drawStringCenter(BitmapFont* font, const std::string& text, const Vector2& position,
                                        float angle, float scale, const Color& colour)
    {
        const Vector2 axis = unitOrSame(Vector2(std::cos(angle), std::sin(angle)));
        // The text direction turned by a quarter: (0, 1) at angle 0, so y grows downwards and
        // successive lines stack that way.
        const Vector2 down = unitOrSame(Vector2(-std::sin(angle), std::cos(angle)));
        Vector2 offset(0.0f, 0.0f);
        for (const std::string& line : StringHelper::split(text, '\n'))
        {
            const Vector2 measured = font->measureString(line, scale);
            _drawStringLeft(font, line, position + offset - axis * (measured.x * 0.5f), angle, scale, colour);
            // The step is the measured height of the line just drawn, already scaled by
            // measureString, so scale is not applied again here.
            offset += down * measured.y;
        }
    }

    // Measures the whole text as one block and moves the start back by that width in x: with
    // position.x 300 and a width of 120, drawing begins at x 180.
    void SpriteBatch::_drawStringRight(BitmapFont* font, const std::string& text, const Vector2& position,
                                       float angle, float scale, const Color& colour)
    {
        const Vector2 measured = font->measureString(text, scale);
        _drawStringLeft(font, text, position - Vector2(measured.x, 0.0f), angle, scale, colour);
    }

    // Finds the draw action for a glyph's page. The caller keeps currentTexture and current
    // between glyphs, so a run of glyphs on one texture needs a single lookup.
    SpriteBatch::DrawAction* SpriteBatch::_pageAction(BitmapFont* font, int page, GLuint& currentTexture,
                                                      DrawAction* current)
    {
        // A glyph on a page without a texture cannot be drawn; it is skipped (its advance still counts).
        if (page < 0 || static_cast<std::size_t>(page) >= font->mPageTextures.size() || !font->mPageTextures[page])
            return nullptr;
        const GLuint name = font->mPageTextures[page]->getName();
        // The null test matters after a skipped glyph: currentTexture still holds the earlier name
        // while the caller's action has become null, and without the test the following glyphs on
        // that texture would be lost.
        if (current && name == currentTexture)
            return current;
        currentTexture = name;
        return _getDrawActionForTextureOnLayer(mCurrentLayer, name, DRAWMODE_STRIP);
    }

    // Walks the text one character at a time, keeping a pen that moves along the rotated baseline.
    // The other unclipped justifications end up here after shifting the start position.
    void SpriteBatch::_drawStringLeft(BitmapFont* font, const std::string& text, const Vector2& position,
                                      float angle, float scale, const Color& colour)
    {
        const float c = std::cos(angle);
        const float s = std::sin(angle);
        const Vector2 down(-s, c);
        const Vector2 along(c, s);
        Vector2 pen = position;
        int line = 1;
        GLuint currentTexture = NO_PAGE;
        DrawAction* action = nullptr;
        for (unsigned pos = 0;; ++pos)
        {
            const unsigned start = pos;
            // Reading the key can move pos when a character takes several bytes, hence the saved
            // start. Code 0 is the only way out of the loop.
            const unsigned code = font->_getGlyphKey(pos, text);
            if (code == 0)
                break;
            if (isLineBreak(code))
            {
                // Computed from position rather than from the pen, which returns to the line's
                // start and avoids accumulated rounding. With mLineHeight 20 and scale 2, the
                // first break lands 40 below position and the second 80.
                pen = position + down * (static_cast<float>(line) * font->mLineHeight * scale);
                ++line;
                continue;
            }
            // Rewinds so that getGlyph decodes the same character again; the loop's ++pos then
            // steps on to the next one.
            pos = start;
            const BitmapFont::GlyphInfo& glyph = font->getGlyph(pos, text);
            action = _pageAction(font, glyph.page, currentTexture, action);
            if (action)
                _drawGlyph(*action, font, glyph.uvRect, pen, glyph.offset, glyph.size, angle, scale,
                           glyphInk(*font, glyph, colour));
            // Stays outside the test on action, so a skipped glyph leaves a gap of its own width.
            // An xAdvance of 10 at scale 2 moves the pen 20.
            pen += along * (glyph.xAdvance * scale);
        }
    }

    void SpriteBatch::_drawGlyph(DrawAction& action, BitmapFont* font, const Rect& uvRect, const Vector2& pen,
                                 const Vector2& offset, const Vector2& size, float angle, float scale,
                                 const Color& colour)
    {
        // The glyph's place is not rotated with the text; only the quad turns about its own centre.
        const Vector2 centre = pen + (offset + size * 0.5f) * scale;
        // The quad is passed by centre and full size. Offset (1, 2) and size (8, 12) at scale 2
        // put the centre at pen + (10, 16), with a quad of 16 by 24.
        _addQuadToBatchUVRect(action.vertices, action.sections, uvRect, centre, std::cos(angle), std::sin(angle),
                              size * scale, colour, font->mBlendMode);
    }

    // Unlike _drawStringCenter, this measures the text as a single block and shifts it once, by
    // half that width in x.
    void SpriteBatch::_drawStringCenterClip(BitmapFont* font, const std::string& text, const Vector2& position,
                                            const Rect& clip, float angle, float scale, const Color& colour)
    {
        const Vector2 measured = font->measureString(text, scale);
        _drawStringLeftClip(font, text, position - Vector2(measured.x * 0.5f, 0.0f), clip, angle, scale, colour);
    }

    void SpriteBatch::_drawStringRightClip(BitmapFont* font, const std::string& text, const Vector2& position,
                                           const Rect& clip, float angle, float scale, const Color& colour)
    {
        const Vector2 measured = font->measureString(text, scale);
        _drawStringLeftClip(font, text, position - Vector2(measured.x, 0.0f), clip, angle, scale, colour);
    }

    // The same walk as _drawStringLeft, with the same rewind of pos, but each glyph is cut against
    // clip, which is given in the same coordinates as position.
    void SpriteBatch::_drawStringLeftClip(BitmapFont* font, const std::string& text, const Vector2& position,
                                          const Rect& clip, float angle, float scale, const Color& colour)
    {
        const Vector2 along(std::cos(angle), std::sin(angle));
        Vector2 pen = position;
        GLuint currentTexture = NO_PAGE;
        DrawAction* action = nullptr;
        for (unsigned pos = 0;; ++pos)
        {
            const unsigned start = pos;
            const unsigned code = font->_getGlyphKey(pos, text);
            if (code == 0)
                break;
            if (isLineBreak(code))
            {
                // Clipped text steps lines by the font's base, unrotated.
                pen.x = position.x;
                pen.y += font->mBase * scale;
                continue;
            }
            pos = start;
            const BitmapFont::GlyphInfo& glyph = font->getGlyph(pos, text);
            action = _pageAction(font, glyph.page, currentTexture, action);
            if (action)
                _drawGlyphClip(*action, font, glyph.uvRect, pen, glyph.offset, glyph.size, clip, angle, scale,
                               glyphInk(*font, glyph, colour));
            pen += along * (glyph.xAdvance * scale);
        }
    }

    // Cuts the glyph's upright rectangle against clip, first horizontally, then vertically,
    // trimming the texture rectangle in proportion so the picture is not stretched. The horizontal
    // step fills centre, quadSize and uv for the full height; the vertical step then adjusts them,
    // so the order matters.
    void SpriteBatch::_drawGlyphClip(DrawAction& action, BitmapFont* font, const Rect& uvRect, const Vector2& pen,
                                     const Vector2& offset, const Vector2& size, const Rect& clip, float angle,
                                     float scale, const Color& colour)
    {
        const Vector2 o = offset * scale;
        const Vector2 z = size * scale;
        const float left = pen.x + o.x;
        const float right = left + z.x;
        const float top = pen.y + o.y;
        const float bottom = top + z.y;
        const float clipRight = clip.x + clip.width;
        const float clipBottom = clip.y + clip.height;

        Vector2 centre(0.0f, 0.0f);
        Vector2 quadSize(0.0f, 0.0f);
        Rect uv(0.0f, 0.0f, 0.0f, 0.0f);

        // Horizontally the right cut lies one unit inside the clip rectangle.
        if (left >= clip.x && left < clipRight && right >= clipRight - 1.0f)
        {
            // With a clip from 0 to 100 and a glyph 20 wide at left 90, k is 9: the quad covers 90
            // to 99 and uses 9/20 of the texture width. This case is tested before the full fit,
            // so a glyph ending at 99.5 is trimmed too.
            const float k = clipRight - 1.0f - left;
            centre = Vector2(left + k / 2.0f, top + z.y / 2.0f);
            quadSize = Vector2(k, z.y);
            uv = Rect(uvRect.x, uvRect.y, uvRect.width * k / z.x, uvRect.height);
        }
        else if (left >= clip.x && right <= clipRight)
        {
            centre = Vector2(left + z.x / 2.0f, top + z.y / 2.0f);
            quadSize = z;
            uv = uvRect;
        }
        else if (left < clip.x && clip.x < right)
        {
            // Here k is the visible part on the right. With clip.x 0 and a glyph 20 wide at left
            // -5, k is 15 and the centre 7.5; the texture rectangle loses its first quarter,
            // keeping its right edge.
            const float k = right - clip.x;
            centre = Vector2(right - k / 2.0f, top + z.y / 2.0f);
            quadSize = Vector2(k, z.y);
            const float width = uvRect.width * k / z.x;
            uv = Rect(uvRect.x + uvRect.width - width, uvRect.y, width, uvRect.height);
        }
        else
        {
            return; // outside horizontally: nothing visible
        }

        if (top >= clip.y && top < clipBottom && bottom >= clipBottom)
        {
            // The bottom cut lies on the clip edge itself, without the one unit margin. With
            // clipBottom 50, top 40 and height 20, k is 10, so the upper half is drawn, centred at
            // y 45.
            const float k = clipBottom - top;
            quadSize.y = k;
            centre.y = top + k / 2.0f;
            uv.height = uvRect.height * k / z.y;
        }
        else if (top >= clip.y && bottom <= clipBottom)
        {
            centre.y = top + z.y / 2.0f;
            quadSize.y = z.y;
            uv.height = uvRect.height;
        }
        else if (top >= clip.y)
        {
            return; // entirely below
        }
        else if (clip.y < bottom)
        {
            // The top is cut off, so the centre and the texture's start move down from their
            // full-height values. With clip.y 0, top -5 and height 20, k is 15: centre.y goes from
            // 5 to 7.5 and uv.y skips a quarter of the height.
            const float k = bottom - clip.y;
            centre.y += (z.y - k) / 2.0f;
            uv.y += uvRect.height - uvRect.height * k / z.y;
            uv.height = uvRect.height * k / z.y;
            quadSize.y = k;
        }
        else
        {
            return; // entirely above
        }

        // Rotation comes after the cut: what is left of the glyph turns about the centre of the
        // remaining piece.
        _addQuadToBatchUVRect(action.vertices, action.sections, uv, centre, std::cos(angle), std::sin(angle),
                              quadSize, colour, font->mBlendMode);
    }
}
