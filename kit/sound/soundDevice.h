#pragma once
// The audio output that pulls the mixer: SDL2 at 44 100 Hz, stereo 32-bit float, 1024-frame
// buffers. When no output can be opened it says so once and keeps consuming the mix at
// real-time pace, silently, so that playback positions still move as a listener would hear.

#include "soundMixer.h"

#include <SDL.h>

#include <atomic>
#include <thread>

class ofSoundDevice {
public:
	static constexpr int bufferFrames = 1024;

	explicit ofSoundDevice(ofSoundMixer& mixer);
	~ofSoundDevice();
	ofSoundDevice(const ofSoundDevice&) = delete;
	ofSoundDevice& operator=(const ofSoundDevice&) = delete;

	// False when the output is the silent stand-in.
	bool hasDevice() const { return device != 0; }

private:
	bool open();
	static void SDLCALL fill(void* self, Uint8* stream, int bytes);
	void runSilently();

	ofSoundMixer& mixer;
	bool audioStarted = false;
	SDL_AudioDeviceID device = 0;
	std::atomic<bool> stopping{false};
	std::thread silentOutput;
};
