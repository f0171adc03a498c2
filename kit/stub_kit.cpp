#include "ofGLRenderer.h"
#include "ofImage.h"
#include <GL/glew.h>
void ofGLRenderer::setupGraphicDefaults() {}
void ofGLRenderer::startRender(int w, int h) { glViewport(0, 0, w, h); glClearColor(0, 0, 0, 1); glClear(GL_COLOR_BUFFER_BIT); }
void ofGLRenderer::setupScreen(int, int, bool) {}
void ofGLRenderer::finishRender() {}
ofGLRenderer& ofGetGLRenderer() { static ofGLRenderer r; return r; }
void ofBackground(int, int, int, int) {}
void ofSetColor(int, int, int, int) {}
void ofSetHexColor(int) {}
void ofDrawRectangle(float, float, float, float) {}
void ofDrawTriangle(float, float, float, float, float, float) {}
void ofCloseFreeImage() {}
