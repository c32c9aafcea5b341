/*
 * Answers questions about the device from a single profile shared by the whole process. Each query
 * reads the profile at the time of the call, so a new setProfile shows in the next answer; before
 * the first one, the defaults of DeviceProfile apply.
 */
#include <Pondle/Platform/Shell/DeviceHelpers.h>

#include <cmath>

namespace Pondle
{
    namespace
    {
        DeviceProfile sProfile;

        struct ModelName
        {
            const char* hardwareModel;
            const char* name;
        };

        // Several hardware models may share one name, as "iPad2,1" and "iPad2,2" do. The match is
        // exact, so the default model "Linux" is not found and gives the empty text.
        const ModelName kModelNames[] = {
            {"iPhone1,1", "iPhone 1G"},     {"iPhone1,2", "iPhone 3G"},     {"iPhone2,1", "iPhone 3GS"},
            {"iPhone3,1", "iPhone 4G"},     {"iPhone3,2", "iPhone 4G"},     {"iPod1,1", "iPod touch 1G"},
            {"iPod2,1", "iPod touch 2G"},   {"iPod3,1", "iPod touch 3G"},   {"iPod4,1", "iPod touch 4G"},
            {"iPad1,1", "iPad 1G"},         {"iPad2,1", "iPad 2G"},         {"iPad2,2", "iPad 2G"},
            {"iPad2,3", "iPad 2G"},         {"iPad2,5", "iPad Mini 1G"},    {"iPad2,6", "iPad Mini 1G"},
            {"iPad2,7", "iPad Mini 1G"},    {"iPad3,1", "iPad 3G"},         {"iPad3,2", "iPad 3G"},
            {"iPad3,3", "iPad 3G"},         {"i386", "Simulator"},          {"x86_64", "Simulator"},
        };
    }

    void DeviceHelpers::setProfile(const DeviceProfile& profile)
    {
        sProfile = profile;
    }

    // The reference is to the shared profile itself, so a caller that keeps it sees later changes.
    const DeviceProfile& DeviceHelpers::getProfile()
    {
        return sProfile;
    }

    bool DeviceHelpers::isIpad()
    {
        return sProfile.tablet;
    }

    Kelvane::Vector2 DeviceHelpers::screenDimensionsInMMPortrait()
    {
        // Only the idiom picks the size: a tablet profile with an "iPad2,5" model still gets 147.8
        // by 197.1.
        return isIpad() ? Kelvane::Vector2(147.8f, 197.1f) : Kelvane::Vector2(50.8f, 76.2f);
    }

    Kelvane::Vector2 DeviceHelpers::screenDimensionsInMMLandscape()
    {
        const Kelvane::Vector2 portrait = screenDimensionsInMMPortrait();
        return Kelvane::Vector2(portrait.y, portrait.x);
    }

    float DeviceHelpers::screenScale()
    {
        // Zero, negative, infinite and NaN scales all fall back to 1, so callers can divide by the
        // result.
        return std::isfinite(sProfile.screenScale) && sProfile.screenScale > 0.0f ? sProfile.screenScale : 1.0f;
    }

    std::string DeviceHelpers::platform()
    {
        return sProfile.hardwareModel;
    }

    std::string DeviceHelpers::platformString()
    {
        return modelNameOf(platform());
    }

    std::string DeviceHelpers::modelNameOf(const std::string& hardwareModel)
    {
        for (const ModelName& entry : kModelNames)
            if (hardwareModel == entry.hardwareModel)
                return entry.name;
        return std::string();
    }
}
