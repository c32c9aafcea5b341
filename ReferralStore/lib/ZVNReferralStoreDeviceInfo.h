#pragma once

#include <string>

namespace ZVN
{
    /// The device facts the referral store sends: the language and country, the pixel ratio and the view's
    /// size in points. The shell tells them once (it knows the window); until then a tablet in English.
    struct ZVNReferralStoreDeviceInfo
    {
        std::string language = "en_US";
        int pixelDensityRatio = 1;
        double viewWidth = 768.0;
        double viewHeight = 1024.0;

        /// The facts now.
        static ZVNReferralStoreDeviceInfo deviceInfo();
        /// What the shell knows: the preferred language and country ("en", "US"), the screen's scale and its
        /// size in points. A scale of exactly 2 gives ratio 2, any other 1.
        static void setDeviceFacts(const std::string& language, const std::string& country, double scale,
                                   double widthPoints, double heightPoints);
    };
}
