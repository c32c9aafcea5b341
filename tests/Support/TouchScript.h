#pragma once

#include <string>
#include <vector>

#include <Kelvane/Core/Vector2.h>

namespace PondleTest
{
    /// One line of a level's touch script (its "_win.touches" file): frame, finger, phase and place.
    struct ScriptedTouch
    {
        int frame;
        int finger;
        char phase;                ///< 'd' down, 'm' moved, 'u' up
        Kelvane::Vector2 fraction; ///< of the phone's 2:3 view of the level
    };

    /// The touches of the script at `path`, in file order; comment lines and lines that do not read are skipped,
    /// and a file that cannot be opened gives none.
    std::vector<ScriptedTouch> readTouchScript(const std::string& path);
}
