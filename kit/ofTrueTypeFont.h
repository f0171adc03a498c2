#pragma once
#include <string>
class ofTrueTypeFont { public: bool load(const std::string&, int, bool = true, bool = true, bool = false, float = 0.3f, int = 0) { return false; } void drawString(const std::string&, float, float) const {} };
void ofTrueTypeShutdown();
