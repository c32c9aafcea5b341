/*
 * Turns a text file into touch records, one line at a time, keeping only complete ones.
 */
#include "TouchScript.h"

#include <fstream>
#include <sstream>

namespace PondleTest
{
    std::vector<ScriptedTouch> readTouchScript(const std::string& path)
    {
        std::ifstream file(path);
        std::vector<ScriptedTouch> script;
        std::string line;
        while (std::getline(file, line))
        {
            if (line.empty() || line[0] == '#')
                continue;
            std::istringstream fields(line);
            ScriptedTouch touch{};
            fields >> touch.frame >> touch.finger >> touch.phase >> touch.fraction.x >> touch.fraction.y;
            // A line with four fields leaves the stream failed and is dropped; text after the
            // fifth is ignored.
            if (fields)
                script.push_back(touch);
        }
        return script;
    }
}
