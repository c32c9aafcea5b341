/*
 * Draws a manager's widgets in three layer bands, flushing the batch after each one so that later
 * bands come out over earlier ones.
 */
#include <Pondle/Screens/MenuBands.h>

#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/Graphics/SpriteBatch.h>

namespace Pondle
{
    void drawMenuBands(Kelvane::SpriteBatch& batch, Kelvane::WidgetManager& manager)
    {
        const int bands[3][2] = {{-1, 5}, {6, 15}, {16, -1}};
        for (int band = 0; band < 3; ++band)
        {
            // The first band relies on the caller having started the batch.
            if (band > 0)
                batch.start(Kelvane::SpriteBatch::BM_OPTIMAL_LAYERED);
            manager.drawLayerRange(batch, bands[band][0], bands[band][1]);
            batch.flush();
        }
    }
}
