/*
 * Gives the sound callbacks empty bodies and turns each event record into the plain call the
 * application overrides. Setup, update, draw and exit records carry nothing and are dropped; a
 * resize passes its size; a key passes only its kit key code; a mouse record passes its position
 * cut to whole pixels, plus the button or the scroll amounts.
 */
#include "ofBaseApp.h"

void ofBaseSoundInput::audioIn(ofSoundBuffer&) {}
void ofBaseSoundInput::audioIn(float*, int, int, int, uint64_t) {}
void ofBaseSoundInput::audioIn(float*, int, int) {}
void ofBaseSoundInput::audioReceived(float*, int, int) {}

void ofBaseSoundOutput::audioOut(ofSoundBuffer&) {}
void ofBaseSoundOutput::audioOut(float*, int, int, int, uint64_t) {}
void ofBaseSoundOutput::audioOut(float*, int, int) {}
void ofBaseSoundOutput::audioRequested(float*, int, int) {}

ofBaseApp::~ofBaseApp() {}

void ofBaseApp::setup(ofEventArgs&) { setup(); }
void ofBaseApp::update(ofEventArgs&) { update(); }
void ofBaseApp::draw(ofEventArgs&) { draw(); }
void ofBaseApp::exit(ofEventArgs&) { exit(); }
void ofBaseApp::windowResized(ofResizeEventArgs& resize) { windowResized(resize.width, resize.height); }
void ofBaseApp::keyPressed(ofKeyEventArgs& key) { keyPressed(key.key); }
void ofBaseApp::keyReleased(ofKeyEventArgs& key) { keyReleased(key.key); }
// int() truncates toward zero, so a cursor at x 12.7 reaches mouseMoved as 12.
void ofBaseApp::mouseMoved(ofMouseEventArgs& mouse) { mouseMoved(int(mouse.x), int(mouse.y)); }
void ofBaseApp::mouseDragged(ofMouseEventArgs& mouse) { mouseDragged(int(mouse.x), int(mouse.y), mouse.button); }
void ofBaseApp::mousePressed(ofMouseEventArgs& mouse) { mousePressed(int(mouse.x), int(mouse.y), mouse.button); }
void ofBaseApp::mouseReleased(ofMouseEventArgs& mouse) { mouseReleased(int(mouse.x), int(mouse.y), mouse.button); }
void ofBaseApp::mouseScrolled(ofMouseEventArgs& mouse) {
	mouseScrolled(int(mouse.x), int(mouse.y), mouse.scrollX, mouse.scrollY);
}
void ofBaseApp::mouseEntered(ofMouseEventArgs& mouse) { mouseEntered(int(mouse.x), int(mouse.y)); }
void ofBaseApp::mouseExited(ofMouseEventArgs& mouse) { mouseExited(int(mouse.x), int(mouse.y)); }
// dragEvent takes its record by value, so the application gets a copy of the file list and the
// drop position.
void ofBaseApp::dragged(ofDragInfo& drag) { dragEvent(drag); }
void ofBaseApp::messageReceived(ofMessage& message) { gotMessage(message); }
