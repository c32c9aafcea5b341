/*
 * Draws single textured or plain quads immediately through fixed-function GL, without batching.
 * Both draw paths fill shared static arrays, point GL's client arrays at them and leave placement
 * to _drawPlaced, which fits a unit quad through the model-view matrix. GL reads the arrays only
 * when the draw call runs, so they must stay unchanged from the pointer calls until then. Angles
 * are in degrees here, whereas SpriteBatch takes radians.
 */
#include <Kelvane/Graphics/QuadHelper.h>

#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>

namespace Kelvane
{
    // In strip order, corners 0, 1, 2 and 1, 2, 3 form the two triangles; the texture coordinates
    // must follow the same order.
    const Vector2 QuadHelper::mVerts[4] = {Vector2(-0.5f, -0.5f), Vector2(0.5f, -0.5f), Vector2(-0.5f, 0.5f),
                                           Vector2(0.5f, 0.5f)};
    Vector2 QuadHelper::mCustomTexCoords[4] = {Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f), Vector2(0.0f, 0.0f),
                                               Vector2(1.0f, 0.0f)};
    Color QuadHelper::mColors[4] = {Color::White, Color::White, Color::White, Color::White};

    void QuadHelper::drawQuad(unsigned texture, const Vector2& centre, float angleDegrees, const Vector2& size,
                              const Rect& uvRect, unsigned, unsigned, const Color& colour, bool)
    {
        drawQuad(texture, centre, angleDegrees, size, uvRect, colour);
    }

    void QuadHelper::drawQuad(unsigned texture, const Vector2& centre, float angleDegrees, const Vector2& size,
                              const Rect& uvRect, const Color& colour)
    {
        const float x = uvRect.x;
        const float y = uvRect.y;
        const float w = uvRect.width;
        const float h = uvRect.height;
        // V runs against the quad's y: the corners at y -0.5 take the rectangle's y + h, those at
        // +0.5 its y.
        mCustomTexCoords[0] = Vector2(x, y + h);
        mCustomTexCoords[1] = Vector2(x + w, y + h);
        mCustomTexCoords[2] = Vector2(x, y);
        mCustomTexCoords[3] = Vector2(x + w, y);
        _setColours(colour);

        GraphicsGL::setBlending(true);
        GraphicsGL::setTextureEnabled(true);
        GraphicsGL::bindTexture(texture);
        gl().TexCoordPointer(2, GL_FLOAT, sizeof(Vector2), mCustomTexCoords);
        GraphicsGL::enableTextureClientState();
        gl().VertexPointer(2, GL_FLOAT, sizeof(Vector2), mVerts);
        GraphicsGL::enableVertexClientState();
        gl().ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Color), mColors);
        GraphicsGL::enableColorClientState();
        _drawPlaced(centre, angleDegrees, size);
    }

    void QuadHelper::drawQuadColored(const Vector2& centre, float angleDegrees, const Vector2& size,
                                     const Color& colour)
    {
        _setColours(colour);
        GraphicsGL::setBlending(true);
        GraphicsGL::setTextureEnabled(false);
        GraphicsGL::disableTextureClientState();
        gl().VertexPointer(2, GL_FLOAT, sizeof(Vector2), mVerts);
        GraphicsGL::enableVertexClientState();
        gl().ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Color), mColors);
        GraphicsGL::enableColorClientState();
        _drawPlaced(centre, angleDegrees, size);
    }

    void QuadHelper::_setColours(const Color& colour)
    {
        for (Color& c : mColors)
            c = colour;
    }

    // GL applies the last matrix call first, so the quad is scaled, then turned, then moved. For
    // size (20, 10) at 90 degrees, corner (0.5, 0.5) becomes (10, 5), then (-5, 10), and the
    // centre is added last. The matrix is restored afterwards, but the matrix mode stays at
    // model-view.
    void QuadHelper::_drawPlaced(const Vector2& centre, float angleDegrees, const Vector2& size)
    {
        gl().MatrixMode(GL_MODELVIEW);
        gl().PushMatrix();
        // Pushed back behind the projections' near plane, like the sprite batch's geometry.
        gl().Translatef(centre.x, centre.y, SpriteBatch::VISIBLE_DEPTH);
        gl().Rotatef(angleDegrees, 0.0f, 0.0f, 1.0f);
        gl().Scalef(size.x, size.y, 1.0f);
        gl().DrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        gl().PopMatrix();
    }
}
