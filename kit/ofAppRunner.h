#pragma once
// Starting and running the program: the window request, the run loop, the exit sequence,
// and the questions the application may ask of its window.

#include "ofWindowSettings.h"

#include <memory>

class ofBaseApp;
class ofAppGLFWWindow;
class ofMainLoop;

// Initialises the kit and creates the window (hidden, sized to the monitor in full screen).
// Without a display, a window or OpenGL, it logs what failed and ends the program with status 1.
void ofSetupOpenGL(int width, int height, ofWindowMode mode);

// Takes ownership of the application, runs it to the end and then the exit sequence.
// Returns the loop's status: 0 after Escape or a close request, the signal number after a signal.
int ofRunApp(ofBaseApp* app);

// Frame-buffer pixels of the current window.
int ofGetWidth();
int ofGetHeight();

void ofSetVerticalSync(bool enabled);
void ofHideCursor();

std::shared_ptr<ofMainLoop> ofGetMainLoop();
std::shared_ptr<ofAppGLFWWindow> ofGetCurrentWindow();

// The exit sequence; it runs once, whether from ofRunApp or at process exit.
void ofExitCallback();
