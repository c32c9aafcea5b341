#pragma once

#include <functional>
#include <string>
#include <vector>

#include <Pondle/Platform/Shell/DeviceHelpers.h>

namespace Pondle
{
    /// How one run of the program goes, from its arguments and environment:
    ///   --headless | --windowed     force the mode (default: windowed when a display is named)
    ///   --frames N                  display refreshes to run (headless default 600, windowed 0 = until closed)
    ///   --script FILE               touches and lifecycle events by refresh (ShellScript)
    ///   --png FILE                  writes the last frame there; with --png-every K also every Kth refresh
    ///   --data-dir DIR              the user's folder (PONDLE_DATA_DIR, else $XDG_DATA_HOME/pondle, else
    ///                               ~/.local/share/pondle)
    ///   --bundle DIR                the folder holding Content (default: the program's own folder)
    ///   --model TEXT --phone --tablet --scale S --size WxH   the device (PONDLE_DEVICE_MODEL,
    ///                               PONDLE_DEVICE_IDIOM=phone|tablet, PONDLE_SCREEN_SCALE, PONDLE_VIEW_SIZE)
    ///   --language CODE             the preferred language (else LANGUAGE, LC_ALL, LC_MESSAGES, LANG)
    ///   --url URL                   a URL command of the game's scheme, carried out once the game has loaded
    ///   --developer-menu            opens the developer menu once the game has loaded (a developer build only)
    ///   --developer-screen ID       opens screen ID (500..554) the same way, e.g. 530 the performance test
    ///   --verbose                   engine log lines from INFO on after the boot
    /// Settings (hosts, keys, switches) come from the environment and the settings file (ShellSettings).
    struct ShellOptions
    {
        enum Mode
        {
            MODE_AUTO,
            MODE_HEADLESS,
            MODE_WINDOWED
        };

        /// Reads environment variables by name; null for an unset one.
        using Environment = std::function<const char*(const char*)>;

        Mode mode = MODE_AUTO;
        long long frames = -1; ///< -1: the mode's default
        std::string scriptPath;
        std::string pngPath;
        long long pngEvery = 0;
        std::string dataDir;
        std::string bundleDir;
        DeviceProfile device;
        std::string language = "en";       ///< the preferred language's code
        std::string localeIdentifier = "en_US";
        std::string url;                   ///< a URL command to deliver at start; empty for none
        unsigned int developerScreen = 0;  ///< the screen to open once the game has loaded; 0 for none
        bool verbose = false;
        bool help = false;

        /// Reads `arguments` (without the program's name) over the environment; false with `error` for an
        /// argument that is unknown, lacks its value or has a value out of range.
        bool parse(const std::vector<std::string>& arguments, const Environment& environment, std::string& error);
        /// Whether a display server is named in the environment.
        static bool displayNamed(const Environment& environment);
        /// The text of --help.
        static const char* usage();
        /// Whether this program was built with the developer screens (the CMake option PONDLE_DEVELOPER_BUILD);
        /// without them the developer options are refused.
        static bool developerScreensBuilt();

    private:
        bool _readEnvironment(const Environment& environment, std::string& error);
        bool _readDevice(const std::string& option, const std::string& value, std::string& error);
        bool _readDeveloperScreen(const std::string& option, const std::string& value, std::string& error);
    };
}
