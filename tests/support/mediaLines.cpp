/*
 * Builds the exact error lines the kit logs when an image or a recording fails to load.
 */
#include "mediaLines.h"

#include "ofLog.h"

std::string imageLine(const std::string& name) {
	return "[ error ] ofImage: loadImage(): couldn't load image from \"" + kit::quotedPath(name) + "\"";
}

std::string recordingLine(const std::string& name) {
	return "[ error ] ofFmodSoundPlayer: loadSound(): could not load " + kit::quotedPath("../Resources/data/" + name);
}
