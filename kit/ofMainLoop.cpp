/*
 * Binds an application's handlers to the events of one window, then runs frames until something
 * stops them. Calls go in order: setWindow() first, then run() binds the forwarders and sends
 * setup, loop() frames, and exit(), also run by the destructor, finishes. shouldClose() sets the
 * closing flag and the status, which loop() reads and returns. The application is unbound only
 * through unbindApp(), which runs its removers and drops the application.
 */
#include "ofMainLoop.h"

#include "internal/addressSpaceReserve.h"
#include "ofAppGLFWWindow.h"
#include "ofBaseApp.h"
#include "ofKeyboard.h"
#include "ofSignals.h"

namespace {
// Binds one of the application's forwarders to one event at the application's priority,
// and returns what unbinds it.
template <class Args>
std::function<void()> bindForwarder(ofEvent<Args>& event, ofBaseApp* app, void (ofBaseApp::*forwarder)(Args&)) {
	// The remover keeps a reference to the event, so it must run while the window that holds the
	// event still exists; loop() and exit() both unbind before closing the window.
	const int token = event.add(
		[app, forwarder](Args& args) {
			(app->*forwarder)(args);
			return false;
		},
		OF_EVENT_ORDER_APP);
	return [&event, token] { event.remove(token); };
}
} // namespace

ofMainLoop::ofMainLoop() {}

ofMainLoop::~ofMainLoop() { exit(); }

void ofMainLoop::setWindow(std::shared_ptr<ofAppGLFWWindow> newWindow) {
	window = std::move(newWindow);
	// The Escape listener is bound apart from the application's forwarders, so unbindApp() leaves
	// it in place; only exit() removes it, by this token.
	keyListener = window->events().keyPressed.add(
		[this](ofKeyEventArgs& key) { return keyPressed(key.key); }, OF_EVENT_ORDER_AFTER_APP);
}

void ofMainLoop::run(std::shared_ptr<ofBaseApp> newApp) {
	app = std::move(newApp);
	// With no window the application is kept, but no forwarder is bound and setup does not run.
	if (!window) {
		return;
	}
	ofCoreEvents& events = window->events();
	ofBaseApp* target = app.get();
	appListenerRemovers = {
		bindForwarder(events.setup, target, &ofBaseApp::setup),
		bindForwarder(events.update, target, &ofBaseApp::update),
		bindForwarder(events.draw, target, &ofBaseApp::draw),
		bindForwarder(events.exit, target, &ofBaseApp::exit),
		bindForwarder(events.windowResized, target, &ofBaseApp::windowResized),
		bindForwarder(events.keyPressed, target, &ofBaseApp::keyPressed),
		bindForwarder(events.keyReleased, target, &ofBaseApp::keyReleased),
		bindForwarder(events.mouseMoved, target, &ofBaseApp::mouseMoved),
		bindForwarder(events.mouseDragged, target, &ofBaseApp::mouseDragged),
		bindForwarder(events.mousePressed, target, &ofBaseApp::mousePressed),
		bindForwarder(events.mouseReleased, target, &ofBaseApp::mouseReleased),
		bindForwarder(events.mouseScrolled, target, &ofBaseApp::mouseScrolled),
		bindForwarder(events.mouseEntered, target, &ofBaseApp::mouseEntered),
		bindForwarder(events.mouseExited, target, &ofBaseApp::mouseExited),
		bindForwarder(events.fileDragEvent, target, &ofBaseApp::dragged),
		bindForwarder(events.messageEvent, target, &ofBaseApp::messageReceived),
	};
	// Setup's GL calls go to this window's context.
	window->makeCurrent();
	// Set-up loads what fits beside the room that the frames will need.
	const kit::AddressSpaceReserve forTheFrames(kit::AddressSpaceReserve::forTheFrames);
	// The reserve is local, so it is held only while setup runs and is released when run()
	// returns.
	events.notifySetup();
}

int ofMainLoop::loop() {
	while (!closing && app) {
		// The signal's number becomes the returned status, and the application stays bound, so a
		// later exit() still sends it the exit event.
		if (kit::terminationSignalReceived()) {
			shouldClose(kit::terminationSignalNumber());
			break;
		}
		if (window->getWindowShouldClose()) {
			// A close request: the application has heard of it already; drop it, then the window.
			window->makeCurrent();
			unbindApp();
			window->close();
			break;
		}
		// Events are polled after drawing, so an Escape press seen here stops the loop before the
		// next frame.
		window->makeCurrent();
		window->update();
		window->draw();
		window->pollEvents();
	}
	return status;
}

void ofMainLoop::exit() {
	if (!window) {
		return;
	}
	// An application already unbound by a close request gets no second exit event.
	if (app) {
		window->makeCurrent();
		window->events().notifyExit();
		unbindApp();
	}
	if (keyListener >= 0) {
		window->events().keyPressed.remove(keyListener);
		keyListener = -1;
	}
	// The window is reset last, so a second exit() returns at its first check.
	window->close();
	window.reset();
}

// Nothing resets closing, so any later loop() returns at once with this status.
void ofMainLoop::shouldClose(int newStatus) {
	closing = true;
	status = newStatus;
	if (window) {
		window->setWindowShouldClose();
	}
}

bool ofMainLoop::keyPressed(int key) {
	if (key == OF_KEY_ESC && escapeQuitsApp) {
		shouldClose(0);
	}
	return false;
}

void ofMainLoop::unbindApp() {
	// The vector is cleared afterwards, so a second call runs no remover twice.
	for (auto& remove : appListenerRemovers) {
		remove();
	}
	appListenerRemovers.clear();
	app.reset();
}
