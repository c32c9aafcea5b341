#pragma once

#include "AudioKit/Result.h"

#include <cstddef>
#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

namespace AudioKit
{
    namespace detail
    {
        class Mixer;

        /// The computer's sound device through SDL2; its callback thread pulls from the mixer.
        class DeviceOutput
        {
        public:
            /// Opens the default device at `sampleRate` stereo, still paused; the rate granted is written back.
            static Result open(Mixer& mixer, int& sampleRate, std::unique_ptr<DeviceOutput>& out);
            ~DeviceOutput();
            /// Lets the device start pulling the mix.
            void resume();

        private:
            explicit DeviceOutput(unsigned int device) : mDevice(device) {}
            unsigned int mDevice;
        };

        /// A 16-bit stereo WAV file that grows as the mix is written; its header is brought up to date
        /// on flush() and on destruction, so the file is playable after any of them.
        class WavFileWriter
        {
        public:
            static Result open(const std::string& path, int sampleRate, std::unique_ptr<WavFileWriter>& out);
            ~WavFileWriter();

            /// Appends interleaved stereo frames, clipped to 16 bits.
            void write(const float* interleaved, std::size_t frames);
            /// Writes the current sizes into the header.
            void flush();

        private:
            WavFileWriter(FILE* file, int sampleRate) : mFile(file), mSampleRate(sampleRate) {}
            void writeHeaderLocked();

            std::mutex mMutex;
            FILE* mFile;
            int mSampleRate;
            std::size_t mDataBytes = 0;
        };
    }
}
