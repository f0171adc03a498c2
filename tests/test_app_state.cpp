// The application object as constructed, and what key presses make of its state.

#include "layout.h"
#include "ofApp.h"

#include <gtest/gtest.h>

#include <memory>

namespace {
// As the entry point makes it: value-initialised, so members without a value of their own are 0.
std::unique_ptr<ofApp> constructedApp() { return std::unique_ptr<ofApp>(new ofApp()); }

// The state set-up leaves for the keys: every group silent at "Sol" in the first photo set.
std::unique_ptr<ofApp> setUpApp() {
	auto app = constructedApp();
	// A constructed app leaves both vectors empty; sizing them to voiceCount, 3, gives each group
	// a note index and an on flag, the three-element states every key case compares against.
	app->currentNote.assign(app->voiceCount, 0);
	app->voiceOn.assign(app->voiceCount, false);
	return app;
}

// Each code goes straight to keyPressed in order, with no keyReleased between, so a held or
// repeated key is just the same code again.
void press(ofApp& app, std::initializer_list<int> keys) {
	for (int key : keys) {
		app.keyPressed(key);
	}
}
} // namespace

// Members the class gives no value read as zero or empty; the counts, the start panel flag and the
// marker sizes, which follow the layout's markerWidth and markerHalf, are set by the class itself.
TEST(AppState, AfterConstruction) {
	auto app = constructedApp();
	EXPECT_EQ(app->versionText, "");
	EXPECT_EQ(app->screenScale, 0.0f);
	EXPECT_EQ(app->volumeStep, 0.0f);
	EXPECT_EQ(app->volumeMax, 0.0f);
	EXPECT_TRUE(app->currentNote.empty());
	EXPECT_TRUE(app->voiceOn.empty());
	EXPECT_TRUE(app->noteVolume.empty());
	EXPECT_TRUE(app->notePlayers.empty());
	EXPECT_TRUE(app->voicePhotos.empty());
	EXPECT_TRUE(app->voiceFrames.empty());
	EXPECT_EQ(app->voiceCount, 3);
	EXPECT_EQ(app->notesPerVoice, 7);
	EXPECT_EQ(app->photosPerVoice, 16);
	EXPECT_TRUE(app->showStartPanel);
	EXPECT_EQ(app->markerWidth, markerWidth);
	EXPECT_EQ(app->markerHeight, 2 * markerHalf);
	for (bool alternate : app->altPhotoSet) {
		EXPECT_FALSE(alternate);
	}
}

TEST(AppState, TablesByVoiceGroupAndByNote) {
	auto app = constructedApp();
	const struct {
		char next, previous, toggle;
		const char* name;
	} voices[] = {{'q', 'a', 'j', "hommes"}, {'w', 's', 'k', "alti"}, {'e', 'd', 'l', "soprani"}};
	for (int i = 0; i < 3; i++) {
		EXPECT_EQ(app->nextNoteKeys.at(i), voices[i].next);
		EXPECT_EQ(app->previousNoteKeys.at(i), voices[i].previous);
		EXPECT_EQ(app->voiceToggleKeys.at(i), voices[i].toggle);
		EXPECT_EQ(app->voiceNames[i], voices[i].name);
		EXPECT_EQ(app->voiceColumnX[i], markerLeft[i]);
	}
	// The at() calls above throw when a key table is too short; this catches nextNoteKeys being
	// longer than three.
	EXPECT_EQ(app->nextNoteKeys.size(), 3u);
	const char* const notes[] = {"Sol", "La", "Si", "Do", "Re", "Mi", "Fa#"};
	for (int k = 0; k < 7; k++) {
		EXPECT_EQ(app->noteNames[k], notes[k]);
		EXPECT_EQ(app->noteRowY[k], noteRows[k]);
	}
}

// screenScale gets a non-zero value first, so that a handler that reset or recomputed it would
// show; none of these handlers may touch the set-up state.
TEST(AppState, EmptyHandlersChangeNothing) {
	auto app = setUpApp();
	app->screenScale = 1.3333334f;
	app->windowResized(1920, 1080);
	app->mouseMoved(1, 2);
	app->mouseDragged(1, 2, 0);
	app->mousePressed(1, 2, 0);
	app->mouseReleased(1, 2, 0);
	app->mouseEntered(1, 2);
	app->mouseExited(1, 2);
	app->keyReleased('q');
	app->gotMessage(ofMessage());
	app->dragEvent(ofDragInfo());
	EXPECT_EQ(app->screenScale, 1.3333334f);
	EXPECT_TRUE(app->showStartPanel);
	EXPECT_EQ(app->currentNote, std::vector<int>({0, 0, 0}));
	EXPECT_EQ(app->voiceOn, std::vector<bool>({false, false, false}));
}

// Each case starts from the set-up state. Stepping wraps within seven notes and flips that group's
// photo set at the wrap: a at Sol goes 0 to 6 with the set flipped; seven q go 1 to 6 then back to
// 0, flipped once, and fourteen flip it twice, back to false. For soprani, d, e, d runs 0 to 6,
// back to 0 and to 6 again, three flips ending true. Upper-case Q and J, codes from 128 up and q
// plus 256 only hide the panel.
TEST(KeyPressed, TableOfPresses) {
	const struct {
		const char* name;
		std::vector<int> keys;
		std::vector<int> notes;
		std::vector<bool> on;
		std::vector<bool> altSet;
		bool panelShown;
	} cases[] = {
		{"first q hides the panel and moves to La", {'q'}, {1, 0, 0}, {false, false, false}, {false, false, false},
			false},
		{"code 0 changes nothing", {0}, {0, 0, 0}, {false, false, false}, {false, false, false}, true},
		{"F1 only hides the panel", {0xE000}, {0, 0, 0}, {false, false, false}, {false, false, false}, false},
		{"Q (81) only hides the panel", {81}, {0, 0, 0}, {false, false, false}, {false, false, false}, false},
		{"modifiers only hide the panel", {1, 0xE60, 2, 0xE63, 4, 0xE64, 16, 0xE67}, {0, 0, 0}, {false, false, false},
			{false, false, false}, false},
		{"a code past 255 whose low byte is q", {'q' + 256}, {0, 0, 0}, {false, false, false}, {false, false, false},
			false},
		{"a character from U+0080 up", {0xE9, 0x20AC}, {0, 0, 0}, {false, false, false}, {false, false, false}, false},
		{"a at Sol wraps to Fa# with the other set", {'a'}, {6, 0, 0}, {false, false, false}, {true, false, false},
			false},
		{"q past Fa# wraps to Sol with the other set", {'q', 'q', 'q', 'q', 'q', 'q', 'q'}, {0, 0, 0},
			{false, false, false}, {true, false, false}, false},
		{"fourteen q bring both back", std::vector<int>(14, 'q'), {0, 0, 0}, {false, false, false},
			{false, false, false}, false},
		{"e then d at Fa#", {'d', 'e', 'd'}, {0, 0, 6}, {false, false, false}, {false, false, true}, false},
		{"w and s step alti", {'w', 'w', 's'}, {0, 1, 0}, {false, false, false}, {false, false, false}, false},
		{"k switches alti on, l soprani", {'k', 'l'}, {0, 0, 0}, {false, true, true}, {false, false, false}, false},
		{"two j between frames leave hommes as it was", {'j', 'j'}, {0, 0, 0}, {false, false, false},
			{false, false, false}, false},
		{"note keys of a silent group still step it", {'e', 'e'}, {0, 0, 2}, {false, false, false},
			{false, false, false}, false},
		{"J (74) does not toggle", {'J'}, {0, 0, 0}, {false, false, false}, {false, false, false}, false},
		{"Escape only hides the panel", {27}, {0, 0, 0}, {false, false, false}, {false, false, false}, false},
	};
	// A fresh app per case keeps one case's presses out of the next; SCOPED_TRACE names the
	// failing case.
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		auto app = setUpApp();
		for (int key : c.keys) {
			press(*app, {key});
		}
		EXPECT_EQ(app->currentNote, c.notes);
		EXPECT_EQ(app->voiceOn, c.on);
		// altPhotoSet is a plain array: its three flags are copied into a vector to compare whole.
		EXPECT_EQ(std::vector<bool>(app->altPhotoSet, app->altPhotoSet + 3), c.altSet);
		EXPECT_EQ(app->showStartPanel, c.panelShown);
	}
}

// The presses toggle, step both ways and wrap alti from Sol with s, and every one of the 21
// volumes must still read 0.4 afterwards.
TEST(KeyPressed, APressTouchesNoVolume) {
	auto app = setUpApp();
	app->noteVolume.assign(3, std::vector<float>(7, 0.4f));
	press(*app, {'j', 'q', 'a', 's', 'l'});
	EXPECT_EQ(app->noteVolume, std::vector<std::vector<float>>(3, std::vector<float>(7, 0.4f)));
}
