#include "Mixer.h"
#include "Outputs.h"

#include <dlfcn.h>

#include <atomic>
#include <cstdio>

#include <SDL.h>

namespace AudioKit
{
    namespace detail
    {
        namespace
        {
            using AlsaErrorHandler = void (*)(const char*, int, const char*, int, const char*, ...);

            void ignoreAlsaError(const char*, int, const char*, int, const char*, ...)
            {
            }

            // The sound library SDL opens for its ALSA driver writes every step of a failed search for a device
            // to the terminal; the one line that matters is SDL's own, said when no device opens. The library
            // stays loaded, so the quiet handler stays.
            void quietAlsa()
            {
                static const bool quieted = [] {
                    void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
                    if (!alsa)
                        return false;
                    using SetHandler = int (*)(AlsaErrorHandler);
                    auto setHandler = reinterpret_cast<SetHandler>(dlsym(alsa, "snd_lib_error_set_handler"));
                    return setHandler && setHandler(&ignoreAlsaError) == 0;
                }();
                (void)quieted;
            }

            // Said once: the game tries again on its way back to the front, and finds the same.
            Result noDevice()
            {
                static std::atomic<bool> said{false};
                if (!said.exchange(true))
                    std::fprintf(stderr, "AudioKit: no sound device can be opened (%s): the game runs without sound\n",
                                 SDL_GetError());
                return RESULT_OUTPUT_FAILED;
            }

            void pullFromMixer(void* userData, Uint8* stream, int bytes)
            {
                Mixer* mixer = static_cast<Mixer*>(userData);
                std::lock_guard<std::mutex> lock(mixer->mutex);
                mixer->mixLocked(reinterpret_cast<float*>(stream), std::size_t(bytes) / (2 * sizeof(float)));
            }
        }

        Result DeviceOutput::open(Mixer& mixer, int& sampleRate, std::unique_ptr<DeviceOutput>& out)
        {
            quietAlsa();
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
                return noDevice();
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
                const Result result = noDevice();
                SDL_QuitSubSystem(SDL_INIT_AUDIO);
                return result;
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
