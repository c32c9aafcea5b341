/*
 * Draws a filled slice of a circle as a fan of separate triangles around the centre. Each draw
 * refills shared static arrays with a unit circle in one colour, shortens the last triangle needed
 * so the slice ends at the exact angle, and lets the model matrix place, turn and size it. Because
 * the arrays are shared, two threads must not draw at the same time.
 */
#include <Kelvane/Graphics/CircleHelper.h>

#include <cmath>

#include <GLES/gl.h>

#include <Kelvane/Graphics/GLDispatch.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>
#include <Kelvane/Core/MathConstants.h>

namespace Kelvane
{
    namespace
    {
        const float SEGMENT_RADIANS = 0.19634955f; // 11.25 degrees
    }

    const float CircleHelper::mSegStep = 11.25f;
    Vector2 CircleHelper::mVerts[SEGMENTS * 3];
    Color CircleHelper::mVertColors[SEGMENTS * 3];

    void CircleHelper::_resetVerts(const Color& colour)
    {
        for (int i = 0; i < SEGMENTS; ++i)
        {
            const float a0 = static_cast<float>(i) * SEGMENT_RADIANS;
            const float a1 = static_cast<float>(i + 1) * SEGMENT_RADIANS;
            mVerts[i * 3] = Vector2(0.0f, 0.0f);
            // Angle 0 is (0, 1) and angles grow towards negative x. The rebuild is needed before
            // each draw, as the previous one may have moved a corner.
            mVerts[i * 3 + 1] = Vector2(-std::sin(a0), std::cos(a0));
            mVerts[i * 3 + 2] = Vector2(-std::sin(a1), std::cos(a1));
        }
        for (Color& c : mVertColors)
            c = colour;
    }

    void CircleHelper::drawFilledCircleSegment(const Vector2& centre, float angleDegrees, float radius,
                                               float sweepDegrees, bool keepY, const Color& colour)
    {
        _resetVerts(colour);
        // A negative sweep would address the triangle before the first: it draws nothing visible instead.
        if (sweepDegrees < 0.0f)
            sweepDegrees = 0.0f;
        // A sweep of 100 gives k = 8.89 and n = 8: the ninth triangle spans 90 to 101.25, so its
        // last corner is pulled back to 100 and nine are drawn. A sweep of 45 gives exactly 4, and
        // the fifth triangle collapses to no area. From 360 on there is nothing to shorten.
        const float k = sweepDegrees / mSegStep;
        const int n = static_cast<int>(k);
        int triangles = n;
        if (n <= SEGMENTS - 1)
        {
            const float a = k * mSegStep * MathConstants::DEG_TO_RAD;
            mVerts[n * 3 + 2] = Vector2(-std::sin(a), std::cos(a));
            triangles = n + 1;
        }
        if (triangles > SEGMENTS)
            triangles = SEGMENTS;

        // Switches blending on with whatever factors were set last.
        GraphicsGL::setBlending(true);
        GraphicsGL::setTextureEnabled(false);
        // An enabled texture-coordinate array would be read for all 96 vertices from whatever pointer an earlier
        // draw left behind.
        GraphicsGL::disableTextureClientState();
        gl().VertexPointer(2, GL_FLOAT, sizeof(Vector2), mVerts);
        GraphicsGL::enableVertexClientState();
        gl().ColorPointer(4, GL_UNSIGNED_BYTE, sizeof(Color), mVertColors);
        GraphicsGL::enableColorClientState();

        gl().MatrixMode(GL_MODELVIEW);
        gl().PushMatrix();
        // Pushed back behind the projections' near plane, like the sprite batch's geometry.
        gl().Translatef(centre.x, centre.y, SpriteBatch::VISIBLE_DEPTH);
        gl().Rotatef(angleDegrees, 0.0f, 0.0f, 1.0f);
        // Applied to the vertices first, before the turn and the shift. Without keepY the slice is
        // mirrored, so it starts from negative y.
        gl().Scalef(radius, keepY ? radius : -radius, 1.0f);
        gl().DrawArrays(GL_TRIANGLES, 0, 3 * triangles);
        GraphicsGL::disableVertexClientState();
        GraphicsGL::disableColorClientState();
        gl().PopMatrix();
    }
}
