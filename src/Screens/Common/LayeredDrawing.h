#pragma once

namespace Kelvane
{
    class SpriteBatch;
    class WidgetManager;
}

namespace Pondle
{
    /// Draws the widgets of three layer bands into `batch`, which the caller has started with the screen's
    /// projection: layer 0 with the blending left by earlier drawing, layer 1 multiplied onto what lies below
    /// (destination colour, one minus source alpha), layers 2 and up premultiplied (one, one minus source
    /// alpha); each band is flushed, and the premultiplied blending stays set afterwards. The backdrops' shading
    /// pieces rely on the multiplying band.
    void drawMultipliedLayers(Kelvane::SpriteBatch& batch, Kelvane::WidgetManager& widgets);
}
