/*
 * Gives tests a mix either straight from the audio system or from a wav file, and measures how
 * close its samples come to full scale.
 */
#include "MixedAudio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <AudioKit/AudioKit.h>
#include <Kelvane/Sound/SoundManager.h>

namespace PondleTest
{
    namespace
    {
        constexpr std::size_t WAV_HEADER_BYTES = 44;
        constexpr int FULL_SCALE = 32767;
        // Integer arithmetic makes this 32439.
        constexpr int NEAR_FULL_SCALE = FULL_SCALE * 99 / 100;
    }

    std::vector<float> mixLeftChannel(double seconds)
    {
        AudioKit::System* system = Kelvane::SoundManager::getInstancePtr()->mSystem;
        EXPECT_EQ(system->advanceClock(seconds), AudioKit::RESULT_OK);
        std::vector<float> mixed;
        system->takeMixedAudio(mixed);
        std::vector<float> left;
        // Left samples sit at the even indices of the interleaved mix.
        for (std::size_t i = 0; i < mixed.size(); i += 2)
            left.push_back(mixed[i]);
        return left;
    }

    std::vector<int16_t> readMixFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        std::vector<int16_t> samples;
        if (bytes.size() < WAV_HEADER_BYTES)
            return samples;
        // Samples are little-endian: bytes 0x34, 0x12 give 0x1234. The unsigned casts stop a low
        // byte of 0x80 or more from spreading its sign, and an odd last byte is dropped.
        for (std::size_t at = WAV_HEADER_BYTES; at + 1 < bytes.size(); at += 2)
            samples.push_back(int16_t(static_cast<unsigned char>(bytes[at]) | (static_cast<unsigned char>(bytes[at + 1]) << 8)));
        return samples;
    }

    Clipping measureClipping(const std::vector<int16_t>& interleaved)
    {
        Clipping clipping;
        std::size_t run[2] = {0, 0};
        int peak = 0;
        for (std::size_t i = 0; i < interleaved.size(); ++i)
        {
            // Widened to int first, because the magnitude of -32768 does not fit in 16 bits. That
            // sample makes the peak slightly more than 1.
            const int magnitude = std::abs(int(interleaved[i]));
            peak = std::max(peak, magnitude);
            if (magnitude >= FULL_SCALE)
                ++clipping.fullScale;
            // Each side keeps its own run, so a quiet right channel does not break a run on the
            // left.
            std::size_t& side = run[i % 2];
            side = magnitude >= NEAR_FULL_SCALE ? side + 1 : 0;
            clipping.longestRun = std::max(clipping.longestRun, side);
        }
        clipping.peak = float(peak) / float(FULL_SCALE);
        return clipping;
    }
}
