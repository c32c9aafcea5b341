#pragma once

#include <set>
#include <string>
#include <vector>

namespace Kelvane
{
    /// Facts about the device that the engine and the game branch on, and the platform filename tags
    /// ("-TabHD", "-Tab", "-HD") derived from them. The shell fills the fields at start-up, has graphics report
    /// GL's largest texture side (GraphicsGL::getDeviceMaxTexSize() writes mDeviceMaxTextureSize), then calls
    /// updateFileManagerTags(). Fields are public and read and written directly.
    class PlatformManager
    {
    public:
        enum PlatformStringNames
        {
            PS_Standard = 0,
            PS_HD = 1,
            PS_Tab = 2,
            PS_TabHD = 3
        };

        /// Pixel densities, device types, processor and graphics classes: distinct bits of mPlatformFlags.
        enum
        {
            PIXEL_DENSITY_STANDARD = 0x800,
            PIXEL_DENSITY_HIGH = 0x1000,
            DEVICE_TYPE_PHONE = 0x2000,
            DEVICE_TYPE_TABLET = 0x4000
        };

        /// Indexed by PlatformStringNames: "", "-HD", "-Tab", "-TabHD".
        static const std::string PlatformStrings[4];

        /// The singleton, created on first use and never destroyed.
        static PlatformManager* getInstancePtr();

        /// The tags to try, best first, always ending with the empty tag; the high-resolution tags need
        /// mDeviceMaxTextureSize to hold their images.
        std::vector<std::string> getPrioritizedPlatformTags() const;
        /// Hands the tags and mIgnoredExtensions to the FileManager, which reads by them from then on.
        void updateFileManagerTags() const;
        /// `name` without its platform tag (searched only near the extension).
        std::string stripPlatformSpecificFilename(const std::string& name) const;
        /// `name` with the tag `tag` put before its extension.
        std::string appendSpecificPlatformTagToFilename(const std::string& name, PlatformStringNames tag) const;
        /// Whether files with this name's extension (exact, case-sensitive) never have platform variants.
        bool extensionShouldBeIgnored(const std::string& name) const;

        /// Writes the four class fields (as the shell's platform layer reports them) and mPlatformFlags.
        void setDeviceClasses(int pixelDensity, int deviceType, int processorClass, int graphicsClass);
        /// mPlatformFlags = the OR of the four class fields; call after writing one of them directly.
        void updatePlatformFlags();

        std::set<std::string> mIgnoredExtensions;
        int mIsSimulator;
        int mPixelDensity;
        int mDeviceType;
        int mProcessorClass;
        int mGraphicsClass;
        float mScreenScale;
        int mPlatformFlags;
        int mLongestTagLength;
        bool mIsIPodTouch;
        /// GL's largest texture side in pixels as graphics last reported it; 0 until then.
        int mDeviceMaxTextureSize;

    private:
        PlatformManager();
        static PlatformManager* instance;
    };
}
