#pragma once
// kit::X11KeyboardLayout, the platform part of the key-code translation: the X server's keymap
// and the layout group current when it was read, asked through xkbcommon (xkbcommon-x11 over the
// window library's own X connection) which character a key types. Needs the window library
// (GLFW) initialised on X11; without an X display, or where the server's keymap cannot be read,
// it says so once (a warning) and gives no characters.

#include <xkbcommon/xkbcommon.h>

#include <cstdint>
#include <memory>

namespace kit {

// The kit's codes hand the layout Shift as Shift, Alt as the option (third) level, Control as
// Caps Lock and Super as Control; the real Caps Lock state never reaches it, so letters stay
// lower case under it.
class X11KeyboardLayout {
public:
	// Reads the keymap from the X server at once.
	X11KeyboardLayout();

	// False when the keymap could not be read.
	bool readable() const { return state != nullptr; }

	// The character (a Unicode code point) that the layout types for the X keycode under the
	// window library's modifier bits; 0 when it types none. A readable layout only.
	uint32_t character(int keycode, int mods);

private:
	bool read();
	xkb_mod_mask_t realModifierMask(const char* name) const;
	xkb_mod_mask_t levelThreeMask() const;

	std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context{nullptr, xkb_context_unref};
	std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap{nullptr, xkb_keymap_unref};
	std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state{nullptr, xkb_state_unref};
	xkb_layout_index_t layout = 0;
	xkb_mod_mask_t shiftMask = 0;
	xkb_mod_mask_t capsLockMask = 0;
	xkb_mod_mask_t controlMask = 0;
	xkb_mod_mask_t optionMask = 0;
};

} // namespace kit
