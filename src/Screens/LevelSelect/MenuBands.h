#pragma once

namespace Kelvane
{
    class SpriteBatch;
    class WidgetManager;
}

namespace Pondle
{
    /// Draws `manager`'s widgets in the three batches the select screens use, widget layers up to 5, 6 to 15 and
    /// 16 and above, under the projection already set; the first goes into `batch` as started, the others are
    /// started here, and each is flushed.
    void drawMenuBands(Kelvane::SpriteBatch& batch, Kelvane::WidgetManager& manager);
}
