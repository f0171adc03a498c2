/*
 * Mixes decoded sounds into stereo float output. A fixed array of channels sits behind one mutex
 * shared by the control calls and render(). A channel is free while its sound is null, and a
 * handle names it by index plus a generation unique across the process, so a handle to a finished
 * or reused channel finds nothing. render() clears the buffer and adds each playing channel; a
 * channel that ends without looping drops its sound, which frees the slot.
 */
#include "mixer.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace kit {

namespace {
// Shared by every mixer of the process, so a handle kept past a shutdown never names a
// channel of the next sound system.
std::atomic<uint64_t> nextGeneration{1};

ChannelSettings clamped(ChannelSettings settings) {
	settings.volume = std::clamp(settings.volume, 0.0f, 1.0f);
	return settings;
}
} // namespace

// A negative count gives no channels, so every start() fails.
Mixer::Mixer(int channelCount) : channels(size_t(std::max(channelCount, 0))) {}

Mixer::Channel* Mixer::find(ChannelHandle handle) {
	if (handle.index < 0 || handle.index >= int(channels.size())) {
		return nullptr;
	}
	Channel& channel = channels[size_t(handle.index)];
	// A freed slot, or one restarted since the handle was issued, gives null.
	return channel.sound && channel.generation == handle.generation ? &channel : nullptr;
}

const Mixer::Channel* Mixer::find(ChannelHandle handle) const { return const_cast<Mixer*>(this)->find(handle); }

template <class Change>
void Mixer::change(ChannelHandle handle, Change change) {
	std::lock_guard<std::mutex> lock(mutex);
	if (Channel* channel = find(handle)) {
		change(*channel);
	}
}

ChannelHandle Mixer::start(std::shared_ptr<const DecodedSound> sound, const ChannelSettings& settings) {
	if (!sound) {
		return {};
	}
	std::lock_guard<std::mutex> lock(mutex);
	// The first free slot wins. When all slots are busy the empty handle comes back and the sound
	// does not play.
	for (size_t index = 0; index < channels.size(); ++index) {
		Channel& channel = channels[index];
		if (!channel.sound) {
			channel.sound = std::move(sound);
			channel.settings = clamped(settings);
			channel.position = 0;
			channel.generation = nextGeneration++;
			return {int(index), channel.generation};
		}
	}
	return {};
}

void Mixer::stop(ChannelHandle handle) {
	change(handle, [](Channel& channel) { channel.sound.reset(); });
}

bool Mixer::isPlaying(ChannelHandle handle) const {
	std::lock_guard<std::mutex> lock(mutex);
	return find(handle) != nullptr;
}

void Mixer::setSettings(ChannelHandle handle, const ChannelSettings& settings) {
	change(handle, [&settings](Channel& channel) { channel.settings = clamped(settings); });
}

void Mixer::setPosition(ChannelHandle handle, int64_t frame) {
	change(handle, [frame](Channel& channel) {
		// The position is kept within the sound: with 100 frames, 250 becomes 99 and -5 becomes 0.
		// An empty sound gives 0.
		channel.position = double(std::clamp<int64_t>(frame, 0, std::max<int64_t>(channel.sound->frames - 1, 0)));
	});
}

int64_t Mixer::getPosition(ChannelHandle handle) const {
	std::lock_guard<std::mutex> lock(mutex);
	const Channel* channel = find(handle);
	return channel ? int64_t(channel->position) : 0;
}

void Mixer::render(float* out, int frames) {
	// Two floats per frame, left then right, zeroed so that each channel can add into them.
	std::fill(out, out + 2 * size_t(std::max(frames, 0)), 0.0f);
	std::lock_guard<std::mutex> lock(mutex);
	for (Channel& channel : channels) {
		if (channel.sound) {
			mixChannel(channel, out, frames);
		}
	}
}

// Linear interpolation between the two frames around the position; at a whole position the
// sound's own sample comes out unchanged, so natural-rate playback either way is exact.
void Mixer::mixChannel(Channel& channel, float* out, int frames) {
	const DecodedSound& sound = *channel.sound;
	const int64_t length = sound.frames;
	const bool loop = channel.settings.loop;
	if (length == 0) {
		channel.sound.reset();
		return;
	}
	const int16_t* samples = sound.samples.data();
	const int stride = sound.channels;
	const int rightOffset = sound.channels > 1 ? 1 : 0;
	// Dividing by 32768 brings 16-bit samples into about -1 to 1, scaled by the volume.
	const float gain = channel.settings.volume / 32768.0f;
	// Sound frames per output frame: a frequency equal to the output rate gives 1 and half of it
	// gives 0.5. A negative frequency plays backward.
	const double step = double(channel.settings.frequency) / outputRate;
	const double span = double(length);

	double position = channel.position;
	// At the natural rate from a whole position every output frame is one of the sound's own
	// frames: the common case of the choir, mixed without interpolation.
	if ((step == 1.0 || step == -1.0) && position == std::floor(position)) {
		const int64_t direction = int64_t(step);
		int64_t index = int64_t(position);
		for (int frame = 0; frame < frames; ++frame) {
			const int16_t* a = samples + index * stride;
			out[2 * frame] += float(a[0]) * gain;
			out[2 * frame + 1] += float(a[rightOffset]) * gain;
			index += direction;
			// Playing backward from frame 0 makes the index -1, which loops to the last frame.
			if (index == length || index < 0) {
				if (!loop) {
					channel.sound.reset();
					return;
				}
				index = index < 0 ? length - 1 : 0;
			}
		}
		channel.position = double(index);
		return;
	}
	for (int frame = 0; frame < frames; ++frame) {
		const int64_t first = int64_t(position);
		const float fraction = float(position - double(first));
		int64_t second = first + 1;
		if (second == length) {
			// Without a loop the last frame is interpolated against itself instead of reading past
			// the end.
			second = loop ? 0 : first;
		}
		const int16_t* a = samples + first * stride;
		const int16_t* b = samples + second * stride;
		const float left = float(a[0]) + float(b[0] - a[0]) * fraction;
		const float right = float(a[rightOffset]) + float(b[rightOffset] - a[rightOffset]) * fraction;
		out[2 * frame] += left * gain;
		out[2 * frame + 1] += right * gain;

		position += step;
		if (position >= span || position < 0) {
			if (!loop) {
				channel.sound.reset();
				return;
			}
			// With span 10, 10.3 becomes 0.3; -0.2 stays -0.2 here and becomes 9.8 below.
			position = std::fmod(position, span);
			if (position < 0) {
				position += span;
			}
			if (position >= span) { // a tiny negative remainder rounds up to the length
				position = 0;
			}
		}
	}
	channel.position = position;
}

} // namespace kit
