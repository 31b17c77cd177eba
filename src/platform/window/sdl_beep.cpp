#include "platform/window/sdl_library.h"
#include "platform/window/sdl_window.h"

#include <SDL.h>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <vector>

namespace platform {

namespace {

constexpr int SAMPLE_RATE_HZ = 22050;
constexpr double TONE_HZ = 880.0;
constexpr double TONE_S = 0.12;
// Silence after each tone, so that beeps in a row are heard one by one.
constexpr double GAP_S = 0.06;
constexpr Sint16 AMPLITUDE = 6000;
constexpr Uint16 BUFFER_SAMPLES = 1024;

enum class AudioState { UNTRIED, OPEN, NONE };

AudioState audio_state = AudioState::UNTRIED;
SDL_AudioDeviceID device = 0;

// Whether there may be a sound device. Without one the audio libraries print complaints of
// their own on standard error, so they are not even asked.
bool sound_device_likely()
{
    namespace fs = std::filesystem;
    if (std::getenv("SDL_AUDIODRIVER") != nullptr || std::getenv("PULSE_SERVER") != nullptr)
        return true;
    std::error_code error;
    if (fs::exists("/dev/snd", error))
        return true;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    return runtime != nullptr
        && (fs::exists(fs::path(runtime) / "pulse" / "native", error)
            || fs::exists(fs::path(runtime) / "pipewire-0", error));
}

bool open_audio()
{
    if (audio_state == AudioState::UNTRIED) {
        audio_state = AudioState::NONE;
        if (sound_device_likely() && sdl_loaded() && sdl().InitSubSystem(SDL_INIT_AUDIO) == 0) {
            SDL_AudioSpec wanted {};
            wanted.freq = SAMPLE_RATE_HZ;
            wanted.format = AUDIO_S16SYS;
            wanted.channels = 1;
            wanted.samples = BUFFER_SAMPLES;
            device = sdl().OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
            if (device != 0) {
                sdl().PauseAudioDevice(device, 0);
                audio_state = AudioState::OPEN;
            }
        }
    }
    return audio_state == AudioState::OPEN;
}

// A square wave, as the PC speaker gives, then silence.
std::vector<Sint16> beep_samples()
{
    const auto tone = static_cast<std::size_t>(TONE_S * SAMPLE_RATE_HZ);
    const auto gap = static_cast<std::size_t>(GAP_S * SAMPLE_RATE_HZ);
    std::vector<Sint16> samples(tone + gap, 0);
    const double half_period = SAMPLE_RATE_HZ / TONE_HZ / 2.0;
    for (std::size_t i = 0; i < tone; ++i)
        samples[i] = (static_cast<long>(std::floor(static_cast<double>(i) / half_period)) % 2 == 0)
            ? AMPLITUDE
            : static_cast<Sint16>(-AMPLITUDE);
    return samples;
}

} // namespace

void window_beep()
{
    if (!open_audio())
        return;
    static const std::vector<Sint16> samples = beep_samples();
    sdl().QueueAudio(device, samples.data(), static_cast<Uint32>(samples.size() * sizeof(Sint16)));
}

} // namespace platform
