#include "outputDevice.h"

#include "internal/fatalFailure.h"
#include "ofLog.h"

#include <alsa/asoundlib.h>

#include <chrono>
#include <system_error>

namespace kit {

namespace {
// ALSA writes its own lines to standard error while SDL looks for a card; SDL's error text
// carries the reason into the kit's one warning instead.
void ignoreAlsaError(const char*, int, const char*, int, const char*, ...) {}

struct AudioSubsystem {
	bool attempted = false;
	bool started = false;
	std::string failure;
};
AudioSubsystem audio;
} // namespace

bool OutputDevice::startAudio() {
	if (!audio.attempted) {
		audio.attempted = true;
		// The kit handles termination signals itself; SDL must not take them over.
		SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
		snd_lib_error_set_handler(&ignoreAlsaError);
		audio.started = SDL_InitSubSystem(SDL_INIT_AUDIO) == 0;
		if (!audio.started) {
			audio.failure = SDL_GetError();
		}
	}
	return audio.started;
}

void OutputDevice::stopAudio() {
	if (audio.started) {
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}
	audio = AudioSubsystem();
}

OutputDevice::OutputDevice(Mixer& mixer) : mixer(mixer) {
	if (open()) {
		SDL_PauseAudioDevice(device, 0);
		return;
	}
	// Pinned by Faults/NoAudioDevice and SoundEngine.WithoutAnAudioDeviceTheMixStillKeepsTime;
	// the module is the name the console has always shown.
	ofLogWarning("ofSoundDevice") << "no audio output could be opened (" << failure << "); playing silently";
	discarded.resize(2 * size_t(bufferFrames));
	try {
		silentOutput = std::thread(&OutputDevice::runSilently, this);
	} catch (const std::system_error& error) {
		// Without it the recordings' positions would stand still. Not pinned: the limit at which
		// only this thread does not fit is a few MiB wide and the machine's.
		throw FatalFailure("ofSoundDevice", std::string("couldn't start the silent output's thread: ") + error.what());
	}
}

OutputDevice::~OutputDevice() {
	if (device != 0) {
		SDL_CloseAudioDevice(device);
	}
	if (silentOutput.joinable()) {
		stopping = true;
		silentOutput.join();
	}
}

bool OutputDevice::open() {
	if (!startAudio()) {
		failure = audio.failure;
		return false;
	}
	SDL_AudioSpec wanted{};
	wanted.freq = Mixer::outputRate;
	wanted.format = AUDIO_F32SYS;
	wanted.channels = 2;
	wanted.samples = bufferFrames;
	wanted.callback = &OutputDevice::fill;
	wanted.userdata = this;
	// No changes allowed: SDL converts for the hardware, so the callback always gets this format.
	SDL_AudioSpec obtained{};
	device = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
	if (device == 0) {
		failure = SDL_GetError();
	}
	return device != 0;
}

void SDLCALL OutputDevice::fill(void* self, Uint8* stream, int bytes) {
	const int frames = bytes / int(2 * sizeof(float));
	static_cast<OutputDevice*>(self)->mixer.render(reinterpret_cast<float*>(stream), frames);
}

void OutputDevice::runSilently() {
	using clock = std::chrono::steady_clock;
	const auto period = std::chrono::duration_cast<clock::duration>(
		std::chrono::duration<double>(double(bufferFrames) / Mixer::outputRate));
	auto due = clock::now();
	while (!stopping) {
		mixer.render(discarded.data(), bufferFrames);
		due += period;
		std::this_thread::sleep_until(due);
	}
}

} // namespace kit
