// The application's voice mixer driving real players on real recordings: volumes bit for bit,
// starts and stops, and ping-pong positions, frame by frame, with the mix rendered in between.

#include "files.h"
#include "ofApp.h"
#include "ofDataPath.h"
#include "sound/soundSystem.h"
#include "soundFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {
// Each recording is 7400 frames long and every frame of the application plays 735 of them
// (1/60 s at 44 100 Hz): forward, the tenth frame ends at 7350, above 0.98 of the length, and
// backward from there the positions come back to exactly 0, so ping-pong turns are exact.
constexpr int recordingFrames = 7400;
constexpr int samplesPerFrame = 735;
// The one recording whose file is missing.
constexpr int missingVoice = 2;
constexpr int missingNote = 3;

class VoiceMixer : public ::testing::Test {
protected:
	void SetUp() override {
		kit::SoundSystem::start(kit::SoundSystem::Output::none);
		ofSetDataPathRoot(temporary.path() + "/");
		writeExactRecording(temporary.path() + "/note.wav", AudioFormat::wav, kit::Mixer::outputRate, 2,
			rampSamples(recordingFrames, 2));

		// The state that set-up leaves: all loaded, looping, volume 0, stopped; all groups silent.
		app = std::make_unique<ofApp>();
		app->volumeStep = 0.2f;
		app->volumeMax = 0.8f;
		app->currentNote.assign(3, 0);
		app->voiceOn.assign(3, false);
		app->noteVolume.assign(3, std::vector<float>(7, 0.0f));
		app->notePlayers.resize(3);
		::testing::internal::CaptureStderr();
		for (int voice = 0; voice < 3; voice++) {
			app->notePlayers[voice].resize(7);
			for (int note = 0; note < 7; note++) {
				ofSoundPlayer& player = app->notePlayers[voice][note];
				player.load(voice == missingVoice && note == missingNote ? "missing.mp3" : "note.wav");
				player.setLoop(true);
				player.setVolume(0);
			}
		}
		::testing::internal::GetCapturedStderr();
	}

	void TearDown() override {
		app.reset();
		ofSoundShutdown();
	}

	// One frame as the kit runs it: update, the three mixing steps, then the sound plays on.
	void runFrame(int samples = samplesPerFrame) {
		app->update();
		for (int voice = 0; voice < 3; voice++) {
			app->mixVoiceGroup(voice);
		}
		std::vector<float> out(2 * size_t(samples));
		kit::SoundSystem::mixer()->render(out.data(), samples);
	}

	float volume(int voice, int note) const { return app->noteVolume[voice][note]; }
	ofSoundPlayer& player(int voice, int note) { return app->notePlayers[voice][note]; }

	// What holds after every frame, for every recording.
	void expectInvariants() {
		for (int voice = 0; voice < 3; voice++) {
			for (int note = 0; note < 7; note++) {
				SCOPED_TRACE(::testing::Message() << "recording " << voice << "," << note);
				ofSoundPlayer& p = player(voice, note);
				const float v = volume(voice, note);
				EXPECT_GE(v, 0.0f);
				EXPECT_LE(v, app->volumeMax);
				EXPECT_EQ(p.getVolume(), v);
				if (p.isLoaded()) {
					EXPECT_EQ(p.isPlaying(), v > 0);
				}
				if (!p.isPlaying()) {
					EXPECT_EQ(p.getSpeed(), 1.0f);
				}
			}
		}
	}

	TemporaryDirectory temporary;
	std::unique_ptr<ofApp> app;
};

const float twoToMinus25 = 0x1p-25f;

// A place in the recording as getPosition() reports it.
float at(int frame) { return float(frame) / float(recordingFrames); }
} // namespace

TEST_F(VoiceMixer, CrossFadeAndStopsFollowTheSinglePrecisionTables) {
	// The newly chosen note rising, the note left falling from the ceiling.
	struct Row {
		float rising;
		float falling;
		bool fallingPlays;
	};
	const Row crossFade[] = {
		{0.2f, 0.60000002f, true},
		{0.4f, 0.40000004f, true},
		{0.6f, 0.20000003f, true},
		{0.8f, twoToMinus25, true},
		{0.8f, 0.0f, false},
		{0.8f, 0.0f, false},
	};
	app->voiceOn[0] = true;
	for (int frame = 0; frame < 4; frame++) {
		runFrame();
	}
	ASSERT_EQ(volume(0, 0), 0.8f);
	app->currentNote[0] = 1;
	for (const Row& row : crossFade) {
		runFrame();
		EXPECT_EQ(volume(0, 1), row.rising);
		EXPECT_EQ(volume(0, 0), row.falling);
		EXPECT_EQ(player(0, 0).isPlaying(), row.fallingPlays);
		EXPECT_TRUE(player(0, 1).isPlaying());
		expectInvariants();
	}

	// Rising for 1, 2 or 3 frames, then silenced: stopped after 1, 2 or 4 frames.
	struct Stop {
		int framesRising;
		std::vector<float> falling; // the last entry, 0, is the frame of the stop
	};
	const Stop stops[] = {
		{1, {0.0f}},
		{2, {0.2f, 0.0f}},
		{3, {0.40000004f, 0.20000003f, twoToMinus25, 0.0f}},
	};
	for (const Stop& stop : stops) {
		SCOPED_TRACE(::testing::Message() << stop.framesRising << " frames rising");
		app->currentNote[1] = 4;
		app->voiceOn[1] = true;
		for (int frame = 0; frame < stop.framesRising; frame++) {
			runFrame();
		}
		app->voiceOn[1] = false;
		for (size_t frame = 0; frame < stop.falling.size(); frame++) {
			runFrame();
			EXPECT_EQ(volume(1, 4), stop.falling[frame]);
			EXPECT_EQ(player(1, 4).isPlaying(), frame + 1 < stop.falling.size());
		}
	}
}

// Scenarios without keys: each frame first changes the choices, then runs, then is checked.
TEST_F(VoiceMixer, EdgeCasesFrameByFrame) {
	using Change = std::function<void(ofApp&)>;
	struct Expect {
		int voice;
		int note;
		float volume;
		bool playing;
		float position = -1; // -1: not checked
		float speed = 0;     // 0: not checked
	};
	struct Frame {
		std::vector<Change> changes;
		std::vector<Expect> expect;
		int samples = samplesPerFrame;
	};
	struct Scenario {
		std::string name;
		std::vector<Frame> frames;
	};
	const auto on = [](int voice) { return [voice](ofApp& a) { a.voiceOn[voice] = true; }; };
	const auto off = [](int voice) { return [voice](ofApp& a) { a.voiceOn[voice] = false; }; };
	const auto choose = [](int voice, int note) { return [voice, note](ofApp& a) { a.currentNote[voice] = note; }; };
	// Moves a sounding recording to a frame (the fraction's middle, so truncation finds it).
	const auto place = [](int voice, int note, int frame) {
		return [voice, note, frame](
				   ofApp& a) { a.notePlayers[voice][note].setPosition(float((frame + 0.5) / recordingFrames)); };
	};
	// Stored values that only the mixer's own calls can put right again.
	const Change scrambleStoredValues = [](ofApp& a) {
		for (auto& group : a.notePlayers) {
			for (auto& p : group) {
				p.setVolume(0.5f);
				p.setSpeed(-1);
			}
		}
	};
	const auto frames = [](int count, Frame frame = {}) { return std::vector<Frame>(size_t(count), frame); };
	const auto concat = [](std::vector<std::vector<Frame>> parts) {
		std::vector<Frame> all;
		for (auto& part : parts) {
			all.insert(all.end(), part.begin(), part.end());
		}
		return all;
	};
	// Voice 0, note 0 from its start: forward for ten frames, then backward down to exactly 0.
	const auto pingPong = [&](int count) {
		std::vector<Frame> result;
		int position = 0;
		float speed = 1;
		for (int frame = 0; frame < count; frame++) {
			if (double(at(position)) > 0.98) {
				speed = -1;
			} else if (double(at(position)) < 0.02) {
				speed = 1;
			}
			position += int(speed) * samplesPerFrame;
			const float rising[] = {0.2f, 0.4f, 0.6f, 0.8f};
			result.push_back({{}, {{0, 0, rising[std::min(frame, 3)], true, at(position), speed}}});
		}
		result[0].changes = {on(0)};
		return result;
	};

	const Scenario scenarios[] = {
		{"all groups silent: nothing starts, every player is given volume 0 and speed +1",
			concat({{{{scrambleStoredValues}, {{0, 0, 0, false}, {1, 3, 0, false}, {2, 6, 0, false}}}}, frames(3)})},
		{"a group switched on starts only its chosen note",
			{{{choose(1, 2), on(1)}, {{1, 2, 0.2f, true, at(735), 1}, {1, 0, 0, false}}}, {{}, {{1, 2, 0.4f, true}}},
				{{}, {{1, 2, 0.6f, true}}},
				{{}, {{1, 2, 0.8f, true, at(4 * 735)}, {1, 3, 0, false}, {0, 2, 0, false}}}}},
		{"a silent group's note changes start nothing",
			{{{choose(0, 3)}, {{0, 3, 0, false}, {0, 0, 0, false}}}, {{choose(0, 5)}, {{0, 5, 0, false}}}}},
		{"a group switched off at the ceiling: its note stops in the fifth frame",
			concat({{{{on(2), choose(2, 1)}, {}}}, frames(3),
				{{{off(2)}, {{2, 1, 0.60000002f, true}, {2, 0, 0, false}}}, {{}, {{2, 1, 0.40000004f, true}}},
					{{}, {{2, 1, 0.20000003f, true}}}, {{}, {{2, 1, twoToMinus25, true}}},
					{{}, {{2, 1, 0, false, 0, 1}, {2, 0, 0, false}}}}})},
		{"two note changes one frame apart: the note passed over starts and stops",
			concat({{{{on(0)}, {}}}, frames(3),
				{{{choose(0, 1)}, {{0, 0, 0.60000002f, true}, {0, 1, 0.2f, true}}},
					{{choose(0, 2)}, {{0, 0, 0.40000004f, true}, {0, 1, 0, false}, {0, 2, 0.2f, true}}},
					{{}, {{0, 0, 0.20000003f, true}, {0, 2, 0.4f, true}}}}})},
		{"a note changed and changed back: back at the ceiling at once, not restarted",
			concat({{{{on(0)}, {}}}, frames(3),
				{{{choose(0, 1)}, {{0, 0, 0.60000002f, true, at(5 * 735)}, {0, 1, 0.2f, true}}},
					{{choose(0, 0)}, {{0, 0, 0.8f, true, at(6 * 735)}, {0, 1, 0, false}}}}})},
		{"switched off and on within the fade: rises again from where it was, same place and direction",
			concat({pingPong(12),
				{{{off(0)}, {{0, 0, 0.60000002f, true, at(6615 - 2 * 735)}}},
					{{}, {{0, 0, 0.40000004f, true, at(6615 - 3 * 735)}}},
					{{on(0)}, {{0, 0, 0.40000004f + 0.2f, true, at(6615 - 4 * 735), -1}}}}})},
		{"ping-pong: backward after passing 0.98, forward again below 0.02", pingPong(24)},
		{"stopped while running backward: the next start plays forward from the beginning",
			concat({pingPong(13), {{{off(0)}, {}}}, frames(3), {{{}, {{0, 0, 0, false}}}},
				{{{on(0)}, {{0, 0, 0.2f, true, at(735), 1}}}, {{}, {{0, 0, 0.4f, true, at(2 * 735), 1}}}}})},
		{"the single-precision positions nearest 0.98 and 0.02 already turn, those between do not",
			concat({{{{on(1)}, {}}}, frames(3),
				{{{place(1, 0, 7252)}, {{1, 0, 0.8f, true, 0.98f, -1}}, 0},
					{{place(1, 0, 7251)}, {{1, 0, 0.8f, true, at(7251), -1}}, 0},
					{{place(1, 0, 148)}, {{1, 0, 0.8f, true, 0.02f, 1}}, 0},
					{{place(1, 0, 149)}, {{1, 0, 0.8f, true, at(149), 1}}, 0}}})},
		{"a recording that failed to load, chosen: restarted every frame, never sounding",
			{{{on(missingVoice), choose(missingVoice, missingNote)},
				 {{missingVoice, missingNote, 0.2f, false, 0, 1}, {missingVoice, 0, 0, false}}},
				{{}, {{missingVoice, missingNote, 0.2f, false, 0, 1}}},
				{{}, {{missingVoice, missingNote, 0.2f, false}}},
				{{choose(missingVoice, 4)}, {{missingVoice, missingNote, 0, false}, {missingVoice, 4, 0.2f, true}}}}},
	};

	for (const Scenario& scenario : scenarios) {
		SCOPED_TRACE(scenario.name);
		TearDown();
		SetUp();
		for (size_t index = 0; index < scenario.frames.size(); index++) {
			SCOPED_TRACE(::testing::Message() << "frame " << index + 1);
			const Frame& frame = scenario.frames[index];
			for (const Change& change : frame.changes) {
				change(*app);
			}
			runFrame(frame.samples);
			for (const Expect& e : frame.expect) {
				SCOPED_TRACE(::testing::Message() << "recording " << e.voice << "," << e.note);
				EXPECT_EQ(volume(e.voice, e.note), e.volume);
				EXPECT_EQ(player(e.voice, e.note).isPlaying(), e.playing);
				if (e.position >= 0) {
					EXPECT_EQ(player(e.voice, e.note).getPosition(), e.position);
				}
				if (e.speed != 0) {
					EXPECT_EQ(player(e.voice, e.note).getSpeed(), e.speed);
				}
			}
			expectInvariants();
		}
	}
}
