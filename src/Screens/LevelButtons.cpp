/*
 * Helpers that dress the buttons of a level list: they copy a look from a template button, write
 * the level number, swap in a clear texture or place a collectible badge. The templates are
 * widgets of the same manager, found by id, and a missing one leaves the target as it is.
 */
#include <Pondle/Screens/LevelButtons.h>

#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/GUI/WidgetManager.h>
#include <Kelvane/GUI/Widgets/Widget_Label.h>
#include <Kelvane/GUI/Widgets/Widget_PushButton.h>
#include <Kelvane/Graphics/Textures/Texture.h>
#include <Kelvane/Graphics/Textures/TextureManager.h>
#include <Pondle/Core/GameSettings.h>
#include <Pondle/Screens/LevelList.h>
#include <Pondle/Screens/ScreenSettings.h>

using Kelvane::Vector2;

namespace Pondle
{
    // The type tag is checked before the static_cast, so a missing widget or one of another type
    // gives null.
    Kelvane::Widget_PushButton* LevelButtons::button(const Kelvane::WidgetManager& manager, int id)
    {
        Kelvane::Widget* widget = manager.getWidget(id);
        return widget && widget->mType == Kelvane::WT_PUSH_BUTTON ? static_cast<Kelvane::Widget_PushButton*>(widget)
                                                                  : nullptr;
    }

    void LevelButtons::applyLook(Kelvane::Widget_PushButton& target, const Kelvane::WidgetManager& manager, int lookId)
    {
        const Kelvane::Widget_PushButton* look = button(manager, lookId);
        if (!look)
            return;
        target.mNormalTexture = look->mNormalTexture;
        target.mHilightTexture = look->mHilightTexture;
        // The tile is applied after both textures are set, so that it works from the new ones.
        target._applyTile();
    }

    void LevelButtons::showNumber(Kelvane::Widget_PushButton& target, int row)
    {
        // Rows count from 0 and the shown numbers from 1, so row 0 reads "1".
        target.mText = std::to_string(row + 1);
        target._resizeFont();
    }

    void LevelButtons::makeTransparent(Kelvane::Widget_PushButton& target)
    {
        const Kelvane::SharedPtr<Kelvane::Texture> clear =
            Kelvane::TextureManager::getManager()->getTexture("/Pondle/Textures/clear.webp");
        const Vector2 real = clear ? clear->getRealSize() : Vector2(0.0f, 0.0f);
        const float sx = target.getLocalScale2D().x;
        // The width scale is kept and the height scale follows the texture's proportions: a 200 by
        // 100 texture at scale 2 gives 1. A missing texture or one of zero width falls back to
        // equal scales, which avoids a division by zero.
        target.setLocalScale2D(Vector2(sx, real.x > 0.0f ? sx * real.y / real.x : sx));
        target.mNormalTexture = clear;
        target._applyTile();
    }

    Vector2 LevelButtons::scaledSize(const Kelvane::Widget& widget)
    {
        return widget.mBaseSize * widget.getWorldScale2D();
    }

    // Clones the template badge under an id that depends on the row. With the template at (110,
    // 60), the first button at (100, 50) and the target at (300, 50), the badge lands at (310,
    // 60).
    void LevelButtons::addBadge(Kelvane::WidgetManager& manager, const Kelvane::Widget& target, int row,
                                const std::string& collectible, bool withPicture)
    {
        auto* badge = dynamic_cast<Kelvane::Widget_Label*>(manager.getWidget(BADGE_TEMPLATE));
        const Kelvane::Widget* first = manager.getWidget(LevelList::FIRST_BUTTON_ID);
        const int n = collectible.empty() ? -1 : GameSettings::getCollectibleTextureIndex(collectible);
        if (!badge || !first || n == -1)
            return;
        std::string picture;
        const Kelvane::Widget* holder = manager.getWidget(FIRST_COLLECTIBLE_HOLDER + n);
        // Without a holder or its texture the name stays empty, and the badge is still made.
        if (withPicture && holder && holder->getTexture(0))
            picture = Kelvane::StringHelper::removePath(holder->getTexture(0)->getFileName());
        Kelvane::Widget_Label* clone = ScreenSettings::copyAndFormatLabel(badge, FIRST_BADGE + row, 0, Vector2(0.0f, 0.0f),
                                                                          "", picture, false, false, true);
        if (!clone)
            return;
        clone->setLayer(badge->getLayer());
        // The badge keeps the place relative to its button that the template has relative to the first one.
        clone->setLocalPosition2D(badge->getWorldPosition2D() - first->getWorldPosition2D() + target.getWorldPosition2D());
        manager.addWidget(clone, 5);
    }
}
