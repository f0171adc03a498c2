/*
 * Builds an empty record for the frame events and hands each input record to the event that
 * matches its type. The result of every notify is ignored here, so a listener that handles the
 * event only stops the other listeners of that same event.
 */
#include "ofEvents.h"

#include "internal/keyCodes.h"

void ofCoreEvents::notifySetup() {
	ofEventArgs args;
	setup.notify(args);
}

void ofCoreEvents::notifyUpdate() {
	ofEventArgs args;
	update.notify(args);
}

void ofCoreEvents::notifyDraw() {
	ofEventArgs args;
	draw.notify(args);
}

void ofCoreEvents::notifyExit() {
	ofEventArgs args;
	exit.notify(args);
}

void ofCoreEvents::notifyKeyEvent(ofKeyEventArgs& key) {
	// A release goes out once, with its own code; only presses get the generic duplicate.
	if (key.type == ofKeyEventArgs::Released) {
		keyReleased.notify(key);
		return;
	}
	// A result of 0 means the key has no generic form, so ordinary keys skip the copy.
	const int generic = kit::genericModifierCode(key.key);
	if (generic != 0) {
		// The first notify gets a copy, so the second still carries the original key even if a
		// listener changed the generic record. Handling the generic press does not suppress the
		// specific one.
		ofKeyEventArgs genericKey = key;
		genericKey.key = generic;
		keyPressed.notify(genericKey);
	}
	keyPressed.notify(key);
}

void ofCoreEvents::notifyMouseEvent(ofMouseEventArgs& mouse) {
	// Each Type value has its own event; a value outside the enum notifies nothing.
	switch (mouse.type) {
	case ofMouseEventArgs::Pressed: mousePressed.notify(mouse); break;
	case ofMouseEventArgs::Moved: mouseMoved.notify(mouse); break;
	case ofMouseEventArgs::Released: mouseReleased.notify(mouse); break;
	case ofMouseEventArgs::Dragged: mouseDragged.notify(mouse); break;
	case ofMouseEventArgs::Scrolled: mouseScrolled.notify(mouse); break;
	case ofMouseEventArgs::Entered: mouseEntered.notify(mouse); break;
	case ofMouseEventArgs::Exited: mouseExited.notify(mouse); break;
	}
}

void ofCoreEvents::notifyWindowResized(int width, int height) {
	ofResizeEventArgs args;
	args.width = width;
	args.height = height;
	windowResized.notify(args);
}

void ofCoreEvents::notifyDragEvent(ofDragInfo& info) { fileDragEvent.notify(info); }
