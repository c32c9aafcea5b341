#pragma once

#include <optional>
#include <string>

namespace ZVO
{
    /// The device facts the analytics library sends: the interface address (only pseudonymised) and the
    /// hardware model. The interface is a setting (PONDLE_IDENTITY_INTERFACE in the environment, "en0" when
    /// unset), read through the kernel's own interface list.
    class DeviceIdentity
    {
    public:
        /// The interface's link-layer address as six upper-case hexadecimal bytes joined by colons, or one of
        /// the failure texts ("if_nametoindex failure", ...) in its place.
        static std::string macAddress();
        /// The pseudonym of macAddress (a failure text is pseudonymised like an address); kept once made.
        static std::optional<std::string> macInfo();
        /// The operating system's hardware model name; kept once read.
        static std::string machineIdentifier();
        /// Whether the model is one of the first generation's.
        static bool isFirstGeneration();
        /// The link-layer address of the interface `name`, as macAddress writes it.
        static std::string macAddressOfInterface(const std::string& name);
    };

    /// The advertising identity. This platform has no advertising-identifier service, so its class is absent:
    /// no identifier, and the tracking answer for an absent service.
    class ZVODIIDAHelper
    {
    public:
        /// The name the advertising-identifier manager class is looked up by.
        static std::string getClassName();
        /// The advertising identifier as UUID text; none when the service is absent.
        static std::optional<std::string> getDIIDAFromHelper();
        /// 2 when the service is absent, else 1 when tracking is limited and 0 when it is not.
        static int isLimitedUser();
    };
}
