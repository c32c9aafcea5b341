#pragma once

#include <string>

#include <Kelvane/Core/Vector2.h>

namespace Pondle
{
    /// The device this run plays on. A desktop has no hardware model, idiom or screen scale of its own, so the
    /// shell is given them: a tablet of the design size by default, changed by options and the environment.
    struct DeviceProfile
    {
        /// The hardware model text (as the system names it, e.g. "iPad3,1"); unknown models get the top classes.
        std::string hardwareModel = "Linux";
        /// The tablet user-interface idiom.
        bool tablet = true;
        /// Pixels per point.
        float screenScale = 1.0f;
        /// The view's size in points.
        int viewWidth = 320;
        int viewHeight = 480;
    };

    /// Facts about the device, from the profile the shell was started with. Static; main thread only.
    class DeviceHelpers
    {
    public:
        DeviceHelpers() = delete;

        /// Makes `profile` the device from now on.
        static void setProfile(const DeviceProfile& profile);
        static const DeviceProfile& getProfile();

        /// Whether the device has the tablet idiom.
        static bool isIpad();
        /// The screen's width and height in millimetres held upright.
        static Kelvane::Vector2 screenDimensionsInMMPortrait();
        /// The same, turned on its side.
        static Kelvane::Vector2 screenDimensionsInMMLandscape();
        /// Pixels per point; 1 for a profile without a usable scale.
        static float screenScale();
        /// The hardware model text.
        static std::string platform();
        /// The model name of the hardware model ("iPad 3G"), or the empty text for a model the table lacks.
        static std::string platformString();
        /// The model name of `hardwareModel`, or the empty text for a model the table lacks.
        static std::string modelNameOf(const std::string& hardwareModel);
    };
}
