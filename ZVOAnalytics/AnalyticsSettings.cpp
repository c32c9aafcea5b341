/*
 * Fills the analytics settings from environment variables, two caller-supplied paths and the
 * kernel release, and switches analytics on or off by the endpoint's text alone.
 */
#include <ZVOAnalytics/AnalyticsSettings.h>

#include <cstdlib>
#include <sys/utsname.h>

#include <VANTlib/URLTypes.h>

namespace ZVO
{
    namespace
    {
        std::string setting(const char* name)
        {
            // An unset variable gives null, which std::string must not be built from, so unset and
            // empty look the same to callers.
            const char* value = std::getenv(name);
            return value != nullptr ? value : "";
        }
    }

    AnalyticsSettings AnalyticsSettings::fromEnvironment(const std::string& libraryFolder, const std::string& defaultsPath)
    {
        AnalyticsSettings settings;
        settings.endpoint = setting("PONDLE_ANALYTICS_ENDPOINT");
        settings.appKey = setting("PONDLE_ANALYTICS_APP_KEY");
        settings.appSecret = setting("PONDLE_ANALYTICS_APP_SECRET");
        settings.credentialID = setting("PONDLE_ANALYTICS_CREDENTIAL_ID");
        settings.credentialSecret = setting("PONDLE_ANALYTICS_CREDENTIAL_SECRET");
        settings.pushEndpoint = setting("PONDLE_ANALYTICS_PUSH_ENDPOINT");
        settings.libraryFolder = libraryFolder;
        settings.defaultsPath = defaultsPath;
        utsname names;
        // This is the kernel's release string; if the call fails, osVersion keeps its initial
        // value.
        if (::uname(&names) == 0)
            settings.osVersion = names.release;
        return settings;
    }

    bool AnalyticsSettings::enabled() const
    {
        // Missing keys or secrets don't turn analytics off; an empty endpoint does, as it matches
        // neither scheme.
        return isTrustedEndpoint(endpoint);
    }

    bool AnalyticsSettings::isTrustedEndpoint(const std::string& url)
    {
        if (url.compare(0, 8, "https://") == 0)
            return !VANT::hostOfURL(url).empty();
        const std::string host = VANT::hostOfURL(url);
        return url.compare(0, 7, "http://") == 0 && (host == "127.0.0.1" || host == "localhost");
    }
}
