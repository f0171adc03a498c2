#pragma once
// kit::Mixer, the software mixer of the sound engine: a fixed set of channels, each playing one
// decoded sound, summed into one interleaved stereo float stream at 44 100 Hz. A channel is named
// by a handle that carries the generation of the start it names, so a handle kept past the end
// of its sound never reaches the sound that reuses the channel. Depends on the decoder's
// DecodedSound only; nothing pulls it by itself (see OutputDevice, or render() it directly).
//
// Every operation takes the mixer's lock, so the audio thread's render() and the main
// thread's calls never touch a channel at the same time; render() holds it only for the
// time of mixing one buffer.

#include "decoder.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace kit {

// Names one start of a sound on one channel; it goes stale once that channel ends or is reused.
struct ChannelHandle {
	int index = -1;
	uint64_t generation = 0;
};

struct ChannelSettings {
	float volume = 1;    // 0 to 1
	float frequency = 0; // frames of the sound per second; negative plays backward
	bool loop = false;   // wrap around at both ends instead of ending
};

class Mixer {
public:
	static constexpr int outputRate = 44100;

	explicit Mixer(int channelCount);

	// Starts the sound at its first frame on a free channel; an empty handle when all are busy.
	ChannelHandle start(std::shared_ptr<const DecodedSound> sound, const ChannelSettings& settings);
	void stop(ChannelHandle handle);
	// True from start() until stop() or, for a sound that does not loop, until it runs out.
	bool isPlaying(ChannelHandle handle) const;

	// Each acts at once on a playing channel and does nothing for a stale handle.
	void setSettings(ChannelHandle handle, const ChannelSettings& settings);
	void setPosition(ChannelHandle handle, int64_t frame);

	// The channel's whole sample frame; 0 for a stale handle.
	int64_t getPosition(ChannelHandle handle) const;

	// Mixes the next frames of every playing channel into out (2 floats per frame, overwritten).
	void render(float* out, int frames);

private:
	struct Channel {
		std::shared_ptr<const DecodedSound> sound; // null while free
		ChannelSettings settings;
		double position = 0; // in frames of the sound, from 0 up to its length
		uint64_t generation = 0;
	};

	Channel* find(ChannelHandle handle);
	const Channel* find(ChannelHandle handle) const;
	template <class Change>
	void change(ChannelHandle handle, Change change);
	static void mixChannel(Channel& channel, float* out, int frames);

	mutable std::mutex mutex;
	std::vector<Channel> channels;
};

} // namespace kit
