#include "soundSystem.h"

#include "outputDevice.h"

#include <memory>

namespace kit {

namespace {
// Used from the main thread only; the audio thread sees the mixer through the device.
struct Running {
	Mixer mixer{SoundSystem::channels};
	std::unique_ptr<OutputDevice> device;
};
std::unique_ptr<Running> running;
} // namespace

Mixer& SoundSystem::start(Output output) {
	if (!running) {
		running = std::make_unique<Running>();
		if (output == Output::device) {
			running->device = std::make_unique<OutputDevice>(running->mixer);
		}
	}
	return running->mixer;
}

Mixer* SoundSystem::mixer() { return running ? &running->mixer : nullptr; }

void SoundSystem::stop() {
	if (running) {
		running->device.reset(); // the output stops pulling before the mixer goes
		running.reset();
	}
	OutputDevice::stopAudio();
}

} // namespace kit
