#pragma once
// ofSoundPlayer: one recording, decoded whole at load, played on a channel of the process's
// sound system (kit/sound: decoder, mixer, output device). Volume, speed and loop
// are stored and act at once on a sounding channel; otherwise they take effect at the next
// play(). Also ofSoundUpdate() and ofSoundShutdown(), the application's calls on the system.

#include "sound/mixer.h"

#include <memory>
#include <string>

class ofSoundPlayer {
public:
	ofSoundPlayer() = default;
	~ofSoundPlayer();
	ofSoundPlayer(ofSoundPlayer&& other) noexcept;
	ofSoundPlayer& operator=(ofSoundPlayer&& other) noexcept;
	ofSoundPlayer(const ofSoundPlayer&) = delete;
	ofSoundPlayer& operator=(const ofSoundPlayer&) = delete;

	// Resolves the name under the data root and decodes it whole; stream is accepted for
	// callers of the streaming kind, but every recording is held in memory. On failure the
	// error is logged and the player is left not loaded.
	bool load(const std::string& fileName, bool stream = false);
	void unload();

	// Restarts the recording from its beginning with the stored settings.
	void play();
	void stop();

	void setVolume(float volume);
	// A multiple of the recording's natural rate; -1 plays it backward.
	void setSpeed(float speed);
	void setLoop(bool loop);
	// A fraction of the length, for a sounding channel.
	void setPosition(float fraction);

	// The channel's frame over the recording's length; 0 when not playing.
	float getPosition() const;
	bool isPlaying() const;
	float getVolume() const { return volume; }
	float getSpeed() const { return speed; }
	bool isLoaded() const { return sound != nullptr; }
	bool isLooping() const { return loop; }

private:
	kit::ChannelSettings channelSettings() const;
	void applySettings();

	std::shared_ptr<const kit::DecodedSound> sound;
	kit::ChannelHandle channel;
	float volume = 1;
	float speed = 1;
	bool loop = false;
};

// Lets the sound system advance; nothing to do before the first load.
void ofSoundUpdate();
// Closes the sound system, if a load created it; every player has released its sound before.
void ofSoundShutdown();
