// The sound engine against SDL_mixer on the player's load: mixing one 1024-frame buffer of
// 21 looping recordings (a third of them backward on ours; SDL_mixer cannot play backward),
// and decoding the 21 recordings. Both mixers are timed by the CPU time of the thread that
// mixes, so neither the dummy device's real-time pace nor scheduling enters the figures.
//
//   build/bin/bench_mixer [--benchmark_repetitions=N]
//
// Mixing is reported as the share of the buffer's real-time length (1024 / 44100 s) spent
// mixing it, and a summary line gives each ratio, ours over SDL_mixer's.

#include "audioWriter.h"
#include "mediaSet.h"
#include "sound/decoder.h"
#include "sound/mixer.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <benchmark/benchmark.h>

#include <boost/filesystem.hpp>

#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <stdexcept>

namespace fs = boost::filesystem;

namespace {
constexpr int recordingCount = mediaVoiceCount * mediaNotesPerVoice;
constexpr int bufferFrames = 1024;
constexpr double bufferSeconds = double(bufferFrames) / kit::Mixer::outputRate;
constexpr double recordingSeconds = 4; // the demo set's length

double threadSeconds() {
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The 21 recordings of the demo set, as MP3 files in a folder of their own.
class Recordings {
public:
	Recordings() : folder(fs::temp_directory_path() / fs::unique_path("choir-bench-%%%%%%")) {
		fs::create_directories(folder / "mp3");
		for (int voice = 0; voice < mediaVoiceCount; voice++) {
			for (int note = 0; note < mediaNotesPerVoice; note++) {
				const std::string path = (folder / recordingName(voice, note)).string();
				writeRecording(path, AudioFormat::mp3,
					synthesiseVoiceTone(noteFrequency(voice, note), recordingSeconds, kit::Mixer::outputRate, 2),
					kit::Mixer::outputRate, 2);
				paths.push_back(path);
			}
		}
	}
	~Recordings() { fs::remove_all(folder); }

	fs::path folder;
	std::vector<std::string> paths;
};

const Recordings& recordings() {
	static Recordings made;
	return made;
}

// A frame of the player in full swing: three notes at the ceiling, the rest fading.
float volumeOf(int index) { return index % 7 == 0 ? 0.8f : 0.2f * float(1 + index % 3); }
bool backward(int index) { return index % 3 == 0; }

// Seconds per run of each benchmark, for the summary.
std::map<std::string, double> secondsPerRun;

void report(benchmark::State& state, const std::string& name, double totalSeconds, double realTimeSeconds) {
	const double perRun = totalSeconds / double(state.iterations());
	secondsPerRun[name] = perRun;
	if (realTimeSeconds > 0) {
		state.counters["share_of_real_time_%"] = 100 * perRun / realTimeSeconds;
	}
}

// SDL_mixer on SDL's dummy output, which pulls at real-time pace; the mixer is opened for
// the benchmark's length only, so it takes no CPU from the others.
class SdlMixerSession {
public:
	SdlMixerSession() {
		setenv("SDL_AUDIODRIVER", "dummy", 1);
		if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0 ||
			Mix_OpenAudio(kit::Mixer::outputRate, AUDIO_F32SYS, 2, bufferFrames) != 0) {
			throw std::runtime_error(std::string("SDL_mixer: ") + Mix_GetError());
		}
		Mix_AllocateChannels(32);
	}
	~SdlMixerSession() {
		Mix_CloseAudio();
		SDL_QuitSubSystem(SDL_INIT_AUDIO);
	}
};

void BM_mixEngine(benchmark::State& state) {
	kit::Mixer mixer(32);
	for (int index = 0; index < recordingCount; index++) {
		const auto sound = kit::decodeSound(recordings().paths[size_t(index)]);
		kit::ChannelSettings settings;
		settings.volume = volumeOf(index);
		settings.frequency = float(sound->sampleRate) * (backward(index) ? -1.0f : 1.0f);
		settings.loop = true;
		mixer.start(sound, settings);
	}
	std::vector<float> out(2 * size_t(bufferFrames));
	double total = 0;
	for (auto _ : state) {
		const double start = threadSeconds();
		mixer.render(out.data(), bufferFrames);
		benchmark::DoNotOptimize(out.data());
		benchmark::ClobberMemory();
		const double spent = threadSeconds() - start;
		state.SetIterationTime(spent);
		total += spent;
	}
	report(state, "mix engine", total, bufferSeconds);
}

// SDL_mixer mixes inside its device callback: the music hook runs first in it, the post-mix
// callback last, so the two bracket the mixing of the channels.
struct CallbackTiming {
	std::mutex mutex;
	std::condition_variable mixed;
	double start = 0;
	double lastSpent = 0;
	long count = 0;
	bool orderHeld = true;
};

void SDLCALL markStart(void* timing, Uint8* stream, int bytes) {
	auto* t = static_cast<CallbackTiming*>(timing);
	// Nothing is mixed yet: had the hook run after the channels, the buffer would hold sound.
	for (int index = 0; index < bytes; index++) {
		t->orderHeld = t->orderHeld && stream[index] == 0;
	}
	t->start = threadSeconds();
}

void SDLCALL markEnd(void* timing, Uint8*, int) {
	auto* t = static_cast<CallbackTiming*>(timing);
	const double spent = threadSeconds() - t->start;
	t->orderHeld = t->orderHeld && t->start > 0;
	t->start = 0;
	std::lock_guard<std::mutex> lock(t->mutex);
	t->lastSpent = spent;
	t->count++;
	t->mixed.notify_one();
}

void BM_mixSdlMixer(benchmark::State& state) {
	SdlMixerSession session;
	std::vector<Mix_Chunk*> chunks;
	for (int index = 0; index < recordingCount; index++) {
		Mix_Chunk* chunk = Mix_LoadWAV(recordings().paths[size_t(index)].c_str());
		if (!chunk) {
			state.SkipWithError(Mix_GetError());
			return;
		}
		chunks.push_back(chunk);
		Mix_Volume(index, int(volumeOf(index) * MIX_MAX_VOLUME + 0.5f));
		Mix_PlayChannel(index, chunk, -1);
	}
	CallbackTiming timing;
	Mix_HookMusic(&markStart, &timing);
	Mix_SetPostMix(&markEnd, &timing);
	double total = 0;
	for (auto _ : state) {
		std::unique_lock<std::mutex> lock(timing.mutex);
		const long seen = timing.count;
		timing.mixed.wait(lock, [&] { return timing.count > seen; });
		state.SetIterationTime(timing.lastSpent);
		total += timing.lastSpent;
	}
	Mix_HookMusic(nullptr, nullptr);
	Mix_SetPostMix(nullptr, nullptr);
	Mix_HaltChannel(-1);
	for (Mix_Chunk* chunk : chunks) {
		Mix_FreeChunk(chunk);
	}
	if (!timing.orderHeld) {
		state.SkipWithError("SDL_mixer's music hook did not run before its channels were mixed");
		return;
	}
	report(state, "mix SDL_mixer", total, bufferSeconds);
}

void BM_decodeEngine(benchmark::State& state) {
	double total = 0;
	for (auto _ : state) {
		const double start = threadSeconds();
		for (const std::string& path : recordings().paths) {
			benchmark::DoNotOptimize(kit::decodeSound(path));
		}
		const double spent = threadSeconds() - start;
		state.SetIterationTime(spent);
		total += spent;
	}
	report(state, "decode engine", total, 0);
}

void BM_decodeSdlMixer(benchmark::State& state) {
	SdlMixerSession session;
	double total = 0;
	for (auto _ : state) {
		const double start = threadSeconds();
		for (const std::string& path : recordings().paths) {
			Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
			if (!chunk) {
				state.SkipWithError(Mix_GetError());
				return;
			}
			Mix_FreeChunk(chunk);
		}
		const double spent = threadSeconds() - start;
		state.SetIterationTime(spent);
		total += spent;
	}
	report(state, "decode SDL_mixer", total, 0);
}
} // namespace

BENCHMARK(BM_mixEngine)->UseManualTime()->Unit(benchmark::kMicrosecond)->MinTime(1.0);
BENCHMARK(BM_mixSdlMixer)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_decodeEngine)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_decodeSdlMixer)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

int main(int argc, char** argv) {
	benchmark::Initialize(&argc, argv);
	if (benchmark::ReportUnrecognizedArguments(argc, argv)) {
		return 1;
	}
	recordings();
	benchmark::RunSpecifiedBenchmarks();
	benchmark::Shutdown();

	const auto ratio = [](const std::string& ours, const std::string& theirs) {
		const auto a = secondsPerRun.find(ours);
		const auto b = secondsPerRun.find(theirs);
		return a == secondsPerRun.end() || b == secondsPerRun.end() || b->second == 0 ? 0.0 : a->second / b->second;
	};
	std::printf("\n21 recordings of %.0f s, 1024-frame buffer (%.1f ms):\n", recordingSeconds, bufferSeconds * 1000);
	for (const auto& [name, seconds] : secondsPerRun) {
		std::printf("  %-17s %10.1f us per run%s\n", name.c_str(), seconds * 1e6,
			name.rfind("mix", 0) == 0
				? (" = " + std::to_string(100 * seconds / bufferSeconds) + " % of real time").c_str()
				: "");
	}
	std::printf("  ratio engine / SDL_mixer: mixing %.2f, decoding %.2f\n", ratio("mix engine", "mix SDL_mixer"),
		ratio("decode engine", "decode SDL_mixer"));
	return 0;
}
