#include <Kelvane/Graphics/ScreenCoord.h>

namespace Kelvane
{
    // Zero until the shell reports the view; nothing draws or reads a layout before that.
    Vector2 ScreenCoord::sScreenSize(0.0f, 0.0f);
    Vector2 ScreenCoord::sDesignRes(0.0f, 0.0f);
    Vector2 ScreenCoord::sResConvert(0.0f, 0.0f);
    Vector2 ScreenCoord::sRealScreenSize(0.0f, 0.0f);
    Vector2 ScreenCoord::sRealScreenConvert(0.0f, 0.0f);

    Vector2 ScreenCoord::toScreen() const
    {
        return relative * sScreenSize + offset;
    }
}
