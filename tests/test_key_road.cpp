// The key road under a private X server: real key events from xdotool, through the window
// library, to the kit's key codes.

#include "internal/keyCodes.h"
#include "ofKeyboard.h"
#include "processes.h"
#include "testWindow.h"
#include "waits.h"
#include "xServer.h"

#include <GLFW/glfw3.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct KeyRecord {
	int action; // GLFW_PRESS, GLFW_REPEAT or GLFW_RELEASE
	int code;
	bool operator==(const KeyRecord& other) const { return action == other.action && code == other.code; }
};

std::ostream& operator<<(std::ostream& out, const KeyRecord& record) {
	const char* names[] = {"release", "press", "repeat"};
	return out << names[record.action] << " " << record.code;
}

// Runs xdotool on the current display; a failure fails the test.
void runXdotool(const std::string& arguments) { EXPECT_TRUE(xdotool(arguments)) << "xdotool " << arguments; }

// Struck after the keys under test: the server delivers key events in their order, so once the
// fence's release has come, so has every event before it. No key under test is the fence.
const char* const fenceKey = "F11";
const int fenceCode = OF_KEY_F11;

// A plain window of the window library on the current display, holding the keyboard focus,
// that records the kit's code for each key event it receives.
class KeyRecorder {
public:
	KeyRecorder() {
		GLFWwindow* window = shown.handle();
		glfwSetWindowUserPointer(window, this);
		// The modifier bits then carry Caps Lock too, which the layout must still not see.
		glfwSetInputMode(window, GLFW_LOCK_KEY_MODS, GLFW_TRUE);
		glfwSetKeyCallback(window, [](GLFWwindow* from, int key, int scancode, int action, int mods) {
			auto* recorder = static_cast<KeyRecorder*>(glfwGetWindowUserPointer(from));
			// A negative code delivers no event.
			const int code = kit::keyCodeFromGlfw(key, scancode, mods);
			if (code >= 0) {
				recorder->records.push_back({action, code});
			}
		});
		// With no window manager, the window library hands the focus over itself; the server
		// refuses it until the window is viewable, so it is asked again until it holds.
		const auto deadline = deadlineAfter(5);
		while (!focused() && std::chrono::steady_clock::now() < deadline) {
			glfwFocusWindow(window);
			glfwWaitEventsTimeout(0.05);
		}
	}

	bool focused() const { return glfwGetWindowAttrib(shown.handle(), GLFW_FOCUSED); }

	// Runs xdotool with the given arguments, then the fence, and takes the events before it.
	std::vector<KeyRecord> xdotool(const std::string& arguments) {
		runXdotool(arguments);
		runXdotool(std::string("key ") + fenceKey);
		takeEventsUntil([&] { return !records.empty() && records.back() == KeyRecord{GLFW_RELEASE, fenceCode}; });
		std::vector<KeyRecord> taken;
		for (const KeyRecord& record : records) {
			if (record.code != fenceCode) {
				taken.push_back(record);
			}
		}
		records.clear();
		return taken;
	}

	// Presses a key and holds it down, once its press has come; no fence, which would end its repeat.
	void keyDown(const std::string& key) {
		runXdotool("keydown " + key);
		takeEventsUntil([&] { return !records.empty(); });
	}

	// Polls the window's events for the given time.
	void pollFor(double seconds) {
		const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
		while (std::chrono::steady_clock::now() < deadline) {
			glfwWaitEventsTimeout(0.01);
		}
	}

private:
	template <typename Done>
	void takeEventsUntil(Done done) {
		const auto deadline = deadlineAfter(5);
		while (!done() && std::chrono::steady_clock::now() < deadline) {
			glfwWaitEventsTimeout(0.02);
		}
	}

	TestWindow shown{320, 240, TestWindow::shownWithoutContext};
	std::vector<KeyRecord> records;
};

// The codes of the presses (and repeats) among the records.
std::vector<int> pressedCodes(const std::vector<KeyRecord>& records) {
	std::vector<int> codes;
	for (const KeyRecord& record : records) {
		if (record.action != GLFW_RELEASE) {
			codes.push_back(record.code);
		}
	}
	return codes;
}

int countOf(const std::vector<KeyRecord>& records, int action) {
	int count = 0;
	for (const KeyRecord& record : records) {
		count += record.action == action;
	}
	return count;
}

// Long enough for the server's autorepeat: 660 ms to the first repeat, then 25 a second.
constexpr double heldSeconds = 1.2;

void setLayout(const XvfbServer& server, const std::string& layout) {
	int status = -1;
	runCommand("setxkbmap -display " + server.display() + " " + layout, &status);
	ASSERT_EQ(status, 0) << "setxkbmap " << layout;
}

// The codes a key sequence gives, as the application's keyPressed receives them: a modifier key
// first with its generic code, then with its own.
struct KeyCase {
	const char* keys; // xdotool key arguments
	std::vector<int> keyPressed;
};

const KeyCase keyCases[] = {
	{"q", {113}},
	{"shift+q", {OF_KEY_SHIFT, OF_KEY_LEFT_SHIFT, 81}},
	// Control reaches the layout as Caps Lock, Super as Control, Alt as the third level, which
	// the US layout's q does not have.
	{"ctrl+q", {OF_KEY_CONTROL, OF_KEY_LEFT_CONTROL, 81}},
	{"super+q", {OF_KEY_SUPER, OF_KEY_LEFT_SUPER, 17}},
	{"alt+q", {OF_KEY_ALT, OF_KEY_LEFT_ALT, 113}},
	// Caps Lock gives no event, and its state never reaches the layout: with it, Shift and q
	// would type "q".
	{"Caps_Lock Caps_Lock", {}},
	{"Caps_Lock q Caps_Lock", {113}},
	{"Caps_Lock shift+q Caps_Lock", {OF_KEY_SHIFT, OF_KEY_LEFT_SHIFT, 81}},
	{"F1 F12", {OF_KEY_F1, OF_KEY_F12}},
	{"Left Up Right Down", {OF_KEY_LEFT, OF_KEY_UP, OF_KEY_RIGHT, OF_KEY_DOWN}},
	{"Prior Next Home End Insert", {OF_KEY_PAGE_UP, OF_KEY_PAGE_DOWN, OF_KEY_HOME, OF_KEY_END, OF_KEY_INSERT}},
	{"Return KP_Enter", {OF_KEY_RETURN, OF_KEY_RETURN}},
	// The keypad's keysyms without Num Lock: each is one key event.
	{"KP_Insert KP_End KP_Down KP_Next KP_Left KP_Begin KP_Right KP_Home KP_Up KP_Prior",
		{'0', '1', '2', '3', '4', '5', '6', '7', '8', '9'}},
	// For KP_1 xdotool presses Num_Lock too, which types no character.
	{"KP_1", {0, '1'}},
	{"KP_Delete KP_Divide KP_Multiply KP_Subtract KP_Add KP_Equal", {'.', '/', '*', '-', '+', '='}},
	{"Delete BackSpace Tab space", {OF_KEY_DEL, OF_KEY_BACKSPACE, OF_KEY_TAB, ' '}},
	{"Menu", {0}},
	// The right-hand modifiers by keycode: by keysym xdotool presses the left one as well.
	{"Shift_L", {OF_KEY_SHIFT, OF_KEY_LEFT_SHIFT}},
	{"62", {OF_KEY_SHIFT, OF_KEY_RIGHT_SHIFT}},
	{"Control_L", {OF_KEY_CONTROL, OF_KEY_LEFT_CONTROL}},
	{"105", {OF_KEY_CONTROL, OF_KEY_RIGHT_CONTROL}},
	{"Alt_L", {OF_KEY_ALT, OF_KEY_LEFT_ALT}},
	{"108", {OF_KEY_ALT, OF_KEY_RIGHT_ALT}},
	{"Super_L", {OF_KEY_SUPER, OF_KEY_LEFT_SUPER}},
	{"134", {OF_KEY_SUPER, OF_KEY_RIGHT_SUPER}},
};

// The window library's events carry only the specific code of a modifier: the generic one
// before it is the kit's dispatch.
std::vector<int> withoutGenericCodes(const std::vector<int>& keyPressed) {
	std::vector<int> codes;
	for (std::size_t i = 0; i < keyPressed.size(); ++i) {
		const bool generic = keyPressed[i] != 0 && i + 1 < keyPressed.size() &&
			kit::genericModifierCode(keyPressed[i + 1]) == keyPressed[i];
		if (!generic) {
			codes.push_back(keyPressed[i]);
		}
	}
	return codes;
}

class KeyRoad : public ::testing::Test {
protected:
	void SetUp() override { ASSERT_TRUE(recorder.focused()); }

	XvfbServer server{640, 480};
	KeyRecorder recorder;
};

TEST_F(KeyRoad, EachKeyGivesItsCode) {
	for (const KeyCase& keyCase : keyCases) {
		SCOPED_TRACE(keyCase.keys);
		const std::vector<KeyRecord> records = recorder.xdotool(std::string("key ") + keyCase.keys);
		EXPECT_EQ(pressedCodes(records), withoutGenericCodes(keyCase.keyPressed));
		EXPECT_EQ(countOf(records, GLFW_REPEAT), 0);
		EXPECT_EQ(countOf(records, GLFW_RELEASE), countOf(records, GLFW_PRESS));
	}
	EXPECT_EQ(pressedCodes(recorder.xdotool("key Escape")), std::vector<int>{OF_KEY_ESC});
}

TEST_F(KeyRoad, HeldKeyRepeatsAndIsReleasedOnce) {
	ASSERT_TRUE(setKeyRepeat(true));
	recorder.keyDown("w");
	recorder.pollFor(heldSeconds);
	const std::vector<KeyRecord> records = recorder.xdotool("keyup w");
	ASSERT_GE(records.size(), 2u);
	EXPECT_EQ(records.front(), (KeyRecord{GLFW_PRESS, 'w'}));
	EXPECT_EQ(records.back(), (KeyRecord{GLFW_RELEASE, 'w'}));
	EXPECT_EQ(countOf(records, GLFW_PRESS), 1);
	EXPECT_EQ(countOf(records, GLFW_RELEASE), 1);
	EXPECT_GE(countOf(records, GLFW_REPEAT), 3);
	for (int code : pressedCodes(records)) {
		EXPECT_EQ(code, 'w');
	}
}

// Keycode 24 is the key in the US layout's "q" place; the French layout types "a" there.
TEST_F(KeyRoad, LayoutReadAtTheFirstKeyIsKept) {
	EXPECT_EQ(pressedCodes(recorder.xdotool("key 24")), std::vector<int>{'q'});
	setLayout(server, "fr");
	EXPECT_EQ(pressedCodes(recorder.xdotool("key 24")), std::vector<int>{'q'});
}

// The layout is kept for the whole process, so another one is read in a process of its own.
TEST(KeyLayout, AnotherLayoutCurrentAtTheFirstKeyIsRead) {
	GTEST_FLAG_SET(death_test_style, "threadsafe");
	auto typeInFrench = [] {
		XvfbServer server{640, 480};
		// After the window: Xvfb resets its keymap when its last client leaves.
		KeyRecorder recorder;
		setLayout(server, "fr");
		std::ostringstream codes;
		codes << "codes:";
		for (const char* keys : {"24", "shift+24", "ctrl+24", "super+24", "alt+26"}) {
			const std::vector<int> pressed = pressedCodes(recorder.xdotool(std::string("key ") + keys));
			codes << " " << (pressed.empty() ? -1 : pressed.back());
		}
		return codes.str();
	};
	// "a", "A", "A", the control character of a, and "€" on the third level of e.
	EXPECT_EXIT(
		{
			std::fprintf(stderr, "%s\n", typeInFrench().c_str());
			std::exit(0);
		},
		::testing::ExitedWithCode(0), "codes: 97 65 65 1 8364\n");
}

// The same road through the kit's own window and event dispatch, in a small application that
// reports each keyPressed and keyReleased as a line.
class KitKeyRoad : public ::testing::Test {
protected:
	void SetUp() override {
		ASSERT_TRUE(program.waitForOutput("draw 2")) << program.errorsSoFar();
		const unsigned long window = waitForWindowOf(program.processId());
		ASSERT_NE(window, 0u);
		runXdotool("windowfocus --sync " + std::to_string(window));
	}

	// The codes of the application's reports of the operation ("keyPressed", "keyReleased").
	std::vector<int> reported(const std::string& operation) const {
		std::vector<int> codes;
		std::istringstream lines(program.outputSoFar());
		const std::string prefix = operation + " ";
		for (std::string line; std::getline(lines, line);) {
			if (line.compare(0, prefix.size(), prefix) == 0) {
				codes.push_back(std::stoi(line.substr(prefix.size())));
			}
		}
		return codes;
	}

	// The reports of the operation from the given one on, the fence's left out.
	std::vector<int> reportedFrom(const std::string& operation, std::size_t first) const {
		const std::vector<int> all = reported(operation);
		std::vector<int> codes;
		for (std::size_t i = first; i < all.size(); ++i) {
			if (all[i] != fenceCode) {
				codes.push_back(all[i]);
			}
		}
		return codes;
	}

	// Runs xdotool, then the fence, and waits until the application has reported the fence's
	// release; returns the new presses.
	std::vector<int> pressesAfter(const std::string& arguments) {
		const std::size_t pressedBefore = reported("keyPressed").size();
		const std::size_t releasedBefore = reported("keyReleased").size();
		runXdotool(arguments);
		runXdotool(std::string("key ") + fenceKey);
		becomesTrue(
			[&] {
				const std::vector<int> released = reported("keyReleased");
				return released.size() > releasedBefore && released.back() == fenceCode;
			},
			5);
		return reportedFrom("keyPressed", pressedBefore);
	}

	// A small screen keeps the full-screen window's software-rendered frames cheap.
	XvfbServer server{640, 480};
	RunningProgram program{{std::string(CHOIR_TEST_PROGRAMS) + "/lifecycle_app"}};
};

TEST_F(KitKeyRoad, EachKeyReachesKeyPressedWithItsCodeAndEscapeEndsTheRun) {
	for (const KeyCase& keyCase : keyCases) {
		SCOPED_TRACE(keyCase.keys);
		const std::size_t releasedBefore = reported("keyReleased").size();
		EXPECT_EQ(pressesAfter(std::string("key ") + keyCase.keys), keyCase.keyPressed);
		EXPECT_EQ(reportedFrom("keyReleased", releasedBefore).size(), withoutGenericCodes(keyCase.keyPressed).size());
	}
	// The run ends on Escape, so the end of the output is the fence.
	const std::size_t pressedBefore = reported("keyPressed").size();
	runXdotool("key Escape");
	const ProgramResult result = program.wait(20);
	EXPECT_EQ(reportedFrom("keyPressed", pressedBefore), std::vector<int>{OF_KEY_ESC});
	EXPECT_EQ(result.exitStatus, 0) << result.err;
	const std::size_t escape = result.out.find("keyPressed 27\n");
	const std::size_t exit = result.out.find("exit\n");
	EXPECT_LT(escape, exit) << result.out;
}

TEST_F(KitKeyRoad, HeldKeyPressesOnEveryRepeatAndReleasesOnce) {
	ASSERT_TRUE(setKeyRepeat(true));
	runXdotool("keydown w");
	ASSERT_TRUE(program.waitForOutput("keyPressed 119\n"));
	sleepSeconds(heldSeconds);
	pressesAfter("keyup w");
	const std::vector<int> presses = reportedFrom("keyPressed", 0);
	EXPECT_GE(presses.size(), 4u);
	EXPECT_EQ(presses, std::vector<int>(presses.size(), 'w'));
	EXPECT_EQ(reportedFrom("keyReleased", 0), std::vector<int>{'w'});
}

TEST_F(KitKeyRoad, TheLayoutCurrentAtTheFirstKeyGivesTheCharacters) {
	setLayout(server, "fr");
	EXPECT_EQ(pressesAfter("key 24"), std::vector<int>{'a'});
}

} // namespace
