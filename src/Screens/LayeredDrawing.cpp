/*
 * Draws widget layer 0 normally, multiplies layer 1 onto it and draws the rest with premultiplied
 * blending. The caller must have started the batch.
 */
#include <Pondle/Screens/LayeredDrawing.h>

#include <GLES/gl.h>

#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/Graphics/GraphicsGL.h>
#include <Kelvane/Graphics/SpriteBatch.h>

namespace Pondle
{
    void drawMultipliedLayers(Kelvane::SpriteBatch& batch, Kelvane::WidgetManager& widgets)
    {
        widgets.drawLayerRange(batch, 0, 0);
        batch.flush();
        // The flush before each blend change matters: sprites still queued would otherwise be
        // drawn with the new mode.
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_DST_COLOR, GL_ONE_MINUS_SRC_ALPHA);
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        widgets.drawLayerRange(batch, 1, 1);
        batch.flush();
        Kelvane::GraphicsGL::setAlphaBlending(true, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
        widgets.drawLayerRange(batch, 2, -1);
        batch.flush();
    }
}
