#pragma once
enum ofFboMode { OF_FBOMODE_NODEFAULTS = 0, OF_FBOMODE_PERSPECTIVE = 1, OF_FBOMODE_MATRIXFLIP = 2 };
class ofGLRenderer { public: void setupGraphicDefaults(); void startRender(int w, int h); void setupScreen(int w, int h, bool flipY = false); void finishRender(); };
ofGLRenderer& ofGetGLRenderer();
void ofBackground(int r, int g, int b, int a = 255);
void ofSetColor(int r, int g, int b, int a = 255);
void ofSetHexColor(int hex);
void ofDrawRectangle(float x, float y, float w, float h);
void ofDrawTriangle(float x1, float y1, float x2, float y2, float x3, float y3);
