// The sound engine and its player, on recordings written here with libsndfile: real decoding,
// the real mixer rendered synchronously, and the real output thread where it matters.

#include "files.h"
#include "ofDataPath.h"
#include "ofLog.h"
#include "ofSoundPlayer.h"
#include "processes.h"
#include "sound/decoder.h"
#include "sound/soundSystem.h"
#include "soundFixture.h"
#include "waits.h"

#include <gtest/gtest.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <random>

#include <sys/stat.h>

namespace fs = boost::filesystem;

namespace {
constexpr int rate = kit::Mixer::outputRate;

// The application's layout: the program runs in bin/, its media in ../Resources/data/.
class SoundEngine : public ::testing::Test {
protected:
	void SetUp() override {
		previousDirectory = fs::current_path();
		fs::create_directories(fs::path(temporary.path()) / "bin");
		fs::create_directories(fs::path(temporary.path()) / "Resources/data/mp3");
		fs::current_path(fs::path(temporary.path()) / "bin");
		ofSetDataPathRoot("../Resources/data/");
	}

	void TearDown() override {
		ofSoundShutdown();
		fs::current_path(previousDirectory);
	}

	// The system with no output: the test renders the mix itself.
	void startWithoutOutput() { kit::SoundSystem::start(kit::SoundSystem::Output::none); }

	std::string dataFile(const std::string& name) const { return "../Resources/data/" + name; }
	// Where the test writes its recordings: in its own folder, by a path that holds whatever
	// the working directory.
	std::string writtenFile(const std::string& name) const { return temporary.path() + "/Resources/data/" + name; }

	void write(const std::string& name, AudioFormat format, int sampleRate, const std::vector<int16_t>& samples,
		int channels = 2) {
		writeExactRecording(writtenFile(name), format, sampleRate, channels, samples);
	}

	// A voice tone, for the lossy formats.
	void writeTone(const std::string& name, AudioFormat format, int sampleRate, int channels, double frequency) {
		writeRecording(
			writtenFile(name), format, synthesiseVoiceTone(frequency, 0.5, sampleRate, channels), sampleRate, channels);
	}

	std::vector<float> render(int frames) {
		std::vector<float> out(2 * size_t(frames));
		kit::SoundSystem::mixer()->render(out.data(), frames);
		return out;
	}

	// A player at volume 1 playing the named recording.
	void loadAndPlay(ofSoundPlayer& player, const std::string& name, bool loop) {
		ASSERT_TRUE(player.load(name));
		player.setLoop(loop);
		player.play();
	}

	TemporaryDirectory temporary;
	fs::path previousDirectory;
};

float asOutput(int16_t sample) { return float(sample) / 32768.0f; }

// Compares a stereo rendering with the frames of a recording picked by frameAt(k).
void expectFrames(
	const std::vector<float>& out, const kit::DecodedSound& sound, const std::function<int64_t(int)>& frameAt) {
	const int frames = int(out.size() / 2);
	for (int k = 0; k < frames; ++k) {
		const int64_t frame = frameAt(k);
		const int16_t* sample = &sound.samples[size_t(frame * sound.channels)];
		ASSERT_EQ(out[2 * k], asOutput(sample[0])) << "output frame " << k << ", recording frame " << frame;
		ASSERT_EQ(out[2 * k + 1], asOutput(sample[sound.channels > 1 ? 1 : 0])) << "output frame " << k;
	}
}

bool silent(const std::vector<float>& out) {
	return std::all_of(out.begin(), out.end(), [](float value) { return value == 0.0f; });
}

std::string loadError(const std::string& resolvedName) {
	return "[ error ] ofFmodSoundPlayer: loadSound(): could not load " + kit::quotedPath(resolvedName) + "\n";
}
} // namespace

TEST_F(SoundEngine, DecodesEachFormatByContentWhateverTheName) {
	struct Case {
		AudioFormat format;
		std::string name;
		int sampleRate;
		int channels;
		bool lossless;
	};
	const Case cases[] = {
		{AudioFormat::wav, "mono.wav", 44100, 1, true},
		{AudioFormat::flac, "stereo.flac", 48000, 2, true},
		{AudioFormat::mp3, "stereo.mp3", 44100, 2, false},
		{AudioFormat::ogg, "mono.ogg", 22050, 1, false},
		{AudioFormat::wav, "wav_named.mp3", 44100, 2, true},
		{AudioFormat::flac, "flac_named.mp3", 22050, 1, true},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		const int frames = c.sampleRate / 2;
		const auto samples = rampSamples(frames, c.channels);
		if (c.lossless) {
			write(c.name, c.format, c.sampleRate, samples, c.channels);
		} else {
			writeTone(c.name, c.format, c.sampleRate, c.channels, 440);
		}

		const auto sound = kit::decodeSound(dataFile(c.name));
		ASSERT_TRUE(sound);
		EXPECT_EQ(sound->sampleRate, c.sampleRate);
		EXPECT_EQ(sound->channels, c.channels);
		EXPECT_EQ(int64_t(sound->samples.size()), sound->frames * c.channels);
		if (c.lossless) {
			EXPECT_EQ(sound->samples, samples);
		} else {
			// Encoders pad to whole blocks; the length stays within a few blocks of the source.
			EXPECT_NEAR(double(sound->frames), double(frames), 4096.0);
		}
	}
}

TEST_F(SoundEngine, NewPlayerIsSilentAndNotLoaded) {
	startWithoutOutput();
	ofSoundPlayer player;
	EXPECT_FALSE(player.isLoaded());
	EXPECT_FALSE(player.isPlaying());
	EXPECT_EQ(player.getVolume(), 1.0f);
	EXPECT_EQ(player.getSpeed(), 1.0f);
	EXPECT_EQ(player.getPosition(), 0.0f);
	player.play();
	EXPECT_FALSE(player.isPlaying());
	EXPECT_TRUE(silent(render(64)));
}

// Each bad file gives exactly the one error line (or, for a damaged but partly decodable file,
// loads); a player that held a recording before releases it either way.
TEST_F(SoundEngine, LoadFailureLogsOneLineAndLeavesThePlayerNotLoaded) {
	startWithoutOutput();
	writeTone("mp3/good.mp3", AudioFormat::mp3, rate, 2, 330);
	const std::string mp3 = readFile(dataFile("mp3/good.mp3"));
	std::string randomBytes(5000, '\0');
	std::mt19937 random(7);
	for (char& byte : randomBytes) {
		byte = char(random());
	}
	struct Case {
		std::string name;
		std::string content; // absent when empty and missing is set
		bool missing;
		bool mayLoad;
	};
	const Case cases[] = {
		{"mp3/alti_3.mp3", "", true, false},
		{"mp3/empty.mp3", "", false, false},
		{"mp3/random.mp3", randomBytes, false, true},
		{"mp3/text.mp3", "not a recording\n", false, false},
		{"mp3/truncated.mp3", mp3.substr(0, mp3.size() / 3), false, true},
		{"mp3/header_only.mp3", mp3.substr(0, 200), false, true},
		{"mp3/q\"&.mp3", "", true, false},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(c.name);
		if (!c.missing) {
			writeFile(writtenFile(c.name), c.content);
		}
		ofSoundPlayer player;
		loadAndPlay(player, "mp3/good.mp3", true);
		ASSERT_TRUE(player.isPlaying());

		::testing::internal::CaptureStderr();
		const bool loaded = player.load(c.name);
		const std::string errors = ::testing::internal::GetCapturedStderr();

		EXPECT_EQ(loaded, player.isLoaded());
		if (loaded) {
			EXPECT_TRUE(c.mayLoad);
			EXPECT_EQ(errors, "");
			EXPECT_FALSE(player.isPlaying()); // the earlier recording was released
			player.play();
			render(2048);
			continue;
		}
		EXPECT_EQ(errors, loadError(dataFile(c.name)));
		EXPECT_FALSE(player.isPlaying());
		player.setVolume(0.5f);
		player.setSpeed(-1);
		player.play();
		EXPECT_FALSE(player.isPlaying());
		EXPECT_EQ(player.getPosition(), 0.0f);
		EXPECT_EQ(player.getVolume(), 0.5f);
		EXPECT_EQ(player.getSpeed(), -1.0f);
		EXPECT_TRUE(silent(render(256)));
	}
}

TEST_F(SoundEngine, MissingRecordingIsNamedAsTheApplicationSeesIt) {
	startWithoutOutput();
	ofSoundPlayer player;
	::testing::internal::CaptureStderr();
	player.load("mp3/alti_3.mp3");
	EXPECT_EQ(::testing::internal::GetCapturedStderr(),
		"[ error ] ofFmodSoundPlayer: loadSound(): could not load \"../Resources/data/mp3/alti_3.mp3\"\n");
}

// Why a recording gave no sound is told on a verbose line before the player's error line; at the
// default level the console holds the error line alone.
TEST_F(SoundEngine, AFailedDecodeTellsWhyOnAVerboseLine) {
	startWithoutOutput();
	writeTone("good.mp3", AudioFormat::mp3, rate, 2, 330);
	const std::string mp3 = readFile(dataFile("good.mp3"));
	const std::string noDecoder =
		"no decoder for the content: not a container libsndfile reads, and no MPEG audio frame";
	enum class Make {
		missing,
		pipe,
		folder,
		content
	};
	const struct {
		const char* name;
		Make make;
		std::string content;
		std::string reason;
	} cases[] = {
		{"missing.mp3", Make::missing, "", "cannot open it: No such file or directory"},
		{"pipe.mp3", Make::pipe, "", "not a regular file"},
		{"folder.mp3", Make::folder, "", "cannot read it: Is a directory"},
		{"empty.mp3", Make::content, "", "the file is empty"},
		{"short.mp3", Make::content, "ID3", "too short to hold a recording"},
		{"text.mp3", Make::content, "not a recording\n", noDecoder},
		// libmpg123 needs more than one frame to be sure of a stream.
		{"cut.mp3", Make::content, mp3.substr(0, 400), noDecoder},
		{"riff.wav", Make::content, "RIFF and nothing of a wave file",
			"libsndfile cannot read it: Format not recognised."},
	};
	struct LogLevelKept {
		~LogLevelKept() { ofSetLogLevel(OF_LOG_NOTICE); }
	} levelKept;
	for (const auto& c : cases) {
		SCOPED_TRACE(c.name);
		const std::string path = dataFile(c.name);
		if (c.make == Make::pipe) {
			ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
		} else if (c.make == Make::folder) {
			fs::create_directory(path);
		} else if (c.make == Make::content) {
			writeFile(path, c.content);
		}
		for (const ofLogLevel level : {OF_LOG_NOTICE, OF_LOG_VERBOSE}) {
			ofSetLogLevel(level);
			ofSoundPlayer player;
			::testing::internal::CaptureStdout();
			::testing::internal::CaptureStderr();
			EXPECT_FALSE(player.load(c.name));
			const std::string errors = ::testing::internal::GetCapturedStderr();
			const std::string notices = ::testing::internal::GetCapturedStdout();
			EXPECT_EQ(errors, loadError(path));
			const std::string reasonLine =
				"[verbose] kit::decodeSound: " + kit::quotedPath(path) + " not decoded: " + c.reason + "\n";
			EXPECT_EQ(notices, level == OF_LOG_NOTICE ? "" : reasonLine);
		}
	}
}

// Forward, then backward from where it stands: the recording's own samples, in reverse order.
TEST_F(SoundEngine, BackwardPlaybackGivesTheRecordingsSamplesInReverse) {
	startWithoutOutput();
	for (const std::string name : {"ramp.wav", "tone.mp3"}) {
		SCOPED_TRACE(name);
		if (name == "ramp.wav") {
			write(name, AudioFormat::wav, rate, rampSamples(rate, 2));
		} else {
			writeTone(name, AudioFormat::mp3, rate, 2, 220);
		}
		const auto decoded = kit::decodeSound(dataFile(name));
		ofSoundPlayer player;
		loadAndPlay(player, name, true);

		expectFrames(render(3000), *decoded, [](int k) { return k; });
		player.setSpeed(-1);
		expectFrames(render(2500), *decoded, [](int k) { return 3000 - k; });
		player.setSpeed(1);
		expectFrames(render(100), *decoded, [](int k) { return 500 + k; });
	}
}

TEST_F(SoundEngine, LoopingWrapsAtBothEndsAndAnUnloopedRecordingEnds) {
	startWithoutOutput();
	const int length = 1000;
	write("short.wav", AudioFormat::wav, rate, rampSamples(length, 2));
	const auto decoded = kit::decodeSound(dataFile("short.wav"));
	struct Case {
		bool loop;
		float speed;
		int framesSounding; // then silence and not playing; -1 for all of them
		std::function<int64_t(int)> frameAt;
	};
	const Case cases[] = {
		{true, 1, -1, [](int k) { return k % length; }},
		{true, -1, -1, [](int k) { return (length - k % length) % length; }},
		{false, 1, length, [](int k) { return k; }},
		{false, -1, 1, [](int) { return 0; }},
	};
	for (const Case& c : cases) {
		SCOPED_TRACE(::testing::Message() << "loop " << c.loop << ", speed " << c.speed);
		ofSoundPlayer player;
		loadAndPlay(player, "short.wav", c.loop);
		player.setSpeed(c.speed);
		const int total = 2 * length + 500;
		const auto out = render(total);
		const int sounding = c.framesSounding < 0 ? total : c.framesSounding;
		expectFrames(std::vector<float>(out.begin(), out.begin() + 2 * sounding), *decoded, c.frameAt);
		EXPECT_TRUE(silent(std::vector<float>(out.begin() + 2 * sounding, out.end())));
		EXPECT_EQ(player.isPlaying(), c.framesSounding < 0);
	}
}

TEST_F(SoundEngine, PositionIsTheFrameOverTheLength) {
	startWithoutOutput();
	write("short.wav", AudioFormat::wav, rate, rampSamples(1000, 2));
	ofSoundPlayer player;
	ASSERT_TRUE(player.load("short.wav"));
	player.setPosition(0.5f); // not playing: nothing to move
	EXPECT_EQ(player.getPosition(), 0.0f);
	player.setLoop(true);
	player.play();
	EXPECT_EQ(player.getPosition(), 0.0f);
	render(250);
	EXPECT_EQ(player.getPosition(), 0.25f);
	render(730);
	EXPECT_EQ(player.getPosition(), 0.98f);
	render(21);
	EXPECT_EQ(player.getPosition(), 0.001f); // wrapped
	player.setPosition(0.5f);
	EXPECT_EQ(player.getPosition(), 0.5f);
	player.setSpeed(-1);
	render(480);
	EXPECT_EQ(player.getPosition(), 0.02f);
	player.stop();
	EXPECT_EQ(player.getPosition(), 0.0f);
}

TEST_F(SoundEngine, PlayRestartsFromTheBeginningAndStopSilences) {
	startWithoutOutput();
	write("ramp.wav", AudioFormat::wav, rate, rampSamples(rate, 2));
	const auto decoded = kit::decodeSound(dataFile("ramp.wav"));
	ofSoundPlayer player;
	ASSERT_TRUE(player.load("ramp.wav"));
	player.setLoop(true);
	EXPECT_FALSE(player.isPlaying());

	player.play();
	EXPECT_TRUE(player.isPlaying());
	render(700);
	player.play(); // restarts on one channel: the output is the recording once, not twice
	expectFrames(render(100), *decoded, [](int k) { return k; });

	player.stop();
	EXPECT_FALSE(player.isPlaying());
	EXPECT_TRUE(silent(render(100)));
	player.play();
	expectFrames(render(100), *decoded, [](int k) { return k; });
}

// Settings given while stopped wait for the next start; while sounding they act at once.
TEST_F(SoundEngine, VolumeActsAtOnceWhileSoundingAndIsKeptForTheNextStart) {
	startWithoutOutput();
	write("ramp.wav", AudioFormat::wav, rate, rampSamples(rate, 2));
	const auto decoded = kit::decodeSound(dataFile("ramp.wav"));
	const float left0 = asOutput(decoded->samples[0]);
	ofSoundPlayer player;
	ASSERT_TRUE(player.load("ramp.wav"));
	player.setVolume(0);
	player.setLoop(true);
	player.play();
	EXPECT_TRUE(silent(render(10)));
	player.setVolume(0.5f);
	EXPECT_EQ(render(1)[0], asOutput(decoded->samples[2 * 10]) * 0.5f);
	player.stop();
	player.setVolume(0.25f);
	player.play();
	EXPECT_FLOAT_EQ(render(1)[0], left0 * 0.25f);
	EXPECT_EQ(player.getVolume(), 0.25f);
}

// Mixed together, channels add up; a destroyed player leaves the mix at once.
TEST_F(SoundEngine, ChannelsAreSummedAndADestroyedPlayerFallsSilent) {
	startWithoutOutput();
	write("a.wav", AudioFormat::wav, rate, rampSamples(rate, 2, 1000, 3));
	write("b.wav", AudioFormat::wav, rate, rampSamples(rate, 2, 50, 11));
	const auto a = kit::decodeSound(dataFile("a.wav"));
	const auto b = kit::decodeSound(dataFile("b.wav"));
	std::vector<ofSoundPlayer> players(2);
	loadAndPlay(players[0], "a.wav", true);
	loadAndPlay(players[1], "b.wav", true);
	players.resize(40); // moved players keep their channels
	const auto out = render(8);
	for (int k = 0; k < 8; ++k) {
		EXPECT_EQ(out[2 * k], asOutput(a->samples[2 * k]) + asOutput(b->samples[2 * k]));
	}
	EXPECT_TRUE(players[0].isPlaying());
	players.clear();
	EXPECT_TRUE(silent(render(64)));
}

TEST_F(SoundEngine, HalfRateRecordingIsResampledByLinearInterpolation) {
	startWithoutOutput();
	const auto samples = rampSamples(1000, 1, 100, 64);
	write("half.wav", AudioFormat::wav, 22050, samples, 1);
	ofSoundPlayer player;
	loadAndPlay(player, "half.wav", false);
	const auto out = render(2000);
	for (int k = 0; k < 999; ++k) {
		ASSERT_EQ(out[4 * k], asOutput(samples[k])) << k;
		ASSERT_EQ(out[4 * k + 2], (float(samples[k]) + float(samples[k + 1])) / 2 / 32768.0f) << k;
		ASSERT_EQ(out[4 * k + 3], out[4 * k + 2]) << "a mono recording sounds on both sides";
	}
	EXPECT_FALSE(player.isPlaying());
}

TEST_F(SoundEngine, RecordingStoppedWhileBackwardPlaysForwardFromItsBeginning) {
	startWithoutOutput();
	write("ramp.wav", AudioFormat::wav, rate, rampSamples(rate, 2));
	const auto decoded = kit::decodeSound(dataFile("ramp.wav"));
	ofSoundPlayer player;
	loadAndPlay(player, "ramp.wav", true);
	render(5000);
	player.setSpeed(-1);
	render(300);
	player.stop();
	player.setSpeed(1);
	player.play();
	expectFrames(render(200), *decoded, [](int k) { return k; });
}

// The output stand-in when no device opens: one warning, then the mix is consumed in real time.
TEST_F(SoundEngine, WithoutAnAudioDeviceTheMixStillKeepsTime) {
	setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
	write("long.wav", AudioFormat::wav, rate, rampSamples(5 * rate, 2));
	::testing::internal::CaptureStdout();
	std::vector<ofSoundPlayer> players(21);
	for (auto& player : players) {
		player.load("long.wav");
	}
	const std::string notices = ::testing::internal::GetCapturedStdout();
	unsetenv("SDL_AUDIODRIVER");
	EXPECT_EQ(notices.rfind("[warning] ofSoundDevice: ", 0), 0u) << notices;
	EXPECT_EQ(std::count(notices.begin(), notices.end(), '\n'), 1) << notices;

	// The main thread drives every player while the output thread mixes them.
	const auto start = std::chrono::steady_clock::now();
	for (int frame = 0; std::chrono::steady_clock::now() - start < std::chrono::milliseconds(300); ++frame) {
		for (size_t index = 0; index < players.size(); ++index) {
			ofSoundPlayer& player = players[index];
			if (!player.isPlaying()) {
				player.setLoop(true);
				player.play();
			}
			player.setVolume(float(frame % 5) * 0.2f);
			player.setSpeed(player.getPosition() > 0.5f ? -1.0f : 1.0f);
			if ((frame + index) % 50 == 0) {
				player.stop();
			}
		}
	}
	players.clear();
	ofSoundPlayer player;
	player.load("long.wav");
	const auto played = std::chrono::steady_clock::now();
	player.play();
	// 0.5 s of the 5 s recording: it plays on, and no faster than time passes (less the few
	// buffers that a thread held up by a busy machine renders at once to catch up).
	EXPECT_TRUE(becomesTrue([&] { return player.getPosition() >= 0.1f; }, 5));
	const std::chrono::duration<double> taken = std::chrono::steady_clock::now() - played;
	EXPECT_GT(taken.count(), 0.3);
}

// Whether or not this machine has a sound card, the log holds at most the kit's one warning.
TEST_F(SoundEngine, OpeningTheDefaultOutputWritesNothingButTheKitsWarning) {
	unsetenv("SDL_AUDIODRIVER");
	write("ramp.wav", AudioFormat::wav, rate, rampSamples(rate, 2));
	::testing::internal::CaptureStdout();
	::testing::internal::CaptureStderr();
	ofSoundPlayer player;
	player.load("ramp.wav");
	const std::string errors = ::testing::internal::GetCapturedStderr();
	const std::string notices = ::testing::internal::GetCapturedStdout();
	EXPECT_EQ(errors, "");
	EXPECT_TRUE(notices.empty() ||
		(notices.rfind("[warning] ofSoundDevice: ", 0) == 0 && std::count(notices.begin(), notices.end(), '\n') == 1))
		<< notices;
}

namespace {
std::vector<float> floatsOf(const std::string& bytes) {
	std::vector<float> samples(bytes.size() / sizeof(float));
	std::memcpy(samples.data(), bytes.data(), samples.size() * sizeof(float));
	return samples;
}

// How many samples a recording holds from its first sound on.
size_t samplesFromFirstSound(const std::vector<float>& samples) {
	return size_t(
		samples.end() - std::find_if(samples.begin(), samples.end(), [](float value) { return value != 0.0f; }));
}
} // namespace

// SDL's disk output writes what the device would play: the recording itself, sample for sample.
TEST_F(SoundEngine, DeviceOutputCarriesTheMix) {
	const std::string recorded = temporary.path() + "/output.raw";
	setenv("SDL_AUDIODRIVER", "disk", 1);
	setenv("SDL_DISKAUDIOFILE", recorded.c_str(), 1);
	write("ramp.wav", AudioFormat::wav, rate, rampSamples(rate, 2));
	const auto decoded = kit::decodeSound(dataFile("ramp.wav"));
	{
		ofSoundPlayer player;
		::testing::internal::CaptureStdout();
		loadAndPlay(player, "ramp.wav", true);
		EXPECT_EQ(::testing::internal::GetCapturedStdout(), "");
		// Until the device has written 4096 frames from the recording's first sound on.
		becomesTrue([&] { return samplesFromFirstSound(floatsOf(readFile(recorded))) >= 2 * 4096; }, 5);
	}
	ofSoundShutdown();
	unsetenv("SDL_AUDIODRIVER");
	unsetenv("SDL_DISKAUDIOFILE");

	const std::vector<float> out = floatsOf(readFile(recorded));
	const size_t offset = out.size() - samplesFromFirstSound(out);
	ASSERT_LT(offset, out.size());
	const auto first = out.begin() + std::ptrdiff_t(offset);
	ASSERT_EQ(offset % 2, 0u);
	ASSERT_GE(out.size() - offset, 2u * 4096);
	expectFrames(std::vector<float>(first, first + 2 * 4096), *decoded, [](int k) { return k; });
}
