/*
 * Collects a download's body in memory and, at completion, converts it to the type the caller
 * named. Pieces are appended to one buffer; completion copies it, falls back to the cache for a
 * 304 without a body, then decodes an image or parses a property list. A body that cannot be
 * converted is reported as a failure with a null error, while a transfer error is passed on with
 * its details.
 */
#include <VANTlib/EasyURLDownloaderNotifyDelegate.h>

#include <plist/plist.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#include <stb/stb_image.h>

#include <VANTlib/EasyCache.h>
#include <VANTlib/EasyURLDownloaderNotifyProtocol.h>
#include <VANTlib/PropertyListText.h>

namespace VANT
{
    namespace
    {
        const long kNotModified = 304;
        // A downloaded picture is a banner or an icon; a header claiming more is refused before decoding.
        const int kLargestImageSide = 4096;

        // Fills `image` only on success; every false return leaves it untouched.
        bool decodeImage(const std::vector<char>& body, DownloadedImage& image)
        {
            const auto* bytes = reinterpret_cast<const stbi_uc*>(body.data());
            const int length = static_cast<int>(body.size());
            int width = 0, height = 0, channels = 0;
            // Reads just the header, so the size is known before any pixels are allocated. A
            // picture of 5000 x 100 is refused, while 4096 x 4096 passes and takes 67,108,864
            // bytes as RGBA. The emptiness test comes first because an empty vector may have a
            // null `data()`.
            if (body.empty() || !stbi_info_from_memory(bytes, length, &width, &height, &channels) ||
                width > kLargestImageSide || height > kLargestImageSide)
                return false;
            // The final 4 forces RGBA output whatever the source holds; `channels` receives the
            // source's own count, such as 3 for an RGB JPEG, and is not used to size the result.
            stbi_uc* pixels = stbi_load_from_memory(bytes, length, &width, &height, &channels, 4);
            if (pixels == nullptr)
                return false;
            image.width = width;
            image.height = height;
            // Four bytes a pixel, so 640 x 100 copies 256,000 bytes. The cast comes first to make
            // the whole product a `size_t`.
            image.rgba.assign(pixels, pixels + static_cast<std::size_t>(width) * height * 4);
            // The library allocated the pixels and must free them; `image` has its own copy by
            // now.
            stbi_image_free(pixels);
            return true;
        }

        std::shared_ptr<void> readPropertyList(const std::vector<char>& body)
        {
            // The deleter is needed because a `void` pointer cannot be deleted by itself; freeing
            // the root frees the whole tree. A failed parse gives a null pointer, which the caller
            // tests.
            void* root = parsePropertyList(body.data(), body.size());
            return root ? std::shared_ptr<void>(root, [](void* node) { plist_free(static_cast<plist_t>(node)); })
                        : nullptr;
        }
    }

    EasyURLDownloaderNotifyDelegate::EasyURLDownloaderNotifyDelegate(std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                                                     const std::string& url)
        : EasyURLDownloaderNotifyDelegate(std::move(delegate), "DATA", url)
    {
    }

    EasyURLDownloaderNotifyDelegate::EasyURLDownloaderNotifyDelegate(std::shared_ptr<EasyURLDownloaderNotifyProtocol> delegate,
                                                                     const std::string& resultType, const std::string& url)
        : mDelegate(std::move(delegate)), type(resultType), urlString(url)
    {
    }

    void EasyURLDownloaderNotifyDelegate::notifyResponse(const HTTPURLResponse& response)
    {
        // Kept even without a delegate, since `statusCode()` and the completion step read it
        // later.
        mStatusCode = response.statusCode;
        expectedSize = response.expectedContentLength;
        if (mDelegate)
            mDelegate->downloadForURLStartedWithResponse(urlString, response, tag);
    }

    void EasyURLDownloaderNotifyDelegate::appendData(const char* bytes, std::size_t length)
    {
        buffer.insert(buffer.end(), bytes, bytes + length);
        // Progress needs an announced length of at least 1. With 1200 bytes expected and 300
        // gathered, it reports 0.25.
        if (expectedSize >= 1 && mDelegate)
            mDelegate->downloadForURLHasCompletedPercent(
                urlString, static_cast<float>(buffer.size()) / static_cast<float>(expectedSize), tag);
    }

    void EasyURLDownloaderNotifyDelegate::notifyRequestComplete(const URLRequest& request)
    {
        DownloadedObject object;
        object.type = type;
        // A copy, so `data()` still returns the received body afterwards.
        object.data = buffer;
        // A 304 confirms the stored reply and brings no body. If the cache has nothing, `data`
        // stays empty: "DATA" then completes with no bytes, while "IMAGE" fails.
        if (mStatusCode == kNotModified && object.data.empty())
        {
            if (auto* cache = dynamic_cast<EasyCache*>(URLCache::sharedURLCache().get()))
            {
                if (std::shared_ptr<CachedURLResponse> stored = cache->cachedResponseForRequestIgnoringTimeout(request))
                    object.data = stored->data;
            }
        }
        if (!mDelegate || type == "CUSTOM")
            return;
        // On success the decoded pixels travel next to the raw body, which stays in `object.data`.
        if (type == "IMAGE" && !decodeImage(object.data, object.image))
        {
            mDelegate->downloadForURLFailedWithError(urlString, nullptr, tag);
            return;
        }
        if (type == "DICTIONARY" || type == "ARRAY")
        {
            // Both types share one parse, and the root node is handed over as it is, without
            // comparing its kind to the type asked for.
            object.propertyList = readPropertyList(object.data);
            if (!object.propertyList)
            {
                mDelegate->downloadForURLFailedWithError(urlString, nullptr, tag);
                return;
            }
        }
        mDelegate->downloadForURLCompleteWithObject(urlString, object, tag);
    }

    void EasyURLDownloaderNotifyDelegate::notifyError(const URLError& error)
    {
        // The pointer refers to the transfer's error object, so a delegate that needs it after the
        // callback has to copy it.
        if (mDelegate)
            mDelegate->downloadForURLFailedWithError(urlString, &error, tag);
    }
}
