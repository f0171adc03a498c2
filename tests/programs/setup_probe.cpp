// The choir application with a report of its state once set-up is over: the tests run it in
// folders of their own media and read the report and the log lines from outside.

#include "ofApp.h"

#include <cstdio>
#include <cstring>

namespace {
// Copies the float's bytes into an unsigned integer, so the report prints its exact bit pattern in
// hex rather than a rounded decimal.
unsigned bitsOf(float value) {
	unsigned bits = 0;
	std::memcpy(&bits, &value, sizeof bits);
	return bits;
}
} // namespace

class SetupProbe : public ofApp {
public:
	// Flushed lines before and after the base set-up bracket whatever set-up logs, so the tests
	// can tell those lines apart.
	void setup() override {
		std::printf("setup begins\n");
		std::fflush(stdout);
		ofApp::setup();
		// Each counter adds one for each player, photo or frame where its test holds, since a bool
		// adds as 0 or 1.
		int loaded = 0, looping = 0, silent = 0, playing = 0, photos = 0, frames = 0;
		for (const auto& group : notePlayers) {
			for (const auto& player : group) {
				loaded += player.isLoaded();
				looping += player.isLooping();
				// Counts only players whose volume is exactly zero.
				silent += player.getVolume() == 0;
				playing += player.isPlaying();
			}
		}
		for (const auto& group : voicePhotos) {
			for (const auto& photo : group) {
				photos += photo.isAllocated();
			}
		}
		for (const auto& frame : voiceFrames) {
			frames += frame.isAllocated();
		}
		std::printf("versionText=%s\n", versionText.c_str());
		std::printf("volumeStep=%08x volumeMax=%08x screenScale=%08x\n", bitsOf(volumeStep), bitsOf(volumeMax),
			bitsOf(screenScale));
		std::printf("canvas=%d %gx%g\n", canvas.isAllocated(), canvas.getWidth(), canvas.getHeight());
		std::printf("font=%d startPanel=%gx%g\n", font.isLoaded(), startPanel.getWidth(), startPanel.getHeight());
		// The inner sizes use at(0), which throws on an empty outer container instead of reading
		// past it.
		std::printf("sizes currentNote=%zu voiceOn=%zu noteVolume=%zux%zu notePlayers=%zux%zu voicePhotos=%zux%zu "
					"voiceFrames=%zu\n",
			currentNote.size(), voiceOn.size(), noteVolume.size(), noteVolume.at(0).size(), notePlayers.size(),
			notePlayers.at(0).size(), voicePhotos.size(), voicePhotos.at(0).size(), voiceFrames.size());
		std::printf("players loaded=%d looping=%d silent=%d playing=%d photos=%d frames=%d\n", loaded, looping, silent,
			playing, photos, frames);
		// Reads voices 0 to 2 directly, so at least three voices must exist.
		std::printf("voiceOn=%d%d%d currentNote=%d%d%d\n", int(voiceOn[0]), int(voiceOn[1]), int(voiceOn[2]),
			currentNote[0], currentNote[1], currentNote[2]);
		std::printf("setup done\n");
		std::fflush(stdout);
	}

	// Lets two frames be drawn after set-up, then asks the main loop to close with status 0, so
	// the probe ends by itself.
	void draw() override {
		ofApp::draw();
		if (++frames == 2) {
			ofGetMainLoop()->shouldClose(0);
		}
	}

private:
	int frames = 0;
};

int main(int, char*[]) {
	ofSetupOpenGL(1920, 1080, OF_FULLSCREEN);
	ofRunApp(new SetupProbe());
	return 0;
}
