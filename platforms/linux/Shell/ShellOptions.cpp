/*
 * Builds the configuration of one run in layers, a later one overwriting an earlier: the field
 * defaults, then the environment, then the arguments from left to right. parse drives this, and a
 * model, scale or size goes through _readDevice from either source, so a variable and its option
 * accept the same values. The first bad value ends the reading with false and a message; fields
 * stored before it keep their new values, so the object is meant for use only after parse returned
 * true.
 */
#include <Pondle/Platform/Shell/ShellOptions.h>

#include <cmath>
#include <cstdlib>

namespace Pondle
{
    namespace
    {
        const int kLargestViewSide = 8192;
        // Both ends are accepted. The help text in usage spells out this range and the scale's 1
        // to 4, so a change here needs one there.
        const long long kFirstScreenId = 500;
        const long long kLastScreenId = 554;
        // Kept as text because it takes the same path as a typed ID, through the build check and
        // range check of _readDeveloperScreen.
        const char* const kDeveloperMenu = "527";
        const float kLargestScale = 4.0f;

        // Accepts a whole number from 0 to 1000000000 and leaves `value` alone on failure. strtoll
        // stops at the first character it cannot use, so "12x" fails on the end test. Empty text
        // also stops at its terminator, hence its own test. A number too large for long long comes
        // back clamped and fails the upper limit.
        bool parseCount(const std::string& text, long long& value)
        {
            char* end = nullptr;
            const long long number = std::strtoll(text.c_str(), &end, 10);
            if (text.empty() || *end != '\0' || number < 0 || number > 1000000000LL)
                return false;
            value = number;
            return true;
        }

        // Splits at the first "x", so "320x480" gives 320 and 480, while "320x" fails on its empty
        // height and "1x2x3" on the height "2x3". The results are written only once both sides
        // passed, so a failure never leaves half a size.
        bool parseSize(const std::string& text, int& width, int& height)
        {
            const size_t x = text.find('x');
            long long w = 0;
            long long h = 0;
            // The npos test has to come first: npos + 1 wraps to 0, so without it a plain "320"
            // would be read as both width and height.
            if (x == std::string::npos || !parseCount(text.substr(0, x), w) || !parseCount(text.substr(x + 1), h) ||
                w < 1 || h < 1 || w > kLargestViewSide || h > kLargestViewSide)
                return false;
            width = static_cast<int>(w);
            height = static_cast<int>(h);
            return true;
        }

        bool parseScale(const std::string& text, float& scale)
        {
            char* end = nullptr;
            const float number = std::strtof(text.c_str(), &end);
            // The finite test is what stops "nan", which would pass both range comparisons because
            // each of them is false for it.
            if (text.empty() || *end != '\0' || !std::isfinite(number) || number < 1.0f || number > kLargestScale)
                return false;
            scale = number;
            return true;
        }

        // "es_ES.UTF-8@euro" -> language "es", identifier "es_ES".
        void readLocale(const std::string& locale, std::string& language, std::string& identifier)
        {
            // Without a "." or "@" the search gives npos and the whole text is the name. "C.UTF-8"
            // is cut to "C" and so ignored like a plain "C", which leaves the outputs as the
            // caller had them.
            const std::string name = locale.substr(0, locale.find_first_of(".@"));
            if (name.empty() || name == "C" || name == "POSIX")
                return;
            identifier = name;
            // A name without "_" is both language and identifier: "fr" gives "fr" twice.
            language = name.substr(0, name.find('_'));
        }
    }

    bool ShellOptions::displayNamed(const Environment& environment)
    {
        // A variable that is set but empty does not count as naming a display.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"})
        {
            const char* value = environment(name);
            if (value && *value)
                return true;
        }
        return false;
    }

    bool ShellOptions::_readEnvironment(const Environment& environment, std::string& error)
    {
        // Ordered from weakest to strongest, since each usable value overwrites the one before.
        // LANG=fr_FR.UTF-8 with LC_ALL=de_DE ends as "de" and "de_DE"; with LC_ALL=C the French
        // values stay.
        for (const char* name : {"LANG", "LC_MESSAGES", "LC_ALL"})
            if (const char* value = environment(name))
                readLocale(value, language, localeIdentifier);
        if (const char* preferred = environment("LANGUAGE"))
        {
            // LANGUAGE is a colon-separated list by preference, and its first entry alone is used:
            // "de:fr" gives "de". It replaces the language but not the identifier, so LANG=en_US
            // with LANGUAGE=de gives "de" and "en_US".
            const std::string first = std::string(preferred).substr(0, std::string(preferred).find(':'));
            std::string unusedIdentifier;
            readLocale(first, language, unusedIdentifier);
        }
        // The folder also goes from weakest to strongest source. A relative XDG_DATA_HOME is
        // passed over and the folder under HOME stays.
        if (const char* home = environment("HOME"))
            dataDir = std::string(home) + "/.local/share/pondle";
        if (const char* xdg = environment("XDG_DATA_HOME"))
            if (*xdg == '/')
                dataDir = std::string(xdg) + "/pondle";
        if (const char* own = environment("PONDLE_DATA_DIR"))
            if (*own)
                dataDir = own;
        // Pairs each variable with the option name _readDevice knows it by. "--idiom" serves this
        // table alone; on the command line the idiom is set by --phone and --tablet.
        const struct
        {
            const char* variable;
            const char* option;
        } deviceVariables[] = {{"PONDLE_DEVICE_MODEL", "--model"},
                               {"PONDLE_DEVICE_IDIOM", "--idiom"},
                               {"PONDLE_SCREEN_SCALE", "--scale"},
                               {"PONDLE_VIEW_SIZE", "--size"}};
        for (const auto& entry : deviceVariables)
        {
            const char* value = environment(entry.variable);
            if (value && *value && !_readDevice(entry.option, value, error))
            {
                // Puts the variable in front, as the user typed no option: "PONDLE_SCREEN_SCALE:
                // bad value '9' for --scale".
                error = std::string(entry.variable) + ": " + error;
                return false;
            }
        }
        return true;
    }

    // Stores one device value by option name. An option it does not know changes nothing and
    // returns true, so callers must pass only names handled here.
    bool ShellOptions::_readDevice(const std::string& option, const std::string& value, std::string& error)
    {
        bool valid = true;
        if (option == "--model")
            device.hardwareModel = value;
        else if (option == "--idiom")
        {
            valid = value == "phone" || value == "tablet";
            device.tablet = value == "tablet";
        }
        else if (option == "--scale")
            valid = parseScale(value, device.screenScale);
        else if (option == "--size")
            valid = parseSize(value, device.viewWidth, device.viewHeight);
        if (!valid)
            error = "bad value '" + value + "' for " + option;
        return valid;
    }

    bool ShellOptions::parse(const std::vector<std::string>& arguments, const Environment& environment,
                             std::string& error)
    {
        // Read first so that arguments can overwrite it. A bad variable therefore fails the run
        // even when an argument would have replaced it.
        if (!_readEnvironment(environment, error))
            return false;
        for (size_t i = 0; i < arguments.size(); ++i)
        {
            const std::string& option = arguments[i];
            if (option == "--headless" || option == "--windowed")
                mode = option == "--headless" ? MODE_HEADLESS : MODE_WINDOWED;
            else if (option == "--phone" || option == "--tablet")
                device.tablet = option == "--tablet";
            else if (option == "--verbose")
                verbose = true;
            else if (option == "--help" || option == "-h")
                help = true;
            else if (option == "--developer-menu")
            {
                if (!_readDeveloperScreen(option, kDeveloperMenu, error))
                    return false;
            }
            else
            {
                // From here on an option takes the next argument as its value, and that is checked
                // before the name is compared. A final "--frames" reports a missing value, a final
                // "foo" an unknown argument.
                if (i + 1 >= arguments.size())
                {
                    error = option.compare(0, 2, "--") == 0 ? option + " needs a value" : "unknown argument " + option;
                    return false;
                }
                // Steps past the value so that the loop does not read it as an option. It is taken
                // as it stands, even if it begins with "--".
                const std::string& value = arguments[++i];
                bool valid = true;
                // 0 is accepted, but a negative count is not, so -1 remains the sign that no count
                // was given.
                if (option == "--frames")
                    valid = parseCount(value, frames);
                else if (option == "--png-every")
                    valid = parseCount(value, pngEvery) && pngEvery > 0;
                else if (option == "--script")
                    scriptPath = value;
                else if (option == "--png")
                    pngPath = value;
                else if (option == "--data-dir")
                    dataDir = value;
                else if (option == "--bundle")
                    bundleDir = value;
                else if (option == "--language")
                    language = value;
                else if (option == "--url")
                    url = value;
                else if (option == "--model" || option == "--scale" || option == "--size")
                {
                    // _readDevice has already written the error, so this returns at once instead
                    // of going through `valid`.
                    if (!_readDevice(option, value, error))
                        return false;
                }
                else if (option == "--developer-screen")
                {
                    if (!_readDeveloperScreen(option, value, error))
                        return false;
                }
                else
                {
                    error = "unknown argument " + option;
                    return false;
                }
                if (!valid)
                {
                    error = "bad value '" + value + "' for " + option;
                    return false;
                }
            }
        }
        // Waits until the arguments are read, because --data-dir can supply the folder when the
        // environment names none.
        if (dataDir.empty())
        {
            error = "no user folder: set HOME, XDG_DATA_HOME or PONDLE_DATA_DIR, or give --data-dir";
            return false;
        }
        return true;
    }

    bool ShellOptions::developerScreensBuilt()
    {
#if PONDLE_DEVELOPER_BUILD
        return true;
#else
        return false;
#endif
    }

    bool ShellOptions::_readDeveloperScreen(const std::string& option, const std::string& value, std::string& error)
    {
        // Tested before the value, so a build without these screens names the build as the reason
        // even when the ID is bad too.
        if (!developerScreensBuilt())
        {
            error = option + " needs a developer build (configure with -DPONDLE_DEVELOPER_BUILD=ON)";
            return false;
        }
        long long id = 0;
        if (!parseCount(value, id) || id < kFirstScreenId || id > kLastScreenId)
        {
            error = "bad value '" + value + "' for " + option;
            return false;
        }
        // The range check above keeps the cast from losing anything.
        developerScreen = static_cast<unsigned int>(id);
        return true;
    }

    const char* ShellOptions::usage()
    {
        return "usage: pondle [OPTION]...\n"
               "  --headless            run without a window, on an EGL pbuffer with a virtual 60 Hz clock\n"
               "  --windowed            run in a window (needs a display; the default when DISPLAY or\n"
               "                        WAYLAND_DISPLAY names one)\n"
               "  --frames N            display refreshes to run (headless 600, windowed 0: until closed)\n"
               "  --script FILE         touches and lifecycle events by refresh, one a line (see the README)\n"
               "  --png FILE            writes the last frame to FILE\n"
               "  --png-every K         with --png, also every Kth refresh to FILE numbered (shot-000030.png)\n"
               "  --data-dir DIR        the player's folder (PONDLE_DATA_DIR, else $XDG_DATA_HOME/pondle)\n"
               "  --bundle DIR          the folder holding Content (default: the program's own folder)\n"
               "  --model TEXT          the device model the game believes it runs on (PONDLE_DEVICE_MODEL)\n"
               "  --phone, --tablet     the device idiom (PONDLE_DEVICE_IDIOM)\n"
               "  --scale S             pixels per point, 1 to 4 (PONDLE_SCREEN_SCALE)\n"
               "  --size WxH            the view in points (PONDLE_VIEW_SIZE; default 320x480)\n"
               "  --language CODE       the preferred language, e.g. fr (else LANGUAGE, LC_ALL, LANG)\n"
               "  --url URL             a URL command of the game, carried out once the game has loaded\n"
               "  --verbose             the engine's log from INFO on, after the boot\n"
               "  --developer-menu      opens the developer menu once loaded (developer builds)\n"
               "  --developer-screen ID opens screen ID (500 to 554) once loaded (developer builds)\n"
               "  --help, -h            this text\n";
    }
}
