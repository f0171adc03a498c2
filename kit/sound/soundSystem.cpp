#include "soundSystem.h"

#include "ofSoundPlayer.h"
#include "soundDevice.h"

#include <memory>

namespace {
// Used from the main thread only; the audio thread sees the mixer through the device.
struct SoundSystem {
	ofSoundMixer mixer{ofSoundSystemChannels};
	std::unique_ptr<ofSoundDevice> device;
};
std::unique_ptr<SoundSystem> soundSystem;
} // namespace

ofSoundMixer& ofSoundSystemStart(ofSoundOutput output) {
	if (!soundSystem) {
		soundSystem = std::make_unique<SoundSystem>();
		if (output == ofSoundOutput::device) {
			soundSystem->device = std::make_unique<ofSoundDevice>(soundSystem->mixer);
		}
	}
	return soundSystem->mixer;
}

ofSoundMixer* ofSoundSystemMixer() { return soundSystem ? &soundSystem->mixer : nullptr; }

// The mixer runs on the audio thread and needs nothing from the frame loop.
void ofSoundUpdate() {}

void ofSoundShutdown() {
	if (soundSystem) {
		soundSystem->device.reset(); // the output stops pulling before the mixer goes
		soundSystem.reset();
	}
	ofSoundDeviceStopAudio();
}
