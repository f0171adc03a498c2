#pragma once
// The media folder that the player reads: the demo set that the build installs, and a small
// fixture set of flat colours whose pixels the tests can tell apart.

#include "imageWriter.h"

#include <set>
#include <string>

constexpr int mediaVoiceCount = 3;
constexpr int mediaNotesPerVoice = 7;
constexpr int mediaPhotosPerVoice = 16;

// "hommes", "alti", "soprani".
const std::string& mediaVoiceName(int voice);

// Names relative to the media folder.
std::string recordingName(int voice, int note); // "mp3/alti_3.mp3" for voice 1, note 2
std::string photoName(int voice, int photo);    // "photos/hommes_4.jpg"
std::string frameName(int voice);               // "cadre0.png"
extern const char* const startPanelName;        // "panneauDebut.jpg"
extern const char* const fontName;              // "GrenmoorBold.ttf"

// The pitch of a note (0 "Sol" to 6 "Fa#") of a G major scale in equal temperament, A at 440 Hz:
// hommes from G2 (98 Hz), alti an octave higher, soprani another.
double noteFrequency(int voice, int note);

struct MediaSetOptions {
	std::string fontSource;         // copied in as GrenmoorBold.ttf and draws the demo's texts;
									// the fixture set leaves the font out when empty
	double recordingSeconds = 0;    // 0: the set's own length, 4 s for the demo, 0.5 s for the fixture
	std::set<std::string> leaveOut; // names relative to the folder, e.g. "mp3/alti_3.mp3"
};

// Write every file of the set, folders included, into dir; the same bytes on every run.
// Throw std::runtime_error when a file cannot be written.
void writeDemoMediaSet(const std::string& dir, const MediaSetOptions& options);
void writeFixtureMediaSet(const std::string& dir, const MediaSetOptions& options);

// The fixture set, 44.1 kHz stereo MP3 recordings at the notes' pitches and these images:
// photographs 640x1080 of one colour each, no two alike; frames 640x1080 RGBA with an opaque
// border of fixtureFrameBorder pixels in the voice's colour around a transparent window;
// the start panel 1920x1080 of one colour. The colours stay clear of one another by at least
// 24 in some channel, so JPEG's small rounding never makes one look like another.
constexpr int fixtureFrameBorder = 16;
Colour fixturePhotoColour(int voice, int photo);
Colour fixtureFrameColour(int voice);
Colour fixturePanelColour();
