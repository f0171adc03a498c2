#pragma once
#include "ofGLRenderer.h"
class ofFbo { public: void allocate(int, int, int, int) {} void begin(ofFboMode = ofFboMode(3)) {} void end() {} void draw(float, float, float, float) const {} };
