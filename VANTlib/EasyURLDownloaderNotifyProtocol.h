#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <VANTlib/URLTypes.h>

namespace VANT
{
    /// An image decoded from a downloaded body: RGBA rows, top row first.
    struct DownloadedImage
    {
        int width = 0;
        int height = 0;
        std::vector<unsigned char> rgba;
    };

    /// What an in-memory download delivers, by its result type: the body ("DATA" and any unknown type), an
    /// image ("IMAGE"), or a property list ("DICTIONARY", "ARRAY"; a libplist node, freed with the object).
    struct DownloadedObject
    {
        std::string type;
        std::vector<char> data;
        DownloadedImage image;
        std::shared_ptr<void> propertyList;
    };

    /// What a caller of the in-memory downloader hears, on the main thread; every callback is optional.
    class EasyURLDownloaderNotifyProtocol
    {
    public:
        virtual ~EasyURLDownloaderNotifyProtocol() = default;
        virtual void downloadForURLCompleteWithObject(const std::string& /*url*/, const DownloadedObject& /*object*/,
                                                      std::int64_t /*tag*/)
        {
        }
        /// `error` is null when the body arrived but could not be read as the type asked for.
        virtual void downloadForURLFailedWithError(const std::string& /*url*/, const URLError* /*error*/,
                                                   std::int64_t /*tag*/)
        {
        }
        virtual void downloadForURLHasCompletedPercent(const std::string& /*url*/, float /*fraction*/, std::int64_t /*tag*/)
        {
        }
        virtual void downloadForURLStartedWithResponse(const std::string& /*url*/, const HTTPURLResponse& /*response*/,
                                                       std::int64_t /*tag*/)
        {
        }
    };
}
