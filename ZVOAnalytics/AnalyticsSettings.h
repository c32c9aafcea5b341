#pragma once

#include <string>

namespace ZVO
{
    /// Where analytics go and with which keys: settings, never built in. Analytics are off unless the endpoint
    /// is set, and an endpoint that is not HTTPS is refused unless it is this machine (a test's server).
    struct AnalyticsSettings
    {
        std::string endpoint;          ///< the analytics service's URL, ending in "/kerlo/bi/v1"
        std::string appKey;            ///< sent as "api_key"
        std::string appSecret;         ///< signs requests; never sent, never logged
        std::string credentialID;      ///< the gateway credential of the "Authorization" header
        std::string credentialSecret;
        std::string pushEndpoint;      ///< the push-token registration service
        std::string libraryFolder;     ///< the backlog lives in its "analytics" folder
        std::string defaultsPath;      ///< the user-defaults file
        std::string appVersion;        ///< the build's version text
        std::string bundleID;          ///< the application's identifier
        std::string model = "Linux";   ///< the device model name
        std::string osVersion;         ///< the operating system's release

        /// The settings from the environment (PONDLE_ANALYTICS_ENDPOINT, _APP_KEY, _APP_SECRET, _CREDENTIAL_ID,
        /// _CREDENTIAL_SECRET, _PUSH_ENDPOINT), with the folders given by the shell.
        static AnalyticsSettings fromEnvironment(const std::string& libraryFolder, const std::string& defaultsPath);
        /// Whether analytics may run: an endpoint is set, and it is HTTPS or on this machine.
        bool enabled() const;
        /// Whether `url` may carry credentials: HTTPS, or plain HTTP to this machine.
        static bool isTrustedEndpoint(const std::string& url);
    };
}
