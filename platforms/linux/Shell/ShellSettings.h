#pragma once

#include <functional>
#include <string>

namespace Pondle
{
    /// The program's settings: hosts, identifiers, keys and switches, each named "PONDLE_..." and read from the
    /// environment. One settings file (a JSON object of those names and text values, kept outside the
    /// repository) fills in what the environment leaves unset, so the environment always wins. Every setting is
    /// empty unless given: no page, store or service address is built in. Main thread, at start.
    class ShellSettings
    {
    public:
        /// Reads environment variables by name; null for an unset one.
        using Environment = std::function<const char*(const char*)>;

        /// The settings file in use: PONDLE_SETTINGS_FILE, else $XDG_CONFIG_HOME/pondle/settings.json, else
        /// ~/.config/pondle/settings.json; empty when none of them can be named.
        static std::string defaultPath(const Environment& environment);
        /// Puts the file's settings into the process environment where it has none of that name. A missing
        /// file is no settings and true; an unreadable or malformed one, or a value that is not text, is one
        /// log line naming the file and false (nothing of it applies). Names not starting "PONDLE_" are ignored.
        static bool applyFile(const std::string& path);
        /// The setting `name`; empty when unset.
        static std::string get(const char* name);
        /// Whether the setting `name` is "1".
        static bool isOn(const char* name);
    };

    /// The names of the shell's own settings.
    namespace SettingNames
    {
        /// "1" lets pages open in the desktop's browser; off by default (and in CI).
        constexpr const char* OPEN_LINKS_IN_BROWSER = "PONDLE_OPEN_LINKS_IN_BROWSER";
        /// The pages the game links to.
        constexpr const char* REDIRECT_BASE = "PONDLE_REDIRECT_BASE";
        constexpr const char* SOCIAL_PAGE_APP_LINK = "PONDLE_SOCIAL_PAGE_APP_LINK";
        constexpr const char* SOCIAL_PAGE_RUSSIAN = "PONDLE_SOCIAL_PAGE_RUSSIAN";
        constexpr const char* MICROBLOG_APP_LINK = "PONDLE_MICROBLOG_APP_LINK";
        constexpr const char* STORE_HOST = "PONDLE_STORE_HOST";
        constexpr const char* STORE_APP_ID = "PONDLE_STORE_APP_ID";
        constexpr const char* STORE_LINK = "PONDLE_STORE_LINK";
        constexpr const char* CORPORATE_SITE = "PONDLE_CORPORATE_SITE";
        constexpr const char* HELP_SITE = "PONDLE_HELP_SITE";
        constexpr const char* HOME_SITE = "PONDLE_HOME_SITE";
        constexpr const char* HOME_SITE_RUSSIAN = "PONDLE_HOME_SITE_RUSSIAN";
        /// The push-registration service's key and secret.
        constexpr const char* PUSH_KEY = "PONDLE_PUSH_KEY";
        constexpr const char* PUSH_SECRET = "PONDLE_PUSH_SECRET";
        /// The asset server's base URLs (each ending in "/vant/api/"); no downloads unless set.
        constexpr const char* ASSET_SERVER = "PONDLE_ASSET_SERVER";
        constexpr const char* ASSET_SERVER_STAGING = "PONDLE_ASSET_SERVER_STAGING";
        /// The probe host of the reachability monitor (this machine unless set).
        constexpr const char* REACHABILITY_HOST = "PONDLE_REACHABILITY_HOST";
    }
}
