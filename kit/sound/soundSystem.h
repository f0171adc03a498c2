#pragma once
// kit::SoundSystem, the process's one sound system, shared by every ofSoundPlayer: the mixer
// and the output that plays it. It is started by the first recording load and stopped by
// ofSoundShutdown(). Its one option is the output: the audio device (or its silent stand-in),
// or none at all, so that a caller (a test) renders the mix itself, synchronously.

#include "mixer.h"

namespace kit {

class SoundSystem {
public:
	enum class Output {
		device, // played through the audio output (or its silent stand-in)
		none    // nothing pulls the mixer: the caller renders it, as tests do
	};

	static constexpr int channels = 32;

	// Creates the system on the first call; later calls return the same mixer, whatever output
	// they ask for.
	static Mixer& start(Output output = Output::device);
	// Null before the first start and after stop().
	static Mixer* mixer();
	// The output stops pulling, then the mixer and SDL's audio subsystem go.
	static void stop();
};

} // namespace kit
