#pragma once

#include "ofMain.h"

#include <string>
#include <vector>

class ofApp : public ofBaseApp {
public:
	void setup() override;
	void update() override;
	void draw() override;

	void keyPressed(int key) override;
	void keyReleased(int key) override;
	void mouseMoved(int x, int y) override;
	void mouseDragged(int x, int y, int button) override;
	void mousePressed(int x, int y, int button) override;
	void mouseReleased(int x, int y, int button) override;
	void mouseEntered(int x, int y) override;
	void mouseExited(int x, int y) override;
	void windowResized(int w, int h) override;
	void dragEvent(ofDragInfo dragInfo) override;
	void gotMessage(ofMessage msg) override;

	// One frame's volume step and ping-pong test for the seven recordings of a voice group.
	void mixVoiceGroup(int voice);
	// Photograph, frame, marker and note labels of a voice group, into the canvas.
	void drawVoiceColumn(int voice);

	std::string versionText;
	ofFbo canvas;
	float screenScale;
	ofTrueTypeFont font;

	std::vector<int> currentNote;
	std::vector<bool> voiceOn;
	std::vector<std::vector<float>> noteVolume;
	float volumeStep;
	float volumeMax;
	std::vector<std::vector<ofSoundPlayer>> notePlayers;
	std::vector<std::vector<ofImage>> voicePhotos;

	int voiceCount = 3;
	int notesPerVoice = 7;
	int photosPerVoice = 16;

	// Character k of each row belongs to voice group k.
	std::string nextNoteKeys = "qwe";
	std::string previousNoteKeys = "asd";
	std::string voiceToggleKeys = "jkl";

	std::string noteNames[7] = {"Sol", "La", "Si", "Do", "Re", "Mi", "Fa#"};
	int noteRowY[7] = {972, 816, 683, 575, 487, 422, 372};
	int voiceColumnX[3] = {0, 636, 1276};
	std::string voiceNames[3] = {"hommes", "alti", "soprani"};

	std::vector<ofImage> voiceFrames;
	ofImage startPanel;
	bool showStartPanel = true;

	int markerWidth = 66;
	int markerHeight = 40;
	bool altPhotoSet[3] = {false, false, false};
};
