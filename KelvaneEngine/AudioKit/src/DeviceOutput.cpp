#include "Mixer.h"
#include "Outputs.h"

#include <SDL.h>

namespace AudioKit
{
    namespace detail
    {
        namespace
        {
            void pullFromMixer(void* userData, Uint8* stream, int bytes)
            {
                Mixer* mixer = static_cast<Mixer*>(userData);
                std::lock_guard<std::mutex> lock(mixer->mutex);
                mixer->mixLocked(reinterpret_cast<float*>(stream), std::size_t(bytes) / (2 * sizeof(float)));
            }
        }

        Result DeviceOutput::open(Mixer& mixer, int& sampleRate, std::unique_ptr<DeviceOutput>& out)
        {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
                return RESULT_OUTPUT_FAILED;
            SDL_AudioSpec wanted;
            SDL_zero(wanted);
            wanted.freq = sampleRate;
            wanted.format = AUDIO_F32SYS;
            wanted.channels = 2;
            wanted.samples = 1024;
            wanted.callback = pullFromMixer;
            wanted.userdata = &mixer;
            SDL_AudioSpec granted;
            const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &granted, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
            if (device == 0)
            {
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                return RESULT_OUTPUT_FAILED;
            }
            sampleRate = granted.freq;
            out.reset(new DeviceOutput(device));
            return RESULT_OK;
        }

        void DeviceOutput::resume()
        {
            SDL_PauseAudioDevice(mDevice, 0);
        }

        DeviceOutput::~DeviceOutput()
        {
            // Waits for a callback in progress, so the mixer's lock must not be held here.
            SDL_CloseAudioDevice(mDevice);
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
        }
    }
}
