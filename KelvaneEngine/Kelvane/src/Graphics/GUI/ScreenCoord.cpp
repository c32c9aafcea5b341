#include <Kelvane/Graphics/GUI/ScreenCoord.h>

namespace Kelvane
{
    // Zero until the shell reports the view; nothing draws before that.
    Vector2 ScreenCoord::sScreenSize(0.0f, 0.0f);

    Vector2 ScreenCoord::toScreen() const
    {
        return Vector2(mRelativeX * sScreenSize.x + mOffsetX, mRelativeY * sScreenSize.y + mOffsetY);
    }
}
