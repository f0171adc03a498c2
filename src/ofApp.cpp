/*
 * Plays three voice groups, each with seven looping recordings and a set of photographs, on a 1920
 * by 1080 canvas scaled to the window. Keys step a group's current note forward or back and switch
 * the group on or off. Each drawn frame moves every recording's volume one step toward its target,
 * so the current note of a group that is on fades in while all the others fade out. It also
 * reverses the playback direction near either end of a recording.
 */
#include "ofApp.h"

namespace {
// The position of the key's character in a row, or npos; the whole code is compared, so a
// code of 256 or more never matches a character.
size_t findKey(const std::string& row, int key) {
	for (size_t position = 0; position < row.size(); position++) {
		// The cast keeps bytes above 127 positive, so they can match key codes 128 to 255.
		if (static_cast<unsigned char>(row[position]) == key) {
			return position;
		}
	}
	return std::string::npos;
}
} // namespace

void ofApp::setup() {
	versionText = "VERSION 1.2";
	volumeStep = 0.2f;
	volumeMax = 0.8f;

	ofBackground(0, 0, 0, 255);
	ofSetDataPathRoot("../Resources/data/");
	ofSetVerticalSync(true);
	ofHideCursor();
	canvas.allocate(1920, 1080, GL_RGB, 0);
	// A 1280-wide window gives 0.6667, so the canvas is drawn 1280 by 720.
	screenScale = float(double(ofGetWidth()) / 1920.0);
	font.load("GrenmoorBold.ttf", 20, true, true, false, 0.3f, 0);
	startPanel.load("panneauDebut.jpg", ofImageLoadSettings());

	// These must be sized before the loop indexes them.
	currentNote.resize(voiceCount);
	notePlayers.resize(voiceCount);
	voiceFrames.resize(voiceCount);
	voicePhotos.resize(voiceCount);
	noteVolume.resize(voiceCount);

	for (int i = 0; i < voiceCount; i++) {
		currentNote[i] = 0;
		notePlayers[i].resize(notesPerVoice);
		noteVolume[i].resize(notesPerVoice, 0);
		for (int j = 0; j < notesPerVoice; j++) {
			// Recordings are numbered from 1 and photos from 0, for example mp3/hommes_1.mp3 and
			// photos/hommes_0.jpg.
			std::string recording = "mp3/" + voiceNames[i] + "_" + ofToString(j + 1) + ".mp3";
			notePlayers[i][j].load(recording, false);
			notePlayers[i][j].setLoop(true);
			notePlayers[i][j].setVolume(0);
			noteVolume[i][j] = 0;
		}
		voiceFrames[i].load("cadre" + ofToString(i) + ".png");
		voicePhotos[i].resize(photosPerVoice);
		for (int k = 0; k < photosPerVoice; k++) {
			voicePhotos[i][k].load("photos/" + voiceNames[i] + "_" + ofToString(k) + ".jpg");
		}
	}

	voiceOn.assign(voiceCount, false);
}

void ofApp::update() { ofSoundUpdate(); }

void ofApp::draw() {
	// Volumes change once per drawn frame, so the fade speed follows the frame rate.
	canvas.begin(ofFboMode(OF_FBOMODE_PERSPECTIVE | OF_FBOMODE_MATRIXFLIP));
	for (int i = 0; i < voiceCount; i++) {
		mixVoiceGroup(i);
		drawVoiceColumn(i);
	}
	if (showStartPanel) {
		startPanel.draw(0, 0);
		font.drawString(versionText, 25, 1056);
	}
	canvas.end();

	float width = float(ofGetWidth());
	float height = screenScale * 1080;
	canvas.draw(0, 0, width, height);
}

void ofApp::mixVoiceGroup(int voice) {
	for (int j = 0; j < notesPerVoice; j++) {
		ofSoundPlayer& player = notePlayers[voice][j];
		float& volume = noteVolume[voice][j];
		const bool sounding = voiceOn[voice];

		float newVolume;
		// A note that is on goes 0, 0.2, 0.4, 0.6, then is capped at 0.8. A player stopped after
		// fading out is restarted from silence.
		if (sounding && j == currentNote[voice]) {
			if (!player.isPlaying()) {
				volume = 0;
				player.setVolume(0);
				player.play();
			}
			newVolume = volume + volumeStep;
		} else {
			newVolume = volume - volumeStep;
		}
		volume = newVolume;

		// A recording that has faded to 0 or below is stopped, so it restarts on its next turn.
		if (newVolume <= 0) {
			volume = 0;
			if (player.isPlaying()) {
				player.stop();
			}
		} else if (sounding && newVolume >= volumeMax) {
			volume = volumeMax;
		}
		player.setVolume(volume);

		// Ping-pong: backward near the end, forward again near the beginning.
		if (double(player.getPosition()) > 0.98) {
			player.setSpeed(-1);
		} else if (double(player.getPosition()) < 0.02) {
			player.setSpeed(1);
		}
	}
}

void ofApp::drawVoiceColumn(int voice) {
	// A group that is off shows photo 0 or 8. A group that is on shows the note's index plus 1,
	// plus 8 for the other set: note 6 in that set gives 15, the last of 16 photos.
	const int photo = voiceOn[voice] ? currentNote[voice] + 8 * altPhotoSet[voice] + 1 : 8 * altPhotoSet[voice];
	const int left = 640 * voice;
	const int x = voiceColumnX[voice];
	const int w = markerWidth;
	const int h = markerHeight;
	const int tip = h / 2;
	const int y = noteRowY[currentNote[voice]];

	voicePhotos[voice][photo].draw(float(left), 0);
	ofSetColor(255, 255, 255, 255);
	voiceFrames[voice].draw(float(left), 0);

	ofSetHexColor(0xCD1719);
	ofDrawRectangle(float(x), float(y - tip), float(w), float(h));
	ofDrawTriangle(float(x + w), float(y - tip), float(x + w), float(y + tip), float(x + w + tip), float(y));

	// Labels of a group that is off are dimmed to alpha 130.
	ofSetColor(255, 255, 255, voiceOn[voice] ? 255 : 130);
	for (int k = 0; k < notesPerVoice; k++) {
		std::string label = "-" + noteNames[k];
		font.drawString(label, float(x + 7), float(noteRowY[k] + 9));
	}
	ofSetColor(255, 255, 255, 255);
}

void ofApp::keyPressed(int key) {
	if (key != 0) {
		showStartPanel = false;
	}

	size_t voice = findKey(nextNoteKeys, key);
	// An unmatched key gives npos, which fails this test and falls through to the next row.
	if (voice < size_t(voiceCount)) {
		// Wrapping past either end swaps the group's photo set.
		if (currentNote[voice] < notesPerVoice - 1) {
			currentNote[voice]++;
		} else {
			currentNote[voice] = 0;
			altPhotoSet[voice] = !altPhotoSet[voice];
		}
		return;
	}

	voice = findKey(previousNoteKeys, key);
	if (voice < size_t(voiceCount)) {
		if (currentNote[voice] > 0) {
			currentNote[voice]--;
		} else {
			currentNote[voice] = notesPerVoice - 1;
			altPhotoSet[voice] = !altPhotoSet[voice];
		}
		return;
	}

	voice = findKey(voiceToggleKeys, key);
	if (voice < size_t(voiceCount)) {
		voiceOn[voice] = !voiceOn[voice];
	}
}

void ofApp::keyReleased(int) {}

void ofApp::mouseMoved(int, int) {}

void ofApp::mouseDragged(int, int, int) {}

void ofApp::mousePressed(int, int, int) {}

void ofApp::mouseReleased(int, int, int) {}

void ofApp::mouseEntered(int, int) {}

void ofApp::mouseExited(int, int) {}

void ofApp::windowResized(int, int) {}

void ofApp::dragEvent(ofDragInfo) {}

void ofApp::gotMessage(ofMessage) {}
