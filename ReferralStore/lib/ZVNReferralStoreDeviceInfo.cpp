/*
 * Keeps one process-wide copy of the device facts behind a mutex. The setter overwrites the fields
 * under the lock and the getter returns a whole copy under the same lock, so a reader on another
 * thread cannot see half an update.
 */
#include <ReferralStore/lib/ZVNReferralStoreDeviceInfo.h>

#include <mutex>

namespace ZVN
{
    namespace
    {
        std::mutex& factsLock()
        {
            static std::mutex lock;
            return lock;
        }

        ZVNReferralStoreDeviceInfo& facts()
        {
            static ZVNReferralStoreDeviceInfo stored;
            return stored;
        }
    }

    ZVNReferralStoreDeviceInfo ZVNReferralStoreDeviceInfo::deviceInfo()
    {
        std::lock_guard<std::mutex> guard(factsLock());
        return facts();
    }

    void ZVNReferralStoreDeviceInfo::setDeviceFacts(const std::string& language, const std::string& country, double scale,
                                                    double widthPoints, double heightPoints)
    {
        std::lock_guard<std::mutex> guard(factsLock());
        ZVNReferralStoreDeviceInfo& stored = facts();
        // When either part is missing the value falls back to "en_US"; a full pair is joined with
        // a hyphen, so "en" and "US" give "en-US".
        stored.language = language.empty() || country.empty() ? "en_US" : language + "-" + country;
        stored.pixelDensityRatio = scale == 2.0 ? 2 : 1;
        stored.viewWidth = widthPoints;
        stored.viewHeight = heightPoints;
    }
}
