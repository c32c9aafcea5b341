/*
 * Reads facts about the device: a network interface's link-layer address from the kernel's sysfs
 * files and the machine name from uname. macInfo passes the address through DataChangeHelper, so
 * it gives nothing until the pseudonymiser key is set. The advertising helper's answers are
 * constants.
 */
#include <ZVOAnalytics/DeviceIdentity.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <net/if.h>
#include <sys/utsname.h>

#include <ZVOAnalytics/DataChangeHelper.h>

namespace ZVO
{
    namespace
    {
        const char* const kDefaultInterface = "en0";

        std::string identityInterface()
        {
            const char* configured = std::getenv("PONDLE_IDENTITY_INTERFACE");
            return configured != nullptr && configured[0] != '\0' ? configured : kDefaultInterface;
        }
    }

    std::string DeviceIdentity::macAddressOfInterface(const std::string& name)
    {
        // The name becomes part of a path below, so a "/" is refused to keep it a single directory
        // name, and the interface must exist.
        if (name.empty() || name.find('/') != std::string::npos || ::if_nametoindex(name.c_str()) == 0)
            return "if_nametoindex failure";
        // The kernel lists each interface's link-layer address under its name.
        FILE* file = std::fopen(("/sys/class/net/" + name + "/address").c_str(), "r");
        if (file == nullptr)
            return "sysctl mgmtInfoBase failure";
        unsigned bytes[6] = {};
        const int read = std::fscanf(file, "%2x:%2x:%2x:%2x:%2x:%2x", &bytes[0], &bytes[1], &bytes[2], &bytes[3],
                                     &bytes[4], &bytes[5]);
        std::fclose(file);
        if (read != 6)
            return "sysctl msgBuffer failure";
        // Six pairs and five colons make 17 characters, plus the NUL. Each value fits two digits
        // because the scan reads at most two.
        char text[18];
        std::snprintf(text, sizeof(text), "%02X:%02X:%02X:%02X:%02X:%02X", bytes[0], bytes[1], bytes[2], bytes[3],
                      bytes[4], bytes[5]);
        return text;
    }

    std::string DeviceIdentity::macAddress()
    {
        return macAddressOfInterface(identityInterface());
    }

    std::optional<std::string> DeviceIdentity::macInfo()
    {
        static std::mutex lock;
        static std::optional<std::string> cached;
        std::lock_guard<std::mutex> guard(lock);
        // Only a made pseudonym is kept. A call before the key is set returns none and the next
        // call tries again; once made, the value outlasts a change of key or interface.
        if (!cached)
            cached = DataChangeHelper::ZVOChange(macAddress());
        return cached;
    }

    std::string DeviceIdentity::machineIdentifier()
    {
        // uname is asked once; if it fails, the empty text is kept for the rest of the process.
        static const std::string model = [] {
            utsname names;
            return ::uname(&names) == 0 ? std::string(names.machine) : std::string();
        }();
        return model;
    }

    bool DeviceIdentity::isFirstGeneration()
    {
        static const bool first = [] {
            const std::string model = machineIdentifier();
            return model == "iPhone1,1" || model == "iPhone1,2" || model == "iPod1,1";
        }();
        return first;
    }

    std::string ZVODIIDAHelper::getClassName()
    {
        return std::string("Adver") + "tising" + "Identifier" + "Manager";
    }

    // This platform has no class of that name, so there is no identifier and the tracking answer is the one
    // for an absent service.
    std::optional<std::string> ZVODIIDAHelper::getDIIDAFromHelper()
    {
        return std::nullopt;
    }

    int ZVODIIDAHelper::isLimitedUser()
    {
        // With 2, coreTrackingInfo sends "is_lat" as "2" and leaves the advertising identifier
        // out.
        return 2;
    }
}
