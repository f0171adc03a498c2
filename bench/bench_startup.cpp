// Start-up of the player, from the moment its process is spawned until its first frame is on
// the screen, against its floor (floor_player: the same window, decoding, pixels, textures and
// panel with the same libraries and nothing more) and against a bare program that only decodes
// the same 74 media files and exits (bare_decoder). They run in turn, each run in another
// order, on a private 1920x1080 Xvfb with SDL's dummy audio driver; the figures are medians and
// minimums. The first frame counts as shown when the screen, sampled from outside through the
// X server, holds the start panel's pixels. Peak memory is each child's maximum resident set and
// the page faults its minor and major faults (wait4); the peak is also set against the decoded
// 16-bit PCM plus twice the decoded pixel bytes: every image is held as pixels and as a
// texture, and llvmpipe keeps textures in main memory. The whole is repeated with 60-second
// recordings written by make_media into a folder of their own. --before takes another build of
// the player (the program before a change), measured in the same turns. --phases N adds N runs
// of each window program with startup_phases preloaded, after the timed ones, and shows where
// each one's time and page faults go between the library calls that bound its phases.
//
//   build-bench/bin/bench_startup [--runs N] [--long-seconds S] [--long-runs N] [--before PROGRAM]
//                                 [--phases N]
//
// Prints the figures as Markdown tables; --long-seconds 0 leaves the long recordings out.

#include "files.h"
#include "mediaSet.h"
#include "ofImage.h"
#include "ofPixels.h"
#include "pictures.h"
#include "processes.h"
#include "sound/decoder.h"
#include "xServer.h"

#include <X11/Xlib.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <spawn.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {
using Clock = std::chrono::steady_clock;

constexpr int screenWidth = 1920;
constexpr int screenHeight = 1080;
constexpr double deadlineSeconds = 600;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

std::string directoryOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// A child process started as cheaply as the system allows (no copy of this process's memory),
// its output sent to a file, reaped with its resource usage.
class Child {
public:
	Child(const std::vector<std::string>& argv, const std::string& workingDirectory, const std::string& outputPath) {
		posix_spawn_file_actions_t actions;
		posix_spawn_file_actions_init(&actions);
		posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
		posix_spawn_file_actions_addopen(&actions, 1, outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
		posix_spawn_file_actions_adddup2(&actions, 1, 2);
		posix_spawn_file_actions_addchdir_np(&actions, workingDirectory.c_str());
		std::vector<char*> arguments;
		for (const std::string& argument : argv) {
			arguments.push_back(const_cast<char*>(argument.c_str()));
		}
		arguments.push_back(nullptr);
		const int failed = posix_spawn(&pid, arguments[0], &actions, nullptr, arguments.data(), environ);
		posix_spawn_file_actions_destroy(&actions);
		if (failed) {
			throw std::runtime_error("could not start " + argv[0]);
		}
	}
	~Child() {
		if (pid > 0) {
			kill(pid, SIGKILL);
			waitpid(pid, nullptr, 0);
		}
	}
	Child(const Child&) = delete;
	Child& operator=(const Child&) = delete;

	bool exited() {
		int status = 0;
		rusage usage{};
		if (pid > 0 && wait4(pid, &status, WNOHANG, &usage) == pid) {
			finish(status, usage);
		}
		return pid <= 0;
	}
	void waitForExit() {
		int status = 0;
		rusage usage{};
		if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
			finish(status, usage);
		}
	}
	void terminate() {
		if (pid > 0) {
			kill(pid, SIGTERM);
		}
	}
	pid_t id() const { return pid; }
	int exitStatus = -1; // -1 when killed by a signal
	long peakKilobytes = 0;
	long pageFaults = 0;   // minor and major
	double cpuSeconds = 0; // user and system, every thread, over the whole life

private:
	void finish(int status, const rusage& usage) {
		exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
		peakKilobytes = usage.ru_maxrss;
		pageFaults = usage.ru_minflt + usage.ru_majflt;
		auto seconds = [](const timeval& time) { return double(time.tv_sec) + double(time.tv_usec) * 1e-6; };
		cpuSeconds = seconds(usage.ru_utime) + seconds(usage.ru_stime);
		pid = -1;
	}
	pid_t pid = -1;
};

// Screen points where the start panel is flat, and the colour it has there.
struct PanelSample {
	int x, y;
	unsigned char r, g, b;
};

std::vector<PanelSample> flatPanelSamples(const std::string& panelPath) {
	ofPixels panel;
	if (!ofLoadImage(panel, panelPath) || panel.getWidth() != screenWidth || panel.getHeight() != screenHeight) {
		throw std::runtime_error("the start panel " + panelPath + " is not a " + std::to_string(screenWidth) + "x" +
			std::to_string(screenHeight) + " image");
	}
	const int channels = panel.getNumChannels();
	auto at = [&](int x, int y, int channel) {
		return int(panel.getData()[(size_t(y) * screenWidth + x) * channels + channel]);
	};
	auto flatAround = [&](int x, int y) {
		for (int dy = -3; dy <= 3; dy++) {
			for (int dx = -3; dx <= 3; dx++) {
				for (int channel = 0; channel < channels; channel++) {
					if (std::abs(at(x + dx, y + dy, channel) - at(x, y, channel)) > 2) {
						return false;
					}
				}
			}
		}
		return true;
	};
	std::vector<PanelSample> samples;
	const int grid = 5;
	for (int row = 0; row < grid; row++) {
		for (int column = 0; column < grid; column++) {
			const int x = (2 * column + 1) * screenWidth / (2 * grid);
			const int y = (2 * row + 1) * screenHeight / (2 * grid);
			if (flatAround(x, y)) {
				samples.push_back({x, y, (unsigned char)at(x, y, 0), (unsigned char)at(x, y, channels > 1 ? 1 : 0),
					(unsigned char)at(x, y, channels > 1 ? 2 : 0)});
			}
		}
	}
	if (samples.size() < 8) {
		throw std::runtime_error("the start panel has too few flat places to recognise it on the screen");
	}
	return samples;
}

// Watches the private X server's screen: top-level windows being mapped, and its pixels.
class ScreenWatch {
public:
	ScreenWatch() : display(XOpenDisplay(nullptr)) {
		if (!display) {
			throw std::runtime_error("cannot open the X display");
		}
		root = DefaultRootWindow(display);
		XSelectInput(display, root, SubstructureNotifyMask);
	}
	~ScreenWatch() { XCloseDisplay(display); }

	// Forgets the events of earlier runs.
	void reset() { XSync(display, True); }

	// Until a window is mapped; false when the child ends first or at the deadline.
	bool waitForMappedWindow(Child& child, Clock::time_point start) {
		while (secondsSince(start) < deadlineSeconds && !child.exited()) {
			while (XPending(display)) {
				XEvent event;
				XNextEvent(display, &event);
				if (event.type == MapNotify) {
					return true;
				}
			}
			fd_set readable;
			FD_ZERO(&readable);
			FD_SET(ConnectionNumber(display), &readable);
			timeval wait{0, 50000};
			select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &wait);
		}
		return false;
	}

	// Until every sample shows its colour; false when the child ends first or at the deadline.
	bool waitForPanel(const std::vector<PanelSample>& samples, Child& child, Clock::time_point start) {
		while (secondsSince(start) < deadlineSeconds && !child.exited()) {
			if (std::all_of(samples.begin(), samples.end(), [&](const PanelSample& sample) { return shows(sample); })) {
				return true;
			}
			usleep(1000);
		}
		return false;
	}

private:
	bool shows(const PanelSample& sample) {
		const Picture pixel = readScreen(display, sample.x, sample.y, 1, 1);
		return pixel.width == 1 && near(pixel.at(0, 0), {sample.r, sample.g, sample.b}, 8);
	}

	Display* display;
	Window root;
};

struct RunFigures {
	double mappedSeconds = 0; // programs with a window
	double shownSeconds = 0;  // the first frame shown; the bare decoder's exit
	double cpuSeconds = 0;
	double pageFaults = 0;
	double peakKilobytes = 0;
};

double median(std::vector<double> values) {
	std::sort(values.begin(), values.end());
	const size_t middle = values.size() / 2;
	return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

struct Series {
	std::vector<RunFigures> runs;
	std::vector<double> values(double RunFigures::*field) const {
		std::vector<double> out;
		for (const RunFigures& run : runs) {
			out.push_back(run.*field);
		}
		return out;
	}
	double medianOf(double RunFigures::*field) const { return median(values(field)); }
	double minimumOf(double RunFigures::*field) const {
		const auto all = values(field);
		return *std::min_element(all.begin(), all.end());
	}
	double maximumOf(double RunFigures::*field) const {
		const auto all = values(field);
		return *std::max_element(all.begin(), all.end());
	}
};

// A program measured: a window program runs until its first frame shows the start panel and is
// then terminated; the bare decoder runs to its end.
struct Program {
	std::string label; // "choir", "floor", "bare decoder", "before"
	std::string path;
	bool takesDataFolder; // the floors are given the folder; the player finds it itself
	bool showsWindow;
};

// One run's phases as startupPhases.c writes them: name, milliseconds, page faults.
struct PhaseFigures {
	std::string name;
	double milliseconds;
	double pageFaults;
};
using PhaseRun = std::vector<PhaseFigures>;

// One media folder's figures, one series per program, and its paths.
struct MediaCase {
	std::string label;                         // "4 s recordings"
	std::string dataFolder;                    // the Resources/data folder
	std::string workingDirectory;              // its sibling bin folder: the player reads ../Resources/data
	std::vector<Series> series;                // in the order of the programs
	std::vector<std::vector<PhaseRun>> phases; // in the order of the programs; none for the bare decoder
	double pcmBytes = 0;
	double pixelBytes = 0;
};

class StartupBench {
public:
	StartupBench(std::vector<Program> programs, const std::string& scratch)
		: programs(std::move(programs)), outputPath(scratch + "/output.txt"), phasesPath(scratch + "/phases.txt") {}

	const std::vector<Program>& measured() const { return programs; }

	void measure(MediaCase& media, int runs) {
		const auto samples = flatPanelSamples(media.dataFolder + "/" + startPanelName);
		media.series.assign(programs.size(), {});
		for (int run = 0; run < runs; run++) {
			// Each run starts with another program, so that none always finds the caches warmer.
			for (size_t turn = 0; turn < programs.size(); turn++) {
				const size_t index = (turn + size_t(run)) % programs.size();
				media.series[index].runs.push_back(runOnce(programs[index], media, samples));
			}
		}
	}

	// Runs apart from the timed ones: the preloaded library costs a little at every call.
	void measurePhases(MediaCase& media, int runs, const std::string& phaseLibrary) {
		const auto samples = flatPanelSamples(media.dataFolder + "/" + startPanelName);
		media.phases.assign(programs.size(), {});
		setenv("STARTUP_PHASES_OUT", phasesPath.c_str(), 1);
		for (int run = 0; run < runs; run++) {
			for (size_t turn = 0; turn < programs.size(); turn++) {
				const size_t index = (turn + size_t(run)) % programs.size();
				if (!programs[index].showsWindow) {
					continue;
				}
				std::remove(phasesPath.c_str());
				setenv("LD_PRELOAD", phaseLibrary.c_str(), 1);
				runOnce(programs[index], media, samples);
				unsetenv("LD_PRELOAD");
				media.phases[index].push_back(readPhases(programs[index].label));
			}
		}
		unsetenv("STARTUP_PHASES_OUT");
	}

private:
	PhaseRun readPhases(const std::string& who) {
		PhaseRun phases;
		std::istringstream lines(readFile(phasesPath));
		std::string line;
		while (std::getline(lines, line)) {
			const size_t first = line.find('\t');
			const size_t second = line.find('\t', first + 1);
			if (second == std::string::npos) {
				break;
			}
			phases.push_back(
				{line.substr(0, first), std::atof(line.c_str() + first + 1), std::atof(line.c_str() + second + 1)});
		}
		if (phases.empty()) {
			throw std::runtime_error(who + " wrote no phases: was startup_phases preloaded?");
		}
		return phases;
	}

	RunFigures runOnce(const Program& program, const MediaCase& media, const std::vector<PanelSample>& samples) {
		watch.reset();
		RunFigures figures;
		std::vector<std::string> argv = {program.path};
		if (program.takesDataFolder) {
			argv.push_back(media.dataFolder);
		}
		const Clock::time_point start = Clock::now();
		Child child(argv, media.workingDirectory, outputPath);
		if (program.showsWindow) {
			if (!watch.waitForMappedWindow(child, start)) {
				fail(program.label + " showed no window", child);
			}
			figures.mappedSeconds = secondsSince(start);
			if (!watch.waitForPanel(samples, child, start)) {
				fail(program.label + "'s first frame never showed the start panel", child);
			}
			figures.shownSeconds = secondsSince(start);
			child.terminate();
			child.waitForExit();
		} else {
			child.waitForExit();
			figures.shownSeconds = secondsSince(start);
		}
		if (child.exitStatus != 0) {
			fail(program.label + " ended with status " + std::to_string(child.exitStatus), child);
		}
		noteOutput(program.label);
		figures.cpuSeconds = child.cpuSeconds;
		figures.pageFaults = double(child.pageFaults);
		figures.peakKilobytes = double(child.peakKilobytes);
		return figures;
	}

	void fail(const std::string& what, Child& child) {
		child.terminate();
		child.waitForExit();
		throw std::runtime_error(what + "; its output: " + readFile(outputPath));
	}

	// A run that writes to the console is not the quiet start-up being measured: say so once.
	void noteOutput(const std::string& who) {
		const std::string output = readFile(outputPath);
		if (!output.empty() && !outputNoted) {
			std::fprintf(stderr, "bench_startup: %s wrote: %s\n", who.c_str(), output.c_str());
			outputNoted = true;
		}
	}

	std::vector<Program> programs;
	std::string outputPath;
	std::string phasesPath;
	ScreenWatch watch;
	bool outputNoted = false;
};

// What the player must hold at the least: the recordings as 16-bit PCM and the images' pixels.
void countDecodedBytes(MediaCase& media) {
	const std::string folder = media.dataFolder + "/";
	for (int voice = 0; voice < mediaVoiceCount; voice++) {
		for (int note = 0; note < mediaNotesPerVoice; note++) {
			const auto sound = kit::decodeSound(folder + recordingName(voice, note));
			media.pcmBytes += sound ? double(sound->samples.size() * sizeof(int16_t)) : 0;
		}
	}
	std::vector<std::string> images = {startPanelName};
	for (int voice = 0; voice < mediaVoiceCount; voice++) {
		images.push_back(frameName(voice));
		for (int photo = 0; photo < mediaPhotosPerVoice; photo++) {
			images.push_back(photoName(voice, photo));
		}
	}
	for (const std::string& name : images) {
		ofPixels pixels;
		ofLoadImage(pixels, folder + name);
		media.pixelBytes += double(pixels.size());
	}
}

double milliseconds(double seconds) { return seconds * 1000; }
double megabytes(double bytes) { return bytes / (1024 * 1024); }

// The programs' positions in the bench's list.
constexpr size_t player = 0;
constexpr size_t floorProgram = 1;
constexpr size_t bareDecoder = 2;
constexpr size_t before = 3;

const char* verdict(bool met) { return met ? "met" : "**not met**"; }

void printCase(const MediaCase& media, const std::vector<Program>& programs, int runs) {
	std::printf("\n### %s (%d runs of each program, alternating)\n\n", media.label.c_str(), runs);
	std::printf("| program | first frame shown: median | min | max | window mapped: median | processor time: median | "
				"page faults: median | min | peak memory: median | min |\n");
	std::printf("|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|\n");
	for (size_t index = 0; index < programs.size(); index++) {
		const Series& series = media.series[index];
		char mapped[32] = "none";
		if (programs[index].showsWindow) {
			std::snprintf(mapped, sizeof mapped, "%.0f ms", milliseconds(series.medianOf(&RunFigures::mappedSeconds)));
		}
		std::printf("| %s%s | %.0f ms | %.0f ms | %.0f ms | %s | %.0f ms | %.0f | %.0f | %.1f MiB | %.1f MiB |\n",
			programs[index].label.c_str(), programs[index].showsWindow ? "" : " (decoded, exited)",
			milliseconds(series.medianOf(&RunFigures::shownSeconds)),
			milliseconds(series.minimumOf(&RunFigures::shownSeconds)),
			milliseconds(series.maximumOf(&RunFigures::shownSeconds)), mapped,
			milliseconds(series.medianOf(&RunFigures::cpuSeconds)), series.medianOf(&RunFigures::pageFaults),
			series.minimumOf(&RunFigures::pageFaults), series.medianOf(&RunFigures::peakKilobytes) / 1024,
			series.minimumOf(&RunFigures::peakKilobytes) / 1024);
	}

	auto startupRatio = [&](size_t index) {
		return media.series[player].medianOf(&RunFigures::shownSeconds) /
			media.series[index].medianOf(&RunFigures::shownSeconds);
	};
	const char* label = media.label.c_str();
	std::printf("\n| measure (medians) | figure | goal | |\n|---|---:|---|---|\n");
	const double floorRatio = startupRatio(floorProgram);
	std::printf("| **start-up ratio choir / floor, %s** | **%.2f** | at most 1.1 | %s |\n", label, floorRatio,
		verdict(floorRatio <= 1.1));
	if (programs.size() > before) {
		const double beforeRatio = startupRatio(before);
		std::printf("| **start-up ratio choir / before, %s** | **%.2f** | at most 0.75 (25 %% below) | %s |\n", label,
			beforeRatio, verdict(beforeRatio <= 0.75));
	}
	std::printf(
		"| **start-up ratio choir / bare decoder, %s** | **%.2f** | none set | |\n", label, startupRatio(bareDecoder));
	std::printf("| processor time ratio choir / floor, %s | %.2f | none set | |\n", label,
		media.series[player].medianOf(&RunFigures::cpuSeconds) /
			media.series[floorProgram].medianOf(&RunFigures::cpuSeconds));
	const double playerPeak = media.series[player].medianOf(&RunFigures::peakKilobytes) / 1024;
	const double extra = playerPeak - media.series[floorProgram].medianOf(&RunFigures::peakKilobytes) / 1024;
	std::printf("| **peak memory choir minus floor in MiB, %s** | **%.1f** | at most 32 | %s |\n", label, extra,
		verdict(extra <= 32));
	const double reference = media.pcmBytes + 2 * media.pixelBytes;
	std::printf("| **memory ratio choir / reference, %s** | **%.2f** | none set | |\n", label,
		playerPeak / megabytes(reference));
	std::printf("\nReference: 16-bit PCM %.1f MiB + 2 x pixels %.1f MiB = %.1f MiB.\n", megabytes(media.pcmBytes),
		megabytes(media.pixelBytes), megabytes(reference));
}

// Medians per phase, and of the phases' sum, for each window program.
void printPhases(const MediaCase& media, const std::vector<Program>& programs) {
	std::vector<size_t> shown;
	for (size_t index = 0; index < programs.size(); index++) {
		if (!media.phases[index].empty()) {
			shown.push_back(index);
		}
	}
	if (shown.empty()) {
		return;
	}
	std::printf("\n#### Where the time goes, %s (%zu runs of each, with startup_phases preloaded)\n\n| phase |",
		media.label.c_str(), media.phases[shown[0]].size());
	for (size_t index : shown) {
		std::printf(" %s: ms | page faults |", programs[index].label.c_str());
	}
	std::printf("\n|---|");
	for (size_t k = 0; k < shown.size(); k++) {
		std::printf("---:|---:|");
	}
	const PhaseRun& names = media.phases[shown[0]][0];
	for (size_t phase = 0; phase <= names.size(); phase++) {
		const bool total = phase == names.size();
		std::printf("\n| %s |", total ? "**to the first swap**" : names[phase].name.c_str());
		for (size_t index : shown) {
			std::vector<double> times;
			std::vector<double> faults;
			for (const PhaseRun& run : media.phases[index]) {
				double time = 0;
				double fault = 0;
				for (size_t k = total ? 0 : phase; k < (total ? run.size() : phase + 1); k++) {
					time += run[k].milliseconds;
					fault += run[k].pageFaults;
				}
				times.push_back(time);
				faults.push_back(fault);
			}
			std::printf(" %.0f | %.0f |", median(times), median(faults));
		}
	}
	std::printf("\n");
}

void printGrowth(const MediaCase& shorter, const MediaCase& longer, const std::vector<Program>& programs) {
	std::printf("\n### Growth from %s to %s\n\n", shorter.label.c_str(), longer.label.c_str());
	std::printf("| start-up (median) | %s | %s | growth | factor |\n|---|---:|---:|---:|---:|\n", shorter.label.c_str(),
		longer.label.c_str());
	for (size_t index = 0; index < programs.size(); index++) {
		const double from = shorter.series[index].medianOf(&RunFigures::shownSeconds);
		const double to = longer.series[index].medianOf(&RunFigures::shownSeconds);
		std::printf("| %s | %.0f ms | %.0f ms | %+.0f ms | x%.2f |\n", programs[index].label.c_str(),
			milliseconds(from), milliseconds(to), milliseconds(to - from), to / from);
	}
	std::printf("| decoded 16-bit PCM | %.1f MiB | %.1f MiB | %+.1f MiB | x%.2f |\n", megabytes(shorter.pcmBytes),
		megabytes(longer.pcmBytes), megabytes(longer.pcmBytes - shorter.pcmBytes), longer.pcmBytes / shorter.pcmBytes);
}

int usage() {
	std::fprintf(
		stderr, "usage: bench_startup [--runs N] [--long-seconds S] [--long-runs N] [--before PROGRAM] [--phases N]\n");
	return 2;
}
} // namespace

int main(int argc, char** argv) {
	int runs = 10;
	int longRuns = 10;
	double longSeconds = 60;
	std::string beforeProgram;
	int phaseRuns = 0;
	for (int i = 1; i < argc; i += 2) {
		if (i + 1 >= argc) {
			return usage();
		}
		const std::string argument = argv[i];
		const std::string value = argv[i + 1];
		if (argument == "--runs") {
			runs = std::atoi(value.c_str());
		} else if (argument == "--long-runs") {
			longRuns = std::atoi(value.c_str());
		} else if (argument == "--long-seconds") {
			longSeconds = std::atof(value.c_str());
		} else if (argument == "--before") {
			beforeProgram = value;
		} else if (argument == "--phases") {
			phaseRuns = std::atoi(value.c_str());
		} else {
			return usage();
		}
	}
	if (runs < 1 || longRuns < 1 || longSeconds < 0 || phaseRuns < 0) {
		return usage();
	}
	if (!beforeProgram.empty() && access(beforeProgram.c_str(), X_OK) != 0) {
		std::fprintf(stderr, "bench_startup: %s is not a program\n", beforeProgram.c_str());
		return 2;
	}

	try {
		const std::string binFolder = directoryOf(CHOIR_PROGRAM);
		setenv("SDL_AUDIODRIVER", "dummy", 1);
		XvfbServer server(screenWidth, screenHeight);
		TemporaryDirectory scratch;
		std::vector<Program> programs = {
			{"choir", CHOIR_PROGRAM, false, true},
			{"floor", binFolder + "/floor_player", true, true},
			{"bare decoder", binFolder + "/bare_decoder", true, false},
		};
		if (!beforeProgram.empty()) {
			programs.push_back({"before", beforeProgram, false, true});
		}
		StartupBench bench(programs, scratch.path());

		std::vector<MediaCase> cases;
		cases.push_back({"4 s recordings", CHOIR_DEMO_DATA, binFolder, {}, {}, 0, 0});
		if (longSeconds > 0) {
			// The player reads ../Resources/data from where it starts: give it such a pair of folders.
			const std::string root = scratch.path() + "/long";
			const std::string data = root + "/Resources/data";
			int status = 0;
			runCommand("mkdir -p '" + root + "/bin' '" + data + "' && '" + binFolder + "/make_media' --out '" + data +
					"' --font '" + CHOIR_FONT_SOURCE + "' --seconds " + std::to_string(longSeconds),
				&status);
			if (status != 0) {
				throw std::runtime_error("make_media could not write the long recordings");
			}
			char label[64];
			std::snprintf(label, sizeof label, "%g s recordings", longSeconds);
			cases.push_back({label, data, root + "/bin", {}, {}, 0, 0});
		}

		std::printf("Start-up to the first frame shown, on a %dx%d Xvfb (its display number chosen by the server "
					"itself) with SDL_AUDIODRIVER=dummy. choir is the player; floor is floor_player, which opens "
					"the window with the kit's hints, decodes the 74 files with the same libraries, keeps every "
					"image's pixels, uploads each once into a rectangle texture of the kit's formats and shows the "
					"start panel; bare decoder is bare_decoder, which only decodes the files and exits%s.\n",
			screenWidth, screenHeight, beforeProgram.empty() ? "" : ("; before is " + beforeProgram).c_str());
		for (size_t index = 0; index < cases.size(); index++) {
			MediaCase& media = cases[index];
			const int caseRuns = index == 0 ? runs : longRuns;
			bench.measure(media, caseRuns);
			if (phaseRuns > 0) {
				bench.measurePhases(media, phaseRuns, binFolder + "/libstartup_phases.so");
			}
			countDecodedBytes(media);
			printCase(media, bench.measured(), caseRuns);
			if (phaseRuns > 0) {
				printPhases(media, bench.measured());
			}
			std::fflush(stdout);
		}
		if (cases.size() > 1) {
			printGrowth(cases[0], cases[1], bench.measured());
		}
	} catch (const std::exception& error) {
		std::fprintf(stderr, "bench_startup: %s\n", error.what());
		return 1;
	}
	return 0;
}
