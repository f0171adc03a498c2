#pragma once
// kit::keyCodeFromGlfw and kit::genericModifierCode, the shared part of the key-code translation:
// a window-library (GLFW) key event into the kit's code (the OF_KEY_* of ofKeyboard.h, or a
// character). Special keys have fixed codes; any other key is asked of the keyboard layout, read
// from the X server at the first such key (platform/x11KeyboardLayout.h) and kept for the rest
// of the run.

namespace kit {

// The kit's code for one key event (key, scancode and modifier bits as the window library's
// key callback gives them), or -1 when the event delivers nothing (Caps Lock). A key that is
// not special gives the first UTF-16 code unit of the character the layout types for it, 0 when
// it types none.
int keyCodeFromGlfw(int glfwKey, int scancode, int mods);

// OF_KEY_SHIFT, OF_KEY_CONTROL, OF_KEY_ALT or OF_KEY_SUPER for a left or right modifier code,
// else 0.
int genericModifierCode(int keyCode);

} // namespace kit
