#include "x11Errors.h"

#include "ofLog.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>

#include <map>
#include <sstream>
#include <string>

namespace {
// Extension names by major opcode, which is the same on every connection to the server.
std::map<int, std::string> extensionNames;

// The request's name from Xlib's error database: "X_MapWindow" for a core request,
// "RANDR RRSetCrtcConfig" for one of an extension.
std::string requestName(Display* display, const XErrorEvent& error) {
	char text[256] = "";
	const auto extension = extensionNames.find(error.request_code);
	if (extension == extensionNames.end()) {
		const std::string code = std::to_string(error.request_code);
		XGetErrorDatabaseText(display, "XRequest", code.c_str(), "", text, sizeof text);
		return text[0] ? text : "request " + code;
	}
	const std::string key = extension->second + "." + std::to_string(error.minor_code);
	XGetErrorDatabaseText(display, "XRequest", key.c_str(), "", text, sizeof text);
	return extension->second + " " + (text[0] ? text : "request " + std::to_string(error.minor_code));
}

int logX11Error(Display* display, XErrorEvent* error) {
	char description[256] = "";
	XGetErrorText(display, error->error_code, description, sizeof description);
	std::ostringstream resource;
	resource << std::hex << error->resourceid;
	// Pinned by Lifecycle.AnXErrorIsLoggedAndTheRunGoesOn.
	ofLogVerbose("ofAppGLFWWindow") << "X error " << description << " in " << requestName(display, *error) << " ("
									<< int(error->request_code) << "." << int(error->minor_code) << ") on 0x"
									<< resource.str();
	return 0;
}
} // namespace

namespace kit {

void handleX11Errors() {
	Display* display = glfwGetX11Display();
	if (!display) {
		return;
	}
	// Read anew at every set-up: a later one may be on another server.
	extensionNames.clear();
	int count = 0;
	char** names = XListExtensions(display, &count);
	for (int i = 0; i < count; i++) {
		int majorOpcode = 0;
		int firstEvent = 0;
		int firstError = 0;
		if (XQueryExtension(display, names[i], &majorOpcode, &firstEvent, &firstError)) {
			extensionNames[majorOpcode] = names[i];
		}
	}
	if (names) {
		XFreeExtensionList(names);
	}
	XSetErrorHandler(logX11Error);
}

} // namespace kit
