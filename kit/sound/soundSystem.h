#pragma once
// The process's one sound system, shared by every ofSoundPlayer: the mixer and the output
// that plays it. It is created by the first recording load and closed by ofSoundShutdown().

#include "soundMixer.h"

enum class ofSoundOutput {
	device, // played through the audio output (or its silent stand-in)
	none    // nothing pulls the mixer: the caller renders it, as tests do
};

constexpr int ofSoundSystemChannels = 32;

// Creates the system on the first call; later calls return the same mixer, whatever output
// they ask for.
ofSoundMixer& ofSoundSystemStart(ofSoundOutput output = ofSoundOutput::device);
// Null before the first start and after ofSoundShutdown().
ofSoundMixer* ofSoundSystemMixer();
