#pragma once

#include <string>

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    class Widget;
    class WidgetManager;
    class Widget_PushButton;
}

namespace Pondle
{
    /// How a level select dresses its level buttons from the look widgets of its layout. Static; main thread.
    class LevelButtons
    {
    public:
        /// The template label of the collectible badges and the first badge id (500 + row).
        static constexpr int BADGE_TEMPLATE = 499;
        static constexpr int FIRST_BADGE = 500;
        /// The holder of collectible n's picture is 390 + n.
        static constexpr int FIRST_COLLECTIBLE_HOLDER = 390;

        /// The push button `id` of `manager`, or null.
        static Kelvane::Widget_PushButton* button(const Kelvane::WidgetManager& manager, int id);
        /// Gives `button` the normal and highlight textures of look widget `lookId` (nothing when it is missing).
        static void applyLook(Kelvane::Widget_PushButton& button, const Kelvane::WidgetManager& manager, int lookId);
        /// Shows the row's number (row + 1), fitted to the button.
        static void showNumber(Kelvane::Widget_PushButton& button, int row);
        /// A locked calendar level: the button turns transparent, keeping the width of its scale.
        static void makeTransparent(Kelvane::Widget_PushButton& button);
        /// The button's base size times its world scale, in points.
        static Kelvane::Vector2 scaledSize(const Kelvane::Widget& widget);
        /// Clones the badge template as badge 500 + `row` on `button` with the picture of `collectible` (none
        /// when `withPicture` is false); nothing for an empty or unknown collectible or a missing template.
        static void addBadge(Kelvane::WidgetManager& manager, const Kelvane::Widget& button, int row,
                             const std::string& collectible, bool withPicture);

    private:
        LevelButtons() = delete;
    };
}
