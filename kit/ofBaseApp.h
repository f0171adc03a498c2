/*
 * The application derives from ofBaseApp and overrides only the operations it needs, since each
 * one defaults to doing nothing. The record overloads are virtual as well. Their bodies in
 * ofBaseApp.cpp call the plain overload of the same name, or dragEvent and gotMessage for drag and
 * message records. ofRunApp takes the application as a raw pointer and deletes it through a shared
 * pointer to ofBaseApp, which is why the destructor is virtual.
 */
#pragma once
// The application base class: do-nothing event operations, and the forwarders that the
// window's events call with their records.

#include "ofEvents.h"

#include <cstdint>

// Only declared: the sound callbacks take the buffer by reference and use none of its members
// here.
class ofSoundBuffer;

// The sound-stream callbacks; nothing here opens a stream, so they are never called.
class ofBaseSoundInput {
public:
	virtual ~ofBaseSoundInput() {}
	virtual void audioIn(ofSoundBuffer& buffer);
	virtual void audioIn(float* input, int bufferSize, int nChannels, int deviceID, uint64_t tickCount);
	virtual void audioIn(float* input, int bufferSize, int nChannels);
	virtual void audioReceived(float* input, int bufferSize, int nChannels);
};

class ofBaseSoundOutput {
public:
	virtual ~ofBaseSoundOutput() {}
	virtual void audioOut(ofSoundBuffer& buffer);
	virtual void audioOut(float* output, int bufferSize, int nChannels, int deviceID, uint64_t tickCount);
	virtual void audioOut(float* output, int bufferSize, int nChannels);
	virtual void audioRequested(float* output, int bufferSize, int nChannels);
};

// Through both sound bases, an application object is also a sound input and a sound output, so it
// can override audioIn and audioOut beside its event operations.
class ofBaseApp : public ofBaseSoundInput, public ofBaseSoundOutput {
public:
	ofBaseApp() {}
	virtual ~ofBaseApp();

	virtual void setup() {}
	virtual void update() {}
	virtual void draw() {}
	virtual void exit() {}

	// The casts to void keep the parameter names in the signature without unused-parameter
	// warnings.
	virtual void windowResized(int w, int h) { (void)w, (void)h; }

	virtual void keyPressed(int key) { (void)key; }
	virtual void keyReleased(int key) { (void)key; }

	virtual void mouseMoved(int x, int y) { (void)x, (void)y; }
	virtual void mouseDragged(int x, int y, int button) { (void)x, (void)y, (void)button; }
	virtual void mousePressed(int x, int y, int button) { (void)x, (void)y, (void)button; }
	virtual void mouseReleased(int x, int y, int button) { (void)x, (void)y, (void)button; }
	virtual void mouseScrolled(int x, int y, float scrollX, float scrollY) {
		(void)x, (void)y, (void)scrollX, (void)scrollY;
	}
	virtual void mouseEntered(int x, int y) { (void)x, (void)y; }
	virtual void mouseExited(int x, int y) { (void)x, (void)y; }

	// These take their records by value, while the forwarders below take references.
	virtual void dragEvent(ofDragInfo dragInfo) { (void)dragInfo; }
	virtual void gotMessage(ofMessage msg) { (void)msg; }

	// Forwarders: each unpacks its record and calls the operation above.
	virtual void setup(ofEventArgs& args);
	// Overriding a forwarder replaces its unpacking. The plain operation above then runs only if
	// the override calls it.
	virtual void update(ofEventArgs& args);
	virtual void draw(ofEventArgs& args);
	virtual void exit(ofEventArgs& args);
	virtual void windowResized(ofResizeEventArgs& resize);
	virtual void keyPressed(ofKeyEventArgs& key);
	virtual void keyReleased(ofKeyEventArgs& key);
	virtual void mouseMoved(ofMouseEventArgs& mouse);
	virtual void mouseDragged(ofMouseEventArgs& mouse);
	virtual void mousePressed(ofMouseEventArgs& mouse);
	virtual void mouseReleased(ofMouseEventArgs& mouse);
	virtual void mouseScrolled(ofMouseEventArgs& mouse);
	virtual void mouseEntered(ofMouseEventArgs& mouse);
	virtual void mouseExited(ofMouseEventArgs& mouse);
	// The plain operations here have different names, dragEvent and gotMessage, rather than
	// overloads of the same name.
	virtual void dragged(ofDragInfo& drag);
	virtual void messageReceived(ofMessage& message);

	// The window delivers no touch events.
	virtual void touchDown(int x, int y, int id) { (void)x, (void)y, (void)id; }
	virtual void touchMoved(int x, int y, int id) { (void)x, (void)y, (void)id; }
	virtual void touchUp(int x, int y, int id) { (void)x, (void)y, (void)id; }
	virtual void touchDoubleTap(int x, int y, int id) { (void)x, (void)y, (void)id; }
	virtual void touchCancelled(int x, int y, int id) { (void)x, (void)y, (void)id; }
	// The record overloads of the touch operations are empty, unlike the mouse forwarders, and do
	// not call the int overloads above.
	virtual void touchDown(ofTouchEventArgs& touch) { (void)touch; }
	virtual void touchMoved(ofTouchEventArgs& touch) { (void)touch; }
	virtual void touchUp(ofTouchEventArgs& touch) { (void)touch; }
	virtual void touchDoubleTap(ofTouchEventArgs& touch) { (void)touch; }
	virtual void touchCancelled(ofTouchEventArgs& touch) { (void)touch; }
};
