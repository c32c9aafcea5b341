/*
 * Writes one download's body to its file and relays the transfer's events to the caller's
 * delegate. The response comes first, because its status and announced length steer what follows:
 * the length is the divisor for progress, the status decides whether completion turns to the
 * cache. Completion reads the body back from the file through `data()`. Without a delegate the
 * file is still written, but nobody is told.
 */
#include <VANTlib/EasyURLCopyNotifyDelegate.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

#include <Kelvane/Core/Logger.h>
#include <VANTlib/EasyCache.h>
#include <VANTlib/EasyURLCopyNotifyProtocol.h>

namespace VANT
{
    namespace
    {
        const long kNotModified = 304;

    }

    EasyURLCopyNotifyDelegate::EasyURLCopyNotifyDelegate(std::shared_ptr<EasyURLCopyNotifyProtocol> delegate,
                                                         const std::string& source, const std::string& destination)
        : mDelegate(std::move(delegate)), srcURLString(source), dstURLString(destination)
    {
        const std::string path = pathOfFileURL(destination);
        // "r+b" allows both the writes of `appendData` and the reads of `data()`. It neither
        // creates nor empties a file, hence the `ftruncate` below.
        file = std::fopen(path.c_str(), "r+b");
        if (file == nullptr)
        {
            Kelvane::Logger::printf("VANT", Kelvane::Logger::ERROR, "Failed to open %s for writing with error %s\n",
                                    destination.c_str(), std::strerror(errno));
            // The object stays usable without a file: `appendData` drops its pieces and `data()`
            // returns an empty vector.
            return;
        }
        // Works on the descriptor beneath the stream, which is fine at this point because the
        // stream has buffered nothing and stands at offset 0.
        if (::ftruncate(::fileno(file), 0) != 0)
            Kelvane::Logger::printf("VANT", Kelvane::Logger::ERROR, "Could not empty %s\n", destination.c_str());
    }

    EasyURLCopyNotifyDelegate::~EasyURLCopyNotifyDelegate()
    {
        // `fclose` must not be given null, which is what a failed open leaves here.
        if (file != nullptr)
            std::fclose(file);
    }

    void EasyURLCopyNotifyDelegate::notifyResponse(const HTTPURLResponse& response)
    {
        statusCode = response.statusCode;
        expectedSize = response.expectedContentLength;
        if (mDelegate)
            mDelegate->downloadForURLStartedWithResponse(srcURLString, dstURLString, response, tag);
    }

    void EasyURLCopyNotifyDelegate::appendData(const char* bytes, std::size_t length)
    {
        if (file == nullptr)
            return;
        // Each piece goes at the end, wherever an earlier `data()` left the position. C also
        // requires a seek between reading and writing on an update stream.
        std::fseek(file, 0, SEEK_END);
        std::fwrite(bytes, 1, length, file);
        // Hands the piece to the system at once, so another reader of the file sees what has
        // arrived so far.
        std::fflush(file);
        // An unknown length (-1) or a length of 0 gives no progress, which also rules out a
        // division by zero. With 1000 bytes expected, pieces of 250 and 500 report 0.25 and then
        // 0.75.
        if (expectedSize >= 1 && mDelegate)
        {
            const float fraction = static_cast<float>(std::ftell(file)) / static_cast<float>(expectedSize);
            mDelegate->downloadForURLHasCompletedPercent(srcURLString, dstURLString, fraction, tag);
        }
    }

    void EasyURLCopyNotifyDelegate::notifyRequestComplete(const URLRequest& request)
    {
        std::vector<char> body = data();
        // A 304 reply carries no body, so the caller is given the stored one instead. If the cache
        // has none either, completion is reported with an empty body.
        if (statusCode == kNotModified && body.empty())
        {
            // Only our own cache can answer regardless of age; a plain cache leaves the reply empty.
            if (auto* cache = dynamic_cast<EasyCache*>(URLCache::sharedURLCache().get()))
            {
                if (std::shared_ptr<CachedURLResponse> stored = cache->cachedResponseForRequestIgnoringTimeout(request))
                    body = stored->data;
            }
        }
        if (mDelegate)
            mDelegate->downloadForURLCompleteWithObject(srcURLString, dstURLString, body, tag);
    }

    // Bytes written before the failure stay in the file.
    void EasyURLCopyNotifyDelegate::notifyError(const URLError& error)
    {
        if (mDelegate)
            mDelegate->downloadForURLFailedWithError(srcURLString, dstURLString, error, tag);
    }

    std::vector<char> EasyURLCopyNotifyDelegate::data()
    {
        std::vector<char> bytes;
        if (file == nullptr)
            return bytes;
        const long position = std::ftell(file);
        std::fseek(file, 0, SEEK_END);
        const long length = std::ftell(file);
        // Covers an empty file as well as `ftell` failing with -1.
        if (length > 0)
        {
            bytes.resize(static_cast<std::size_t>(length));
            std::fseek(file, 0, SEEK_SET);
            // Cuts the buffer to what was really read: if 100 bytes were measured but 60 came
            // back, 60 are returned.
            bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
        }
        std::fseek(file, position, SEEK_SET);
        return bytes;
    }
}
