/*
 * Runs the application full screen at 1920 by 1080.
 */
#include "ofApp.h"

int main(int, char*[]) {
	ofSetupOpenGL(1920, 1080, OF_FULLSCREEN);
	ofRunApp(new ofApp());
	return 0;
}
