#pragma once

// Builds a small, valid Ogg Vorbis file of silence, so that the Vorbis path can be tested without an encoder:
// one two-entry codebook, a floor 1 without partitions, an empty residue, and audio packets that mark every
// channel unused. Each audio packet after the first yields BLOCK/2 frames.
#include <cstdint>
#include <string>
#include <vector>

namespace VorbisBuilder
{
    constexpr int BLOCK = 256;

    class BitWriter
    {
    public:
        void put(uint32_t value, int bits)
        {
            for (int i = 0; i < bits; ++i)
            {
                if (mBit == 0)
                    mBytes.push_back(0);
                if ((value >> i) & 1u)
                    mBytes.back() = static_cast<char>(mBytes.back() | (1 << mBit));
                mBit = (mBit + 1) % 8;
            }
        }
        void bytes(const std::string& text)
        {
            for (char c : text)
                put(static_cast<unsigned char>(c), 8);
        }
        std::string take() { return mBytes; }

    private:
        std::string mBytes;
        int mBit = 0;
    };

    inline uint32_t oggCrc(const std::string& data)
    {
        uint32_t crc = 0;
        for (unsigned char byte : data)
        {
            crc ^= uint32_t(byte) << 24;
            for (int i = 0; i < 8; ++i)
                crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
        }
        return crc;
    }

    inline std::string page(const std::vector<std::string>& packets, int flags, int64_t granule, uint32_t sequence)
    {
        std::string lacing;
        std::string body;
        for (const std::string& packet : packets)
        {
            std::size_t left = packet.size();
            while (left >= 255)
            {
                lacing.push_back(static_cast<char>(255));
                left -= 255;
            }
            lacing.push_back(static_cast<char>(left));
            body += packet;
        }
        BitWriter header;
        header.bytes("OggS");
        header.put(0, 8);
        header.put(uint32_t(flags), 8);
        header.put(uint32_t(uint64_t(granule) & 0xFFFFFFFFu), 32);
        header.put(uint32_t(uint64_t(granule) >> 32), 32);
        header.put(0x504F4E44, 32);  // stream serial
        header.put(sequence, 32);
        header.put(0, 32);           // CRC, filled below
        header.put(uint32_t(lacing.size()), 8);
        std::string out = header.take() + lacing + body;
        const uint32_t crc = oggCrc(out);
        for (int i = 0; i < 4; ++i)
            out[22 + i] = static_cast<char>((crc >> (8 * i)) & 0xFF);
        return out;
    }

    /// A silent file of `channels` channels at `sampleRate` holding `audioPackets` × BLOCK/2 frames,
    /// `packetsPerPage` audio packets to a page.
    inline std::string silence(int sampleRate, int channels, int audioPackets, int packetsPerPage = 8)
    {
        BitWriter id;
        id.put(1, 8);
        id.bytes("vorbis");
        id.put(0, 32);
        id.put(uint32_t(channels), 8);
        id.put(uint32_t(sampleRate), 32);
        id.put(0, 32);
        id.put(0, 32);
        id.put(0, 32);
        id.put(8 | (8 << 4), 8);  // both block sizes 256
        id.put(1, 8);

        BitWriter comment;
        comment.put(3, 8);
        comment.bytes("vorbis");
        comment.put(4, 32);
        comment.bytes("test");
        comment.put(0, 32);
        comment.put(1, 8);

        BitWriter setup;
        setup.put(5, 8);
        setup.bytes("vorbis");
        setup.put(0, 8);            // one codebook
        setup.put(0x564342, 24);
        setup.put(1, 16);           // dimensions
        setup.put(2, 24);           // entries
        setup.put(0, 1);            // not ordered
        setup.put(0, 1);            // not sparse
        setup.put(0, 5);            // both codewords one bit long
        setup.put(0, 5);
        setup.put(0, 4);            // no lookup
        setup.put(0, 6);            // one time-domain entry
        setup.put(0, 16);
        setup.put(0, 6);            // one floor, type 1, no partitions
        setup.put(1, 16);
        setup.put(0, 5);
        setup.put(0, 2);            // multiplier 1
        setup.put(7, 4);            // range bits
        setup.put(0, 6);            // one residue, type 0, empty
        setup.put(0, 16);
        setup.put(0, 24);
        setup.put(0, 24);
        setup.put(0, 24);
        setup.put(0, 6);
        setup.put(0, 8);
        setup.put(0, 3);
        setup.put(0, 1);
        setup.put(0, 6);            // one mapping, one submap, no coupling
        setup.put(0, 16);
        setup.put(0, 1);
        setup.put(0, 1);
        setup.put(0, 2);
        setup.put(0, 8);
        setup.put(0, 8);
        setup.put(0, 8);
        setup.put(0, 6);            // one mode: short blocks, mapping 0
        setup.put(0, 1);
        setup.put(0, 16);
        setup.put(0, 16);
        setup.put(0, 8);
        setup.put(1, 1);            // framing

        std::string file = page({id.take()}, 0x02, 0, 0);
        file += page({comment.take(), setup.take()}, 0, 0, 1);
        // Every audio packet is all zero bits: an audio packet whose channels are all unused.
        const std::string packet(1, '\0');
        uint32_t sequence = 2;
        int written = 0;
        while (written < audioPackets + 1)
        {
            std::vector<std::string> packets;
            while (written < audioPackets + 1 && int(packets.size()) < packetsPerPage)
            {
                packets.push_back(packet);
                ++written;
            }
            const bool last = written == audioPackets + 1;
            file += page(packets, last ? 0x04 : 0, int64_t(written - 1) * (BLOCK / 2), sequence++);
        }
        return file;
    }
}
