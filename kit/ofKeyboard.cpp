#include "ofKeyboard.h"

#include "ofLog.h"

#include <GLFW/glfw3.h>
#define GLFW_EXPOSE_NATIVE_X11
#include <GLFW/glfw3native.h>
#include <X11/Xlib-xcb.h>
#include <xkbcommon/xkbcommon-x11.h>

#include <cstdint>
#include <memory>

namespace {

constexpr int noFixedCode = -2;
constexpr int noEvent = -1;

// Keys whose code does not depend on the layout; noFixedCode for every other key.
int fixedCode(int glfwKey) {
	if (glfwKey >= GLFW_KEY_F1 && glfwKey <= GLFW_KEY_F12) {
		return OF_KEY_F1 + (glfwKey - GLFW_KEY_F1);
	}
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

int firstUtf16CodeUnit(uint32_t codePoint) {
	if (codePoint < 0x10000) {
		return static_cast<int>(codePoint);
	}
	return static_cast<int>(0xD800 + ((codePoint - 0x10000) >> 10));
}

// The X server's keymap and the layout group current when it was read. The kit's codes hand
// the layout Shift as Shift, Alt as the option (third) level, Control as Caps Lock and Super as
// Control; the real Caps Lock state never reaches it, so letters stay lower case under it.
class KeyboardLayout {
public:
	KeyboardLayout() {
		if (!read()) {
			state.reset();
			ofLogWarning("ofKeyboard") << "could not read the keyboard layout from the X server";
		}
	}

	bool readable() const { return state != nullptr; }

	int codeUnit(int keycode, int mods) {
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
		xkb_state_update_mask(state.get(), handed, 0, 0, 0, 0, layout);
		// Gives the control character when Control is handed over and the key does not use it.
		return firstUtf16CodeUnit(xkb_state_key_get_utf32(state.get(), static_cast<xkb_keycode_t>(keycode)));
	}

private:
	bool read() {
		Display* display = glfwGetX11Display();
		if (!display) {
			return false;
		}
		xcb_connection_t* connection = XGetXCBConnection(display);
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

	xkb_mod_mask_t realModifierMask(const char* name) const {
		const xkb_mod_index_t index = xkb_keymap_mod_get_index(keymap.get(), name);
		return index == XKB_MOD_INVALID ? 0 : xkb_mod_mask_t(1) << index;
	}

	// LevelThree is a virtual modifier; the real one behind it is the one that the layout's
	// ISO_Level3_Shift key sets, found by pressing that key in a scratch state.
	xkb_mod_mask_t levelThreeMask() const {
		struct Search {
			xkb_layout_index_t layout;
			xkb_keycode_t found = XKB_KEYCODE_INVALID;
		} search{layout};
		xkb_keymap_key_for_each(keymap.get(),
			[](xkb_keymap* map, xkb_keycode_t key, void* data) {
				auto* search = static_cast<Search*>(data);
				const xkb_keysym_t* symbols = nullptr;
				const int count = xkb_keymap_key_get_syms_by_level(map, key, search->layout, 0, &symbols);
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
		xkb_state_update_mask(scratch.get(), 0, 0, 0, 0, 0, layout);
		xkb_state_update_key(scratch.get(), search.found, XKB_KEY_DOWN);
		return xkb_state_serialize_mods(scratch.get(), XKB_STATE_MODS_DEPRESSED);
	}

	std::unique_ptr<xkb_context, decltype(&xkb_context_unref)> context{nullptr, xkb_context_unref};
	std::unique_ptr<xkb_keymap, decltype(&xkb_keymap_unref)> keymap{nullptr, xkb_keymap_unref};
	std::unique_ptr<xkb_state, decltype(&xkb_state_unref)> state{nullptr, xkb_state_unref};
	xkb_layout_index_t layout = 0;
	xkb_mod_mask_t shiftMask = 0;
	xkb_mod_mask_t capsLockMask = 0;
	xkb_mod_mask_t controlMask = 0;
	xkb_mod_mask_t optionMask = 0;
};

// Read once, at the first key that needs it: a layout switched later does not change the codes.
KeyboardLayout& runLayout() {
	static KeyboardLayout layout;
	return layout;
}

} // namespace

int ofKeyCodeFromGlfw(GLFWwindow*, int glfwKey, int scancode, int mods) {
	const int fixed = fixedCode(glfwKey);
	if (fixed != noFixedCode) {
		return fixed;
	}
	KeyboardLayout& layout = runLayout();
	// On X11 the window library's scancode is the X keycode, which is also the xkb keycode.
	return layout.readable() ? layout.codeUnit(scancode, mods) : 0;
}

int ofGenericModifierCode(int keyCode) {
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
