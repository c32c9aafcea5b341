/*
 * Writes interleaved stereo float samples to a WAVE file as 16-bit integer PCM. Opening puts a
 * 44-byte header at the front, and each write appends samples after it and adds to a byte count.
 * Flushing, which destruction also does, rewrites the header with the count so far, so the file is
 * readable up to that point. One mutex guards the file position and the count, since a header
 * rewrite moves the position while it works.
 */
#include "Outputs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace AudioKit
{
    namespace detail
    {
        namespace
        {
            void putLE32(unsigned char* p, uint32_t v)
            {
                for (int i = 0; i < 4; ++i)
                    p[i] = static_cast<unsigned char>(v >> (8 * i));
            }
            void putLE16(unsigned char* p, uint16_t v)
            {
                p[0] = static_cast<unsigned char>(v);
                p[1] = static_cast<unsigned char>(v >> 8);
            }
        }

        Result WavFileWriter::open(const std::string& path, int sampleRate, std::unique_ptr<WavFileWriter>& out)
        {
            FILE* file = std::fopen(path.c_str(), "wb");
            if (file == nullptr)
                return RESULT_OUTPUT_FAILED;
            out.reset(new WavFileWriter(file, sampleRate));
            std::lock_guard<std::mutex> lock(out->mMutex);
            // Claims the first 44 bytes before any samples arrive, so that they land behind the
            // header.
            out->writeHeaderLocked();
            return RESULT_OK;
        }

        WavFileWriter::~WavFileWriter()
        {
            // The sizes must be brought up to date while the file is still open.
            flush();
            std::fclose(mFile);
        }

        void WavFileWriter::write(const float* interleaved, std::size_t frames)
        {
            // Two channels of two bytes each make 4 bytes per frame.
            std::vector<unsigned char> bytes(frames * 4);
            for (std::size_t i = 0; i < frames * 2; ++i)
            {
                // The mixer's limiter keeps its mix below full scale at any loudness, so nothing is clipped here
                // today; the writer takes any samples all the same, since one past full scale would overflow the
                // conversion to 16 bits.
                const float clipped = std::clamp(interleaved[i], -1.0f, 1.0f);
                // 0.5 scales to 16383.5, which lround takes away from zero to 16384.
                putLE16(bytes.data() + 2 * i, static_cast<uint16_t>(static_cast<int16_t>(std::lround(clipped * 32767.0f))));
            }
            // Taken only after the conversion, so other callers wait just for the file access.
            std::lock_guard<std::mutex> lock(mMutex);
            mDataBytes += std::fwrite(bytes.data(), 1, bytes.size(), mFile);
        }

        void WavFileWriter::flush()
        {
            std::lock_guard<std::mutex> lock(mMutex);
            writeHeaderLocked();
        }

        // The caller must hold mMutex.
        void WavFileWriter::writeHeaderLocked()
        {
            unsigned char header[44];
            std::copy_n("RIFF", 4, header);
            // The RIFF size leaves out its own first 8 bytes, hence 44 - 8 = 36: 100 frames are
            // 400 data bytes and give 436.
            putLE32(header + 4, uint32_t(36 + mDataBytes));
            std::copy_n("WAVEfmt ", 8, header + 8);
            putLE32(header + 16, 16);
            putLE16(header + 20, 1);                       // integer PCM
            putLE16(header + 22, 2);                       // stereo
            putLE32(header + 24, uint32_t(mSampleRate));
            putLE32(header + 28, uint32_t(mSampleRate * 4));
            putLE16(header + 32, 4);                       // bytes per frame
            putLE16(header + 34, 16);
            std::copy_n("data", 4, header + 36);
            putLE32(header + 40, uint32_t(mDataBytes));
            const long end = std::ftell(mFile);
            std::fseek(mFile, 0, SEEK_SET);
            std::fwrite(header, 1, sizeof(header), mFile);
            // Returns to the append position. In a new file the saved end is 0, and the maximum
            // moves it to 44, past the header.
            std::fseek(mFile, std::max(end, 44L), SEEK_SET);
            std::fflush(mFile);
        }
    }
}
