#pragma once

#include <string>

#include <Kelvane/Core/Vector2.h>

namespace Kelvane
{
    /// A text with its size, measured with a font at a scale when it was stored (not measured again later).
    struct TextLineInfo
    {
        std::string text;
        Vector2 size; ///< points
    };
}
