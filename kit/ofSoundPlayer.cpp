/*
 * Holds a decoded recording and its volume, speed and loop settings, and drives one channel of the
 * shared mixer with them. load() starts the sound system and decodes; play() stops the old channel
 * and starts a new one; setters store and, with a sound loaded, push the settings to the current
 * channel; stop() and unload() release the channel.
 */
#include "ofSoundPlayer.h"

#include "ofDataPath.h"
#include "ofLog.h"
#include "sound/decoder.h"
#include "sound/soundSystem.h"

#include <utility>

ofSoundPlayer::~ofSoundPlayer() { unload(); }

// Members start at their defaults; the assignment then takes other's sound and channel and leaves
// other at volume 1, speed 1, no loop.
ofSoundPlayer::ofSoundPlayer(ofSoundPlayer&& other) noexcept { *this = std::move(other); }

ofSoundPlayer& ofSoundPlayer::operator=(ofSoundPlayer&& other) noexcept {
	if (this != &other) {
		// This player's own channel stops before it takes over the other's.
		unload();
		sound = std::move(other.sound);
		channel = std::exchange(other.channel, {});
		volume = std::exchange(other.volume, 1.0f);
		speed = std::exchange(other.speed, 1.0f);
		loop = std::exchange(other.loop, false);
	}
	return *this;
}

bool ofSoundPlayer::load(const std::string& fileName, bool) {
	kit::SoundSystem::start();
	const std::string resolvedName = ofToDataPath(fileName);
	unload();
	// On failure sound stays null, so isLoaded() reads false.
	sound = kit::decodeSound(resolvedName);
	if (!sound) {
		// Pinned by SoundEngine.MissingRecordingIsNamedAsTheApplicationSeesIt,
		// SoundEngine.LoadFailureLogsOneLineAndLeavesThePlayerNotLoaded,
		// BadMedia.GiveTheirLineOrLoadAndThePlayerRunsOn and
		// Setup.FailedLoadsLogOneLineEachInLoadOrderAndSetupGoesOn.
		ofLogError("ofFmodSoundPlayer") << "loadSound(): could not load " << kit::quotedPath(resolvedName);
		return false;
	}
	return true;
}

void ofSoundPlayer::unload() {
	stop();
	sound.reset();
}

kit::ChannelSettings ofSoundPlayer::channelSettings() const {
	kit::ChannelSettings settings;
	settings.volume = volume;
	// A 44100 Hz recording at speed 0.5 gives 22050; at speed -1 it gives -44100.
	settings.frequency = float(sound->sampleRate) * speed;
	settings.loop = loop;
	return settings;
}

void ofSoundPlayer::play() {
	kit::Mixer* mixer = kit::SoundSystem::mixer();
	if (!sound || !mixer) {
		return;
	}
	// The previous channel is stopped first, so play() restarts rather than adding a second voice.
	mixer->stop(channel);
	// A negative stored speed starts at the first frame too and runs backward from there.
	channel = mixer->start(sound, channelSettings());
}

void ofSoundPlayer::stop() {
	if (kit::Mixer* mixer = kit::SoundSystem::mixer()) {
		mixer->stop(channel);
	}
	// The handle is emptied even when no mixer exists.
	channel = {};
}

// Keeps a sounding channel in step with the stored settings.
void ofSoundPlayer::applySettings() {
	if (kit::Mixer* mixer = kit::SoundSystem::mixer(); mixer && sound) {
		mixer->setSettings(channel, channelSettings());
	}
}

void ofSoundPlayer::setVolume(float newVolume) {
	volume = newVolume;
	applySettings();
}

void ofSoundPlayer::setSpeed(float newSpeed) {
	speed = newSpeed;
	applySettings();
}

void ofSoundPlayer::setLoop(bool newLoop) {
	loop = newLoop;
	applySettings();
}

void ofSoundPlayer::setPosition(float fraction) {
	if (kit::Mixer* mixer = kit::SoundSystem::mixer(); mixer && sound) {
		// A fraction of 0.25 on 88200 frames seeks to frame 22050.
		mixer->setPosition(channel, int64_t(double(sound->frames) * fraction));
	}
}

// A channel that is not playing reads frame 0.
float ofSoundPlayer::getPosition() const {
	kit::Mixer* mixer = kit::SoundSystem::mixer();
	// Zero frames returns 0 instead of dividing by zero.
	if (!mixer || !sound || sound->frames == 0) {
		return 0;
	}
	// Frame 22050 of 88200 reads 0.25.
	return float(mixer->getPosition(channel)) / float(sound->frames);
}

bool ofSoundPlayer::isPlaying() const {
	kit::Mixer* mixer = kit::SoundSystem::mixer();
	return mixer && sound && mixer->isPlaying(channel);
}

// The mixer runs on the audio thread and needs nothing from the frame loop.
void ofSoundUpdate() {}

void ofSoundShutdown() { kit::SoundSystem::stop(); }
