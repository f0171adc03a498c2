#pragma once
// The kit's key codes, as the application's key events carry them (ofKeyEventArgs::key): the
// OF_KEY_* codes of the special keys, else the character the keyboard layout types. The
// translation from the window library's events is the kit's own (internal/keyCodes.h).

constexpr int OF_KEY_BACKSPACE = 8;
constexpr int OF_KEY_TAB = 9;
constexpr int OF_KEY_RETURN = 13;
constexpr int OF_KEY_ESC = 27;
constexpr int OF_KEY_DEL = 127;

// Generic modifier codes: a modifier key arrives first with one of these, then with its own
// left or right code.
constexpr int OF_KEY_SHIFT = 1;
constexpr int OF_KEY_CONTROL = 2;
constexpr int OF_KEY_ALT = 4;
constexpr int OF_KEY_SUPER = 16;

// Special keys sit in the private-use range, clear of every character a layout types.
constexpr int OF_KEY_F1 = 0xE000;
constexpr int OF_KEY_F2 = 0xE001;
constexpr int OF_KEY_F3 = 0xE002;
constexpr int OF_KEY_F4 = 0xE003;
constexpr int OF_KEY_F5 = 0xE004;
constexpr int OF_KEY_F6 = 0xE005;
constexpr int OF_KEY_F7 = 0xE006;
constexpr int OF_KEY_F8 = 0xE007;
constexpr int OF_KEY_F9 = 0xE008;
constexpr int OF_KEY_F10 = 0xE009;
constexpr int OF_KEY_F11 = 0xE00A;
constexpr int OF_KEY_F12 = 0xE00B;
constexpr int OF_KEY_LEFT = 0xE00C;
constexpr int OF_KEY_UP = 0xE00D;
constexpr int OF_KEY_RIGHT = 0xE00E;
constexpr int OF_KEY_DOWN = 0xE00F;
constexpr int OF_KEY_PAGE_UP = 0xE010;
constexpr int OF_KEY_PAGE_DOWN = 0xE011;
constexpr int OF_KEY_HOME = 0xE012;
constexpr int OF_KEY_END = 0xE013;
constexpr int OF_KEY_INSERT = 0xE014;

constexpr int OF_KEY_LEFT_SHIFT = 0xE60;
constexpr int OF_KEY_RIGHT_SHIFT = 0xE61;
constexpr int OF_KEY_LEFT_CONTROL = 0xE62;
constexpr int OF_KEY_RIGHT_CONTROL = 0xE63;
constexpr int OF_KEY_LEFT_ALT = 0xE64;
constexpr int OF_KEY_RIGHT_ALT = 0xE65;
constexpr int OF_KEY_LEFT_SUPER = 0xE66;
constexpr int OF_KEY_RIGHT_SUPER = 0xE67;
