#pragma once
// The frame loop: owns the application against its window and runs it until it is told to stop.

#include <functional>
#include <memory>
#include <vector>

class ofAppGLFWWindow;
class ofBaseApp;

class ofMainLoop {
public:
	ofMainLoop();
	~ofMainLoop();

	void setWindow(std::shared_ptr<ofAppGLFWWindow> window);
	std::shared_ptr<ofAppGLFWWindow> getWindow() const { return window; }

	// Binds the application's forwarders to the window's events and runs its setup.
	void run(std::shared_ptr<ofBaseApp> app);
	// Frames until Escape, a termination signal or a close request; returns the status.
	int loop();
	// For a window still bound: its exit event, then the application and the window destroyed.
	void exit();

	// Raises the loop's closing flag and the window's close flag.
	void shouldClose(int status);

	bool escapeQuitsApp = true;

private:
	bool keyPressed(int key);
	void unbindApp();

	std::shared_ptr<ofAppGLFWWindow> window;
	std::shared_ptr<ofBaseApp> app;
	std::vector<std::function<void()>> appListenerRemovers;
	int keyListener = -1;
	bool closing = false;
	int status = 0;
};
