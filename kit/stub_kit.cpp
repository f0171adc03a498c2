/*
 * Minimal kit hooks: key codes shifted by 32, zero modifiers, empty sound and font calls.
 */
#include "ofKeyboard.h"
#include "ofSoundPlayer.h"
#include "ofTrueTypeFont.h"
int ofKeyCodeFromGlfw(GLFWwindow*, int key, int, int) { return key == 256 ? 27 : key + 32; }
int ofGenericModifierCode(int) { return 0; }
void ofSoundUpdate() {}
void ofSoundShutdown() {}
void ofTrueTypeShutdown() {}

