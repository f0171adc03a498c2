/*
 * Translates key presses into characters with xkbcommon over the window library's own X
 * connection. The constructor reads the keymap, the current layout group and the real modifier
 * masks once. character() then rebuilds the state's modifiers from the window library's bits on
 * every call, so nothing pressed or locked on the server carries over between calls.
 */
#include "x11KeyboardLayout.h"

#include "ofLog.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xlib-xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdint>

namespace kit {

X11KeyboardLayout::X11KeyboardLayout() {
	if (!read()) {
		state.reset();
		ofLogWarning("ofKeyboard") << "could not read the keyboard layout from the X server";
	}
}

uint32_t X11KeyboardLayout::character(int keycode, int mods) {
	xkb_mod_mask_t handed = 0;
	if (mods & GLFW_MOD_SHIFT) {
		handed |= shiftMask;
	}
	if (mods & GLFW_MOD_ALT) {
		handed |= optionMask;
	}
	if (mods & GLFW_MOD_CONTROL) {
		handed |= capsLockMask;
	}
	if (mods & GLFW_MOD_SUPER) {
		handed |= controlMask;
	}
	// Only depressed modifiers are set and latched and locked ones are zero, so the server's Caps
	// Lock never applies. The layout argument pins the group that was read at start: Shift alone
	// gives shiftMask and the key's shifted level.
	xkb_state_update_mask(state.get(), handed, 0, 0, 0, 0, layout);
	// Gives the control character when Control is handed over and the key does not use it.
	return xkb_state_key_get_utf32(state.get(), static_cast<xkb_keycode_t>(keycode));
}

bool X11KeyboardLayout::read() {
	Display* display = glfwGetX11Display();
	if (!display) {
		return false;
	}
	xcb_connection_t* connection = XGetXCBConnection(display);
	// The XKB extension must be set up on the connection before the device id or the keymap can be
	// asked for.
	if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
			XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr)) {
		return false;
	}
	const int32_t device = xkb_x11_get_core_keyboard_device_id(connection);
	if (device < 0) {
		return false;
	}
	context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
	if (!context) {
		return false;
	}
	keymap.reset(xkb_x11_keymap_new_from_device(context.get(), connection, device, XKB_KEYMAP_COMPILE_NO_FLAGS));
	if (!keymap) {
		return false;
	}
	state.reset(xkb_x11_state_new_from_device(keymap.get(), connection, device));
	if (!state) {
		return false;
	}
	layout = xkb_state_serialize_layout(state.get(), XKB_STATE_LAYOUT_EFFECTIVE);
	shiftMask = realModifierMask(XKB_MOD_NAME_SHIFT);
	capsLockMask = realModifierMask(XKB_MOD_NAME_CAPS);
	controlMask = realModifierMask(XKB_MOD_NAME_CTRL);
	optionMask = levelThreeMask();
	return true;
}

xkb_mod_mask_t X11KeyboardLayout::realModifierMask(const char* name) const {
	const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap.get(), name);
	// Index n becomes the bit 1 << n, so index 3 gives 0x8. A modifier the keymap lacks gives 0,
	// and its kit bit is then ignored.
	return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t(1) << index;
}

// LevelThree is a virtual modifier; the real one behind it is the one that the layout's
// ISO_Level3_Shift key sets, found by pressing that key in a scratch state.
xkb_mod_mask_t X11KeyboardLayout::levelThreeMask() const {
	struct Search {
		xkb_layout_index_t layout;
		xkb_keycode_t found = XKB_KEYCODE_INVALID;
	} search{layout};
	xkb_keymap_key_for_each(
		keymap.get(),
		[](xkb_keymap* map, xkb_keycode_t key, void* data) {
			auto* search = static_cast<Search*>(data);
			const xkb_keysym_t* symbols = nullptr;
			const int count = xkb_keymap_key_get_syms_by_level(map, key, search->layout, 0, &symbols);
			// Only the first key whose base level holds exactly that one symbol counts.
			if (search->found == XKB_KEYCODE_INVALID && count == 1 && symbols[0] == XKB_KEY_ISO_Level3_Shift) {
				search->found = key;
			}
		},
		&search);
	if (search.found == XKB_KEYCODE_INVALID) {
		return 0;
	}
	std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> scratch(xkb_state_new(keymap.get()), xkb_state_unref);
	if (!scratch) {
		return 0;
	}
	// The scratch state is locked to the same group, so the key is looked up where character()
	// will look.
	xkb_state_update_mask(scratch.get(), 0, 0, 0, 0, 0, layout);
	xkb_state_update_key(scratch.get(), search.found, XKB_KEY_DOWN);
	// The modifiers held down after the press are the real ones the key sets.
	return xkb_state_serialize_mods(scratch.get(), XKB_STATE_MODS_DEPRESSED);
}

} // namespace kit
