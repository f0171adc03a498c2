/*
 * Turns a GLFW key event into the kit's key code: special keys map through a fixed table, every
 * other key is looked up in the X11 keyboard layout, which is read once per run, and a character
 * beyond the Basic Multilingual Plane is cut to its high surrogate. Left and right modifier codes
 * can also be folded into one generic code.
 */
#include "keyCodes.h"

#include "ofKeyboard.h"
#include "platform/x11KeyboardLayout.h"

#include <GLFW/glfw3.h>

#include <cstdint>

namespace kit {

namespace {

// Two distinct negative sentinels: noFixedCode means the layout must be asked, while noEvent is
// returned as it is, as the -1 for no event.
constexpr int noFixedCode = -2;
constexpr int noEvent = -1;

// Keys whose code does not depend on the layout; noFixedCode for every other key.
int fixedCode(int glfwKey) {
	// Maps by offset, so GLFW_KEY_F5 gives OF_KEY_F1 + 4.
	if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) {
		return OF_KEY_F1 + (glfwKey - GLFW_KEY_F1);
	}
	// Keypad digits give their ASCII digit whatever the modifiers are, so KP_7 gives '7'.
	if (glfwKey >= GLFW_KEY_KP_0 && glfwKey <= GLFW_KEY_KP_9) {
		return '0' + (glfwKey - GLFW_KEY_KP_0);
	}
	switch (glfwKey) {
	case GLFW_KEY_ESCAPE: return OF_KEY_ESC;
	case GLFW_KEY_ENTER: return OF_KEY_RETURN;
	case GLFW_KEY_KP_ENTER: return OF_KEY_RETURN;
	case GLFW_KEY_TAB: return OF_KEY_TAB;
	case GLFW_KEY_BACKSPACE: return OF_KEY_BACKSPACE;
	case GLFW_KEY_DELETE: return OF_KEY_DEL;
	case GLFW_KEY_LEFT: return OF_KEY_LEFT;
	case GLFW_KEY_UP: return OF_KEY_UP;
	case GLFW_KEY_RIGHT: return OF_KEY_RIGHT;
	case GLFW_KEY_DOWN: return OF_KEY_DOWN;
	case GLFW_KEY_PAGE_UP: return OF_KEY_PAGE_UP;
	case GLFW_KEY_PAGE_DOWN: return OF_KEY_PAGE_DOWN;
	case GLFW_KEY_HOME: return OF_KEY_HOME;
	case GLFW_KEY_END: return OF_KEY_END;
	case GLFW_KEY_INSERT: return OF_KEY_INSERT;
	case GLFW_KEY_KP_DECIMAL: return '.';
	case GLFW_KEY_KP_DIVIDE: return '/';
	case GLFW_KEY_KP_MULTIPLY: return '*';
	case GLFW_KEY_KP_SUBTRACT: return '-';
	case GLFW_KEY_KP_ADD: return '+';
	case GLFW_KEY_KP_EQUAL: return '=';
	case GLFW_KEY_LEFT_SHIFT: return OF_KEY_LEFT_SHIFT;
	case GLFW_KEY_RIGHT_SHIFT: return OF_KEY_RIGHT_SHIFT;
	case GLFW_KEY_LEFT_CONTROL: return OF_KEY_LEFT_CONTROL;
	case GLFW_KEY_RIGHT_CONTROL: return OF_KEY_RIGHT_CONTROL;
	case GLFW_KEY_LEFT_ALT: return OF_KEY_LEFT_ALT;
	case GLFW_KEY_RIGHT_ALT: return OF_KEY_RIGHT_ALT;
	case GLFW_KEY_LEFT_SUPER: return OF_KEY_LEFT_SUPER;
	case GLFW_KEY_RIGHT_SUPER: return OF_KEY_RIGHT_SUPER;
	case GLFW_KEY_CAPS_LOCK: return noEvent;
	default: return noFixedCode;
	}
}

// Code points below 0x10000 pass unchanged; above that, only the high surrogate is kept, so
// U+1F600 gives 0xD800 + (0xF600 >> 10) = 0xD83D.
int firstUtf16CodeUnit(uint32_t codePoint) {
	if (codePoint < 0x10000) {
		return static_cast<int>(codePoint);
	}
	return static_cast<int>(0xD800 + ((codePoint - 0x10000) >> 10));
}

// Read once, at the first key that needs it: a layout switched later does not change the codes.
X11KeyboardLayout& runLayout() {
	static X11KeyboardLayout layout;
	return layout;
}

} // namespace

int keyCodeFromGlfw(int glfwKey, int scancode, int mods) {
	const int fixed = fixedCode(glfwKey);
	if (fixed != noFixedCode) {
		return fixed;
	}
	// An unreadable layout makes every key that is not special give 0, the code for a key that
	// types nothing.
	X11KeyboardLayout& layout = runLayout();
	// On X11 the window library's scancode is the X keycode, which is also the xkb keycode.
	return layout.readable() ? firstUtf16CodeUnit(layout.character(scancode, mods)) : 0;
}

// Folds each side's modifier into the side-less code; any other code, characters included, gives
// 0.
int genericModifierCode(int keyCode) {
	switch (keyCode) {
	case OF_KEY_LEFT_SHIFT:
	case OF_KEY_RIGHT_SHIFT: return OF_KEY_SHIFT;
	case OF_KEY_LEFT_CONTROL:
	case OF_KEY_RIGHT_CONTROL: return OF_KEY_CONTROL;
	case OF_KEY_LEFT_ALT:
	case OF_KEY_RIGHT_ALT: return OF_KEY_ALT;
	case OF_KEY_LEFT_SUPER:
	case OF_KEY_RIGHT_SUPER: return OF_KEY_SUPER;
	default: return 0;
	}
}

} // namespace kit
