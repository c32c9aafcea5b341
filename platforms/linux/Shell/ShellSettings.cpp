/*
 * Lets a JSON file supply settings through the process environment. applyFile copies the file's
 * values there, and get and isOn read nothing but the environment, so applyFile has to run before
 * them for the file to count. Since it calls setenv, it must also run while no other thread reads
 * the environment.
 */
#include <Pondle/Platform/Shell/ShellSettings.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include <nlohmann/json.hpp>

#include <Kelvane/Core/Logger.h>
#include <VANTlib/FileBytes.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Shell";
        // A settings file is a handful of lines; anything larger is not one.
        const std::size_t kLargestFile = 64 * 1024;
        const std::string kPrefix = "PONDLE_";

        // Turns null into empty text, so unset and empty look the same to callers.
        std::string valueOf(const ShellSettings::Environment& environment, const char* name)
        {
            const char* value = environment(name);
            return value != nullptr ? value : "";
        }
    }

    std::string ShellSettings::defaultPath(const Environment& environment)
    {
        const std::string explicitPath = valueOf(environment, "PONDLE_SETTINGS_FILE");
        if (!explicitPath.empty())
            return explicitPath;
        const std::string config = valueOf(environment, "XDG_CONFIG_HOME");
        if (!config.empty())
            return config + "/pondle/settings.json";
        const std::string home = valueOf(environment, "HOME");
        return home.empty() ? "" : home + "/.config/pondle/settings.json";
    }

    bool ShellSettings::applyFile(const std::string& path)
    {
        std::error_code error;
        // With an error code passed in, a failed check counts as a missing file instead of
        // throwing.
        if (path.empty() || !std::filesystem::exists(path, error))
            return true;
        std::string text;
        if (!VANT::readFileBounded(path, kLargestFile, text))
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "settings file unreadable: %s\n", path.c_str());
            return false;
        }
        // With exceptions off, bad syntax yields a discarded value, which is not an object and so
        // ends in the branch below.
        const nlohmann::json settings = nlohmann::json::parse(text, nullptr, false);
        if (!settings.is_object())
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "settings file is not a JSON object: %s\n", path.c_str());
            return false;
        }
        // Collected first, so a bad entry further on leaves the environment untouched.
        std::map<std::string, std::string> values;
        for (auto entry = settings.begin(); entry != settings.end(); ++entry)
        {
            if (entry.key().compare(0, kPrefix.size(), kPrefix) != 0)
                continue;
            if (!entry.value().is_string())
            {
                Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "settings file %s: %s is not a text\n",
                                        path.c_str(), entry.key().c_str());
                return false;
            }
            values[entry.key()] = entry.value().get<std::string>();
        }
        // The final 0 keeps an existing variable, even an empty one.
        for (const auto& value : values)
            ::setenv(value.first.c_str(), value.second.c_str(), 0);
        return true;
    }

    std::string ShellSettings::get(const char* name)
    {
        return valueOf([](const char* variable) { return std::getenv(variable); }, name);
    }

    bool ShellSettings::isOn(const char* name)
    {
        // Exactly "1" counts; "true" or "01" is off.
        return get(name) == "1";
    }
}
