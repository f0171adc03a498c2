#pragma once
// Events with prioritised listeners, the records they carry, and the window's set of core events.

#include <functional>
#include <mutex>
#include <string>
#include <vector>

// Listeners of one event run in increasing order of priority; equal priorities in the order
// in which they were added. A listener that returns true has handled the event: the rest are skipped.
enum ofEventOrder {
	OF_EVENT_ORDER_BEFORE_APP = 0,
	OF_EVENT_ORDER_APP = 100,
	OF_EVENT_ORDER_AFTER_APP = 200
};

template <class T>
class ofEvent {
public:
	using Listener = std::function<bool(T&)>;

	// Returns a token for remove().
	int add(Listener listener, int priority = OF_EVENT_ORDER_AFTER_APP) {
		std::lock_guard<std::recursive_mutex> lock(mutex);
		const int token = nextToken++;
		auto position = listeners.begin();
		while (position != listeners.end() && position->priority <= priority) {
			++position;
		}
		listeners.insert(position, Entry{token, priority, std::move(listener)});
		return token;
	}

	void remove(int token) {
		std::lock_guard<std::recursive_mutex> lock(mutex);
		for (auto entry = listeners.begin(); entry != listeners.end(); ++entry) {
			if (entry->token == token) {
				listeners.erase(entry);
				return;
			}
		}
	}

	// True when a listener handled the event.
	bool notify(T& args) {
		std::lock_guard<std::recursive_mutex> lock(mutex);
		// A listener may add or remove listeners: deliver to the list as it stood.
		const std::vector<Entry> current = listeners;
		for (const auto& entry : current) {
			if (entry.listener(args)) {
				return true;
			}
		}
		return false;
	}

private:
	struct Entry {
		int token;
		int priority;
		Listener listener;
	};
	std::vector<Entry> listeners;
	int nextToken = 0;
	mutable std::recursive_mutex mutex;
};

class ofEventArgs {};

class ofKeyEventArgs : public ofEventArgs {
public:
	enum Type {
		Pressed,
		Released
	};
	Type type = Pressed;
	int key = 0;     // the kit's key code
	int keycode = 0; // the window library's key
	int scancode = 0;
	bool isRepeat = false;
	int modifiers = 0;
};

class ofMouseEventArgs : public ofEventArgs {
public:
	enum Type {
		Pressed,
		Moved,
		Released,
		Dragged,
		Scrolled,
		Entered,
		Exited
	};
	Type type = Moved;
	float x = 0;
	float y = 0;
	int button = 0;
	float scrollX = 0;
	float scrollY = 0;
};

class ofTouchEventArgs : public ofEventArgs {
public:
	int id = 0;
	float x = 0;
	float y = 0;
};

class ofResizeEventArgs : public ofEventArgs {
public:
	int width = 0;
	int height = 0;
};

namespace kit {
// Where files were dropped, in window coordinates.
struct DragPosition {
	float x = 0;
	float y = 0;
};
} // namespace kit

class ofDragInfo {
public:
	std::vector<std::string> files;
	kit::DragPosition position;
};

class ofMessage : public ofEventArgs {
public:
	std::string message;
};

// The events of one window, fired by its frame loop and its input callbacks.
class ofCoreEvents {
public:
	ofEvent<ofEventArgs> setup;
	ofEvent<ofEventArgs> update;
	ofEvent<ofEventArgs> draw;
	ofEvent<ofEventArgs> exit;
	ofEvent<ofResizeEventArgs> windowResized;
	ofEvent<ofKeyEventArgs> keyPressed;
	ofEvent<ofKeyEventArgs> keyReleased;
	ofEvent<ofMouseEventArgs> mouseMoved;
	ofEvent<ofMouseEventArgs> mouseDragged;
	ofEvent<ofMouseEventArgs> mousePressed;
	ofEvent<ofMouseEventArgs> mouseReleased;
	ofEvent<ofMouseEventArgs> mouseScrolled;
	ofEvent<ofMouseEventArgs> mouseEntered;
	ofEvent<ofMouseEventArgs> mouseExited;
	ofEvent<ofDragInfo> fileDragEvent;
	ofEvent<ofMessage> messageEvent;

	void notifySetup();
	void notifyUpdate();
	void notifyDraw();
	void notifyExit();
	// A pressed modifier key is sent twice: first with its generic code, then with its own.
	void notifyKeyEvent(ofKeyEventArgs& key);
	void notifyMouseEvent(ofMouseEventArgs& mouse);
	void notifyWindowResized(int width, int height);
	void notifyDragEvent(ofDragInfo& info);
};
