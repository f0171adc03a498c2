#pragma once
#include <string>
class ofSoundPlayer { public: bool load(const std::string&, bool = false) { return false; } void setLoop(bool) {} void setVolume(float) {} void setSpeed(float) {} void play() {} void stop() {} bool isPlaying() const { return false; } float getPosition() const { return 0; } };
void ofSoundUpdate(); void ofSoundShutdown();
