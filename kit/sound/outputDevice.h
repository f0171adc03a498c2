#pragma once
// kit::OutputDevice, the audio output that pulls the mixer: SDL2 at 44 100 Hz, stereo 32-bit
// float, 1024-frame buffers, on SDL's audio thread. When no output can be opened it says so once
// (a warning) and keeps consuming the mix at real-time pace on a thread of its own, silently, so
// that playback positions still move as a listener would hear. Depends on SDL2 and ALSA (whose
// own error lines it silences); SDL's choice of driver follows its environment variables.

#include "mixer.h"

#include <SDL.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

namespace kit {

class OutputDevice {
public:
	static constexpr int bufferFrames = 1024;

	// SDL's audio subsystem, started once and shared by the devices until stopAudio().
	// Starting it makes libdbus fork a child to look for a session bus; the fork copies the page
	// tables of all that the process holds and makes its next write to every page fault, so the
	// kit starts it while the process is still small, before the window and the media exist.
	// True when it runs; a failure is remembered, with SDL's reason, for the first device.
	static bool startAudio();
	static void stopAudio();

	// Starts pulling the mixer at once, from the device or the silent stand-in; kit::FatalFailure
	// when the stand-in's thread cannot be started.
	explicit OutputDevice(Mixer& mixer);
	~OutputDevice();
	OutputDevice(const OutputDevice&) = delete;
	OutputDevice& operator=(const OutputDevice&) = delete;

private:
	bool open();
	static void SDLCALL fill(void* self, Uint8* stream, int bytes);
	void runSilently();

	Mixer& mixer;
	std::string failure; // SDL's reason when no device opened
	SDL_AudioDeviceID device = 0;
	std::atomic<bool> stopping{false};
	std::vector<float> discarded; // the silent output's buffer, had before its thread starts
	std::thread silentOutput;
};

} // namespace kit
