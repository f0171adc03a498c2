#include "ofSoundPlayer.h"

#include "ofDataPath.h"
#include "ofLog.h"
#include "sound/soundSystem.h"

#include <utility>

ofSoundPlayer::~ofSoundPlayer() { unload(); }

ofSoundPlayer::ofSoundPlayer(ofSoundPlayer&& other) noexcept { *this = std::move(other); }

ofSoundPlayer& ofSoundPlayer::operator=(ofSoundPlayer&& other) noexcept {
	if (this != &other) {
		unload();
		sound = std::move(other.sound);
		channel = std::exchange(other.channel, {});
		volume = std::exchange(other.volume, 1.0f);
		pan = std::exchange(other.pan, 0.0f);
		speed = std::exchange(other.speed, 1.0f);
		loop = std::exchange(other.loop, false);
		paused = std::exchange(other.paused, false);
	}
	return *this;
}

bool ofSoundPlayer::load(const std::string& fileName, bool) {
	ofSoundSystemStart();
	const std::string resolvedName = ofToDataPath(fileName);
	unload();
	sound = ofDecodeSound(resolvedName);
	if (!sound) {
		ofLogError("ofFmodSoundPlayer") << "loadSound(): could not load " << ofQuotedPath(resolvedName);
		return false;
	}
	return true;
}

void ofSoundPlayer::unload() {
	stop();
	sound.reset();
}

ofSoundChannelSettings ofSoundPlayer::channelSettings() const {
	ofSoundChannelSettings settings;
	settings.volume = volume;
	settings.pan = pan;
	settings.frequency = float(sound->sampleRate) * speed;
	settings.loop = loop;
	settings.paused = paused;
	return settings;
}

void ofSoundPlayer::play() {
	ofSoundMixer* mixer = ofSoundSystemMixer();
	if (!sound || !mixer) {
		return;
	}
	mixer->stop(channel);
	// A negative stored speed starts at the first frame too and runs backward from there.
	channel = mixer->start(sound, channelSettings());
}

void ofSoundPlayer::stop() {
	if (ofSoundMixer* mixer = ofSoundSystemMixer()) {
		mixer->stop(channel);
	}
	channel = {};
}

// Keeps a sounding channel in step with the stored settings.
void ofSoundPlayer::applySettings() {
	if (ofSoundMixer* mixer = ofSoundSystemMixer(); mixer && sound) {
		mixer->setSettings(channel, channelSettings());
	}
}

void ofSoundPlayer::setVolume(float newVolume) {
	volume = newVolume;
	applySettings();
}

void ofSoundPlayer::setPan(float newPan) {
	pan = newPan;
	applySettings();
}

void ofSoundPlayer::setSpeed(float newSpeed) {
	speed = newSpeed;
	applySettings();
}

void ofSoundPlayer::setPaused(bool newPaused) {
	paused = newPaused;
	applySettings();
}

void ofSoundPlayer::setLoop(bool newLoop) {
	loop = newLoop;
	applySettings();
}

void ofSoundPlayer::setPosition(float fraction) {
	if (ofSoundMixer* mixer = ofSoundSystemMixer(); mixer && sound) {
		mixer->setPosition(channel, int64_t(double(sound->frames) * fraction));
	}
}

// A channel that is not playing reads frame 0.
float ofSoundPlayer::getPosition() const {
	ofSoundMixer* mixer = ofSoundSystemMixer();
	if (!mixer || !sound || sound->frames == 0) {
		return 0;
	}
	return float(mixer->getPosition(channel)) / float(sound->frames);
}

bool ofSoundPlayer::isPlaying() const {
	ofSoundMixer* mixer = ofSoundSystemMixer();
	return mixer && sound && mixer->isPlaying(channel);
}
