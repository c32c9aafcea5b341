/*
 * Reads a movie's length and track count from its container headers and runs a playback clock over
 * that length. MovieAsset::assetWithPath walks the top-level boxes of the file up to "moov", loads
 * that one into memory and splits it into child boxes, which give the times and the tracks.
 * MoviePlayer then keeps a position between 0 and the asset's duration; advance moves it and, at
 * the end, stops and calls the current item's observer. A failed read still yields an asset, with
 * a duration of 0.
 */
#include <Pondle/Platform/Services/GameMovieView.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <vector>

#include <Kelvane/Core/Logger.h>

namespace Pondle
{
    namespace
    {
        const char* const kLog = "Movie";
        // The headers of a movie are small; a "moov" box past this size is not one of ours.
        const std::uint64_t kLargestHeaders = 4u * 1024u * 1024u;
        // Top-level boxes walked before the headers must have been found.
        const int kMostTopLevelBoxes = 64;

        // Big-endian, as ISO media files store their integers: the bytes 00 00 01 0A give 266. The
        // caller makes sure that `count` bytes are there; the result has room for 8.
        std::uint64_t readBig(const unsigned char* bytes, int count)
        {
            std::uint64_t value = 0;
            for (int i = 0; i < count; ++i)
                value = (value << 8) | bytes[i];
            return value;
        }

        /// One box inside a byte range: its type and payload.
        struct Box
        {
            std::string type;
            // Points into the buffer that was parsed, so a Box is good only while that buffer
            // lives and is not resized.
            const unsigned char* payload = nullptr;
            std::size_t size = 0;
        };

        /// The boxes directly inside [begin, end); false when one runs past the end.
        bool childBoxes(const unsigned char* begin, const unsigned char* end, std::vector<Box>& out)
        {
            while (begin < end)
            {
                const std::size_t left = static_cast<std::size_t>(end - begin);
                if (left < 8)
                    return false;
                // The size counts the header too. A 1 means that the real size follows in 64 bits,
                // which makes the header 16 bytes long; a 0 means that the box fills the rest of
                // the range.
                std::uint64_t size = readBig(begin, 4);
                std::size_t header = 8;
                if (size == 1)
                {
                    if (left < 16)
                        return false;
                    size = readBig(begin + 8, 8);
                    header = 16;
                }
                else if (size == 0)
                {
                    size = left;
                }
                // A size below the header would wrap the payload's size, and a 64-bit size of 0
                // would stall the loop. With 100 bytes left, a size of 100 ends the walk and 108
                // is refused.
                if (size < header || size > left)
                    return false;
                out.push_back({std::string(reinterpret_cast<const char*>(begin + 4), 4), begin + header,
                               static_cast<std::size_t>(size) - header});
                begin += size;
            }
            return true;
        }

        // The first match wins. The pointer leads into `boxes`, so the vector must not change
        // while it is used.
        const Box* findBox(const std::vector<Box>& boxes, const char* type)
        {
            for (const Box& box : boxes)
                if (box.type == type)
                    return &box;
            return nullptr;
        }

        /// Reads the "moov" box of the file into `out`; false when the file has none of a sane size.
        bool readMovieHeaders(std::ifstream& file, std::vector<unsigned char>& out)
        {
            for (int box = 0; box < kMostTopLevelBoxes; ++box)
            {
                unsigned char header[16];
                if (!file.read(reinterpret_cast<char*>(header), 8))
                    return false;
                std::uint64_t size = readBig(header, 4);
                std::uint64_t headerSize = 8;
                if (size == 1)
                {
                    // Read in behind the type, which stays in bytes 4 to 7 for the comparison
                    // below.
                    if (!file.read(reinterpret_cast<char*>(header + 8), 8))
                        return false;
                    size = readBig(header + 8, 8);
                    headerSize = 16;
                }
                // Keeps the subtraction below from wrapping. A size of 0 is refused here too,
                // unlike in childBoxes.
                if (size < headerSize)
                    return false;
                const std::uint64_t payload = size - headerSize;
                if (std::string(reinterpret_cast<const char*>(header + 4), 4) != "moov")
                {
                    // Other payloads are skipped unread, so large media data ahead of the headers
                    // costs only a seek. Where a seek past the end succeeds, the next header read
                    // fails instead.
                    file.seekg(static_cast<std::streamoff>(payload), std::ios::cur);
                    if (!file)
                        return false;
                    continue;
                }
                // Checked before the resize, so a wrong size in the file cannot ask for a huge
                // buffer.
                if (payload > kLargestHeaders)
                    return false;
                out.resize(static_cast<std::size_t>(payload));
                return static_cast<bool>(file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(payload)));
            }
            return false;
        }
    }

    std::shared_ptr<MovieAsset> MovieAsset::assetWithPath(const std::string& path)
    {
        std::shared_ptr<MovieAsset> asset(new MovieAsset());
        // Set before anything can fail, so an unplayable asset still tells which file it stands
        // for.
        asset->mPath = path;
        std::ifstream file(path, std::ios::binary);
        std::vector<unsigned char> moov;
        std::vector<Box> boxes;
        if (!file || !readMovieHeaders(file, moov) || !childBoxes(moov.data(), moov.data() + moov.size(), boxes))
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "no movie headers in %s\n", path.c_str());
            return asset;
        }
        const Box* header = findBox(boxes, "mvhd");
        // Version 0 keeps times in 32 bits, version 1 in 64; the timescale sits between them.
        const std::size_t timeBytes = header && header->size > 0 && header->payload[0] == 1 ? 8 : 4;
        // Room up to the end of the duration: version and flags, two times, the timescale, the
        // duration. That is 4 + 8 + 4 + 4 = 20 bytes in version 0 and 4 + 16 + 4 + 8 = 32 in
        // version 1.
        if (!header || header->size < 4 + 2 * timeBytes + 4 + timeBytes)
        {
            Kelvane::Logger::printf(kLog, Kelvane::Logger::ERROR, "no movie header box in %s\n", path.c_str());
            return asset;
        }
        // Past the version, the flags and the two times: offset 12 in version 0, 20 in version 1.
        const unsigned char* fields = header->payload + 4 + 2 * timeBytes;
        const std::uint64_t timescale = readBig(fields, 4);
        const std::uint64_t duration = readBig(fields + 4, static_cast<int>(timeBytes));
        asset->mTracksLoaded = true;
        // The duration is in timescale units: 4500 at 600 per second is 7.5 seconds. A timescale
        // of 0 gives length 0, which isPlayable refuses.
        asset->mDuration = timescale > 0 ? static_cast<double>(duration) / static_cast<double>(timescale) : 0.0;
        asset->mTrackCount = static_cast<int>(std::count_if(boxes.begin(), boxes.end(), [](const Box& box) { return box.type == "trak"; }));
        return asset;
    }

    MoviePlayerItem::MoviePlayerItem(std::shared_ptr<MovieAsset> asset) : mAsset(std::move(asset))
    {
    }

    void MoviePlayer::replaceCurrentItem(std::shared_ptr<MoviePlayerItem> item)
    {
        // Null is allowed and empties the player. Position and play state belong to the player, so
        // without the two resets the new item would go on from the old one's time.
        mItem = std::move(item);
        mTime = 0.0;
        mPlaying = false;
    }

    void MoviePlayer::seekToTime(double seconds, const std::function<void()>& completion)
    {
        // In a 7.5 second movie, -2 becomes 0 and 9 becomes 7.5. Seeking to the end does not
        // report it; the next advance of a playing movie does.
        if (mItem)
            mTime = std::min(std::max(seconds, 0.0), mItem->asset().duration());
        // Runs even without an item, so a caller that waits for the seek still goes on.
        if (completion)
            completion();
    }

    void MoviePlayer::advance(double seconds)
    {
        if (!mPlaying || !mItem)
            return;
        mTime += seconds;
        if (mTime < mItem->asset().duration())
            return;
        // Position and play state are settled before the observer runs, so one that seeks to 0 and
        // plays again loops the movie without being overruled afterwards. At 7.4 of 7.5 seconds, a
        // step of 0.2 ends at 7.5.
        mTime = mItem->asset().duration();
        mPlaying = false;
        // The observer may replace the item; it runs on a copy.
        std::function<void()> ended = mItem->mDidPlayToEnd;
        if (ended)
            ended();
    }
}
