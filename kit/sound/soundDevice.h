#pragma once
// The audio output that pulls the mixer: SDL2 at 44 100 Hz, stereo 32-bit float, 1024-frame
// buffers. When no output can be opened it says so once and keeps consuming the mix at
// real-time pace, silently, so that playback positions still move as a listener would hear.

#include "soundMixer.h"

#include <SDL.h>

#include <atomic>
#include <string>
#include <thread>

// SDL's audio subsystem, started once and shared by the devices until ofSoundDeviceStopAudio.
// Starting it makes libdbus fork a child to look for a session bus; the fork copies the page
// tables of all that the process holds and makes its next write to every page fault, so the
// kit starts it while the process is still small, before the window and the media exist.
// True when it runs; a failure is remembered, with SDL's reason, for the first device.
bool ofSoundDeviceStartAudio();
void ofSoundDeviceStopAudio();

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
	std::string failure; // SDL's reason when no device opened
	SDL_AudioDeviceID device = 0;
	std::atomic<bool> stopping{false};
	std::thread silentOutput;
};
