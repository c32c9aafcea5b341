/*
 * Turns the device's class bits and texture limit into a list of file name tags, most specific
 * first, and adds such tags to file names or strips them off. setDeviceClasses merges the classes
 * into one flag word, which the tag list reads along with the texture limit. The file manager gets
 * the list through updateFileManagerTags, which setDeviceClasses does not call, so it has to be
 * called after a change of classes.
 */
#include <Kelvane/Utilities/PlatformManager.h>

#include <Kelvane/IO/FileManager.h>
#include <Kelvane/Core/StringHelper.h>
#include <Kelvane/Core/Logger.h>

namespace Kelvane
{
    // The PS_ constants index this table, so both must keep the same order.
    const std::string PlatformManager::PlatformStrings[4] = {"", "-HD", "-Tab", "-TabHD"};

    PlatformManager* PlatformManager::instance = nullptr;

    PlatformManager* PlatformManager::getInstancePtr()
    {
        if (!instance)
            instance = new PlatformManager();
        return instance;
    }

    // The flag word starts at 0 despite the class defaults, so until updatePlatformFlags runs the
    // tag list holds just the standard tag.
    PlatformManager::PlatformManager()
        : mIgnoredExtensions{".wav"},
          mIsSimulator(0),
          mPixelDensity(PIXEL_DENSITY_STANDARD),
          mDeviceType(DEVICE_TYPE_PHONE),
          mProcessorClass(1),
          mGraphicsClass(64),
          mScreenScale(1.0f),
          mPlatformFlags(0),
          mLongestTagLength(0),
          mIsIPodTouch(false),
          mDeviceMaxTextureSize(0)
    {
        for (const std::string& tag : PlatformStrings)
        {
            if (static_cast<int>(tag.size()) > mLongestTagLength)
                mLongestTagLength = static_cast<int>(tag.size());
        }
    }

    std::vector<std::string> PlatformManager::getPrioritizedPlatformTags() const
    {
        const int maxTextureSide = mDeviceMaxTextureSize;
        std::vector<std::string> tags;
        if (mPlatformFlags & DEVICE_TYPE_TABLET)
        {
            if (mPlatformFlags & PIXEL_DENSITY_HIGH)
            {
                // With a limit of 4096 a high-density tablet gets -TabHD, -Tab, -HD and the
                // standard tag; with 2048 the first is left out and the rest stay.
                if (maxTextureSide >= 4096)
                    tags.push_back(PlatformStrings[PS_TabHD]);
                else
                    Logger::printf("PLATFORM_MANAGER", Logger::DEBUG,
                                   "Blocked TabHD Prioritized Tag, given DeviceMaxTextureSize( %d ) and "
                                   "PlatformExpectedPixDensity( %d )\n",
                                   maxTextureSide, 4096);
            }
            tags.push_back(PlatformStrings[PS_Tab]);
        }
        // Tablets of standard density take the -HD files too, ranked after their own -Tab ones.
        if (mPlatformFlags & (PIXEL_DENSITY_HIGH | DEVICE_TYPE_TABLET))
        {
            if (maxTextureSide >= 2048)
                tags.push_back(PlatformStrings[PS_HD]);
            else
                Logger::printf("PLATFORM_MANAGER", Logger::DEBUG,
                               "Blocked StdHD Prioritized Tag, given DeviceMaxTextureSize( %d ) and "
                               "PlatformExpectedPixDensity( %d )\n",
                               maxTextureSide, 2048);
        }
        tags.push_back(PlatformStrings[PS_Standard]);
        return tags;
    }

    void PlatformManager::updateFileManagerTags() const
    {
        FileManager::getInstancePtr()->setPlatformTags(getPrioritizedPlatformTags(), mIgnoredExtensions);
    }

    std::string PlatformManager::stripPlatformSpecificFilename(const std::string& name) const
    {
        const size_t dot = name.rfind('.');
        if (dot == std::string::npos)
            return name;
        const std::string ext = name.substr(dot);
        const size_t window = static_cast<size_t>(mLongestTagLength) + 1;
        // Only the stretch just before the extension is searched. For "hero-TabHD.png" the dot is
        // at 10 and the window is 6 + 1, so the search starts at 3 and finds the tag at 4. The
        // comparison keeps the unsigned subtraction from wrapping on short names.
        const size_t windowStart = dot > window ? dot - window : 0;
        for (int tag = PS_HD; tag <= PS_TabHD; ++tag)
        {
            // "-Tab" also matches the beginning of "-TabHD"; the cut is the same, since everything
            // from the hit up to the extension is dropped.
            const size_t hit = name.find(PlatformStrings[tag], windowStart);
            if (hit != std::string::npos)
                return name.substr(0, hit) + ext;
        }
        return name;
    }

    std::string PlatformManager::appendSpecificPlatformTagToFilename(const std::string& name,
                                                                     PlatformStringNames tag) const
    {
        return StringHelper::removeExtension(name) + PlatformStrings[tag] + StringHelper::getExtension(name);
    }

    bool PlatformManager::extensionShouldBeIgnored(const std::string& name) const
    {
        return mIgnoredExtensions.count(StringHelper::getExtension(name)) != 0;
    }

    void PlatformManager::setDeviceClasses(int pixelDensity, int deviceType, int processorClass, int graphicsClass)
    {
        mPixelDensity = pixelDensity;
        mDeviceType = deviceType;
        mProcessorClass = processorClass;
        mGraphicsClass = graphicsClass;
        updatePlatformFlags();
    }

    void PlatformManager::updatePlatformFlags()
    {
        // The four values share one word, so their bits must not overlap, or the mask tests for
        // the tags would mix them up.
        mPlatformFlags = mPixelDensity | mDeviceType | mProcessorClass | mGraphicsClass;
    }
}
