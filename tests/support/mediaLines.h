#pragma once
// The kit's error lines for a medium that fails to load, as the player writes them at set-up,
// without their line ends: an image by the name the application passed, a recording by the name
// resolved under the data root.

#include <string>

std::string imageLine(const std::string& name);
std::string recordingLine(const std::string& name);
