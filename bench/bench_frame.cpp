// Main-thread CPU time of one frame of the player (update, draw, swap and the event poll) with
// a 1920 by 1080 screen, against the floor: a bare OpenGL program of ours in the same binary
// that draws the same textured quads (photographs, frames, the canvas into the window),
// rectangles, triangles and glyph quads into a canvas and a full-screen window of the same
// size, without the kit. The two sides take turns in blocks, each block in a child process of
// its own (the kit sets up once per process), so that a machine whose load drifts favours
// neither side.
//
//   xvfb-run -a -s "-screen 0 1920x1080x24" build/bin/bench_frame [--frames=N] [--blocks=B] [--font=TTF]
//
// CPU time of the main thread (CLOCK_THREAD_CPUTIME_ID) leaves out waiting for vertical sync
// and the renderer's own threads; both sides are measured alike.

#include "mediaSet.h"
#include "ofApp.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

#include <boost/filesystem.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = boost::filesystem;

namespace {
const int canvasWidth = 1920;
const int canvasHeight = 1080;
// Ticks counted up to 60 record nothing: the first tick has no previous frame and the next 60
// intervals are warm-up, so 1000 wanted frames take 1061 ticks.
const int warmupFrames = 60;

double threadSeconds() {
	timespec now{};
	clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
	return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double wallSeconds() {
	return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

// Per-frame CPU and wall-clock times, the warm-up left out, and the CPU time of the drawing
// alone (up to the swap).
struct FrameTimes {
	// Each vector gets one entry per kept frame; inChild sends all three with cpu's length.
	std::vector<double> cpu, wall, drawing;
	std::string renderer;
	// Appends another block's samples; the renderer name becomes the last block's.
	void append(const FrameTimes& other) {
		cpu.insert(cpu.end(), other.cpu.begin(), other.cpu.end());
		wall.insert(wall.end(), other.wall.begin(), other.wall.end());
		drawing.insert(drawing.end(), other.drawing.begin(), other.drawing.end());
		renderer = other.renderer;
	}
};

// A frame-to-frame clock: each tick ends the previous frame.
class FrameClock {
public:
	explicit FrameClock(int frames) : wanted(frames) {}
	// The interval ending here is kept only once ticks passes warmupFrames. lastCpu and lastWall
	// then start the next interval, so each tick measures everything done since the previous one.
	void tick() {
		const double cpu = threadSeconds();
		const double wall = wallSeconds();
		if (ticks > warmupFrames) {
			times.cpu.push_back(cpu - lastCpu);
			times.wall.push_back(wall - lastWall);
		}
		lastCpu = cpu;
		lastWall = wall;
		ticks++;
	}
	// Checks the same count as tick, so drawing samples start with the first kept interval, and
	// BareFrame::run keeps one per kept interval.
	void drawn(double cpuSeconds) {
		if (ticks > warmupFrames) {
			times.drawing.push_back(cpuSeconds);
		}
	}
	// Counts kept intervals, not ticks, so the warm-up comes on top of the frames asked for.
	bool done() const { return int(times.cpu.size()) >= wanted; }
	const FrameTimes& result() const { return times; }

private:
	int wanted;
	int ticks = 0;
	double lastCpu = 0, lastWall = 0;
	FrameTimes times;
};

double percentile(std::vector<double> values, double share) {
	std::sort(values.begin(), values.end());
	const size_t rank = size_t(std::ceil(share * double(values.size())));
	return values[std::clamp<size_t>(rank, 1, values.size()) - 1];
}

// The player as it runs after the first key: the panel gone, two voice groups sounding.
class TimedPlayer : public ofApp {
public:
	explicit TimedPlayer(FrameClock& clock) : clock(clock) {}
	// The state is set after ofApp::setup has run, so the first timed update finds the panel
	// hidden and the notes chosen.
	void setup() override {
		ofApp::setup();
		// Kept in a static member because the app object is handed to ofRunApp; runPlayer reads
		// the name after the run.
		renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
		showStartPanel = false;
		voiceOn = {true, false, true};
		currentNote = {2, 4, 6};
	}
	void update() override {
		// Ticking first makes each interval span the previous update, draw, swap and event poll.
		clock.tick();
		if (clock.done()) {
			// Asks the main loop to end once enough frames are kept; ofApp::update below still
			// runs for this frame.
			ofGetMainLoop()->shouldClose(0);
		}
		ofApp::update();
	}
	void draw() override {
		// Only ofApp::draw is timed, leaving out the swap and the poll that the frame interval
		// includes.
		const double start = threadSeconds();
		ofApp::draw();
		clock.drawn(threadSeconds() - start);
	}

	static std::string renderer;

private:
	FrameClock& clock;
};
std::string TimedPlayer::renderer;

FrameTimes runPlayer(int frames) {
	// TimedPlayer keeps a reference to this clock, so the clock must outlive ofRunApp; its result
	// is read once ofRunApp has returned.
	FrameClock clock(frames);
	ofSetupOpenGL(canvasWidth, canvasHeight, OF_FULLSCREEN);
	ofRunApp(new TimedPlayer(clock));
	FrameTimes times = clock.result();
	times.renderer = TimedPlayer::renderer;
	return times;
}

// The floor: the player's frame in plain OpenGL 2.1, nothing saved or restored that the
// picture does not need.
class BareFrame {
public:
	BareFrame() {
		if (!glfwInit()) {
			std::fprintf(stderr, "cannot start GLFW\n");
			std::exit(1);
		}
		// An OpenGL 2.1 context, so the fixed-function calls below (glBegin, the matrix stacks,
		// glTexEnv) are available.
		glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 2);
		glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 1);
		// The kit's window: 4 samples, RGBA 8 bits each, 24 bits of depth, no stencil.
		glfwWindowHint(GLFW_SAMPLES, 4);
		glfwWindowHint(GLFW_ALPHA_BITS, 8);
		glfwWindowHint(GLFW_DEPTH_BITS, 24);
		glfwWindowHint(GLFW_STENCIL_BITS, 0);
		// The window is created hidden, then shown and moved onto the primary monitor at that
		// monitor's own mode, which makes it full-screen.
		glfwWindowHint(GLFW_VISIBLE, GLFW_FALSE);
		window = glfwCreateWindow(canvasWidth, canvasHeight, "", nullptr, nullptr);
		if (!window) {
			std::fprintf(stderr, "cannot create a window\n");
			std::exit(1);
		}
		glfwShowWindow(window);
		GLFWmonitor* monitor = glfwGetPrimaryMonitor();
		const GLFWvidmode* mode = glfwGetVideoMode(monitor);
		glfwSetWindowMonitor(window, monitor, 0, 0, mode->width, mode->height, mode->refreshRate);
		glfwMakeContextCurrent(window);
		glewExperimental = GL_TRUE;
		glewInit();
		glfwSwapInterval(1);
		// The framebuffer size is read after the switch to full screen; it sizes the window pass
		// and may differ from the 1920 by 1080 canvas.
		glfwGetFramebufferSize(window, &windowWidth, &windowHeight);

		for (int i = 0; i < 3; i++) {
			// The photos are flat greys of 60, 120 and 180 in every channel. The frames are RGBA
			// filled with 0, so their alpha is 0 and blending leaves the photos showing while each
			// frame still costs a textured pass.
			photos[i] = rectangleTexture(640, 1080, GL_RGB8, GL_RGB, 3, 60 + 60 * i);
			frames[i] = rectangleTexture(640, 1080, GL_RGBA8, GL_RGBA, 4, 0);
		}
		glGenTextures(1, &atlas);
		glBindTexture(GL_TEXTURE_2D, atlas);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
		glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
		// A 512 by 512 luminance-alpha atlas of 255s: every glyph quad samples opaque white,
		// tinted by glColor through GL_MODULATE.
		std::vector<unsigned char> glyphTexels(512 * 512 * 2, 255);
		glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, 512, 512, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE,
			glyphTexels.data());

		// The canvas is a rectangle texture used as the colour attachment, with one packed
		// depth-stencil renderbuffer attached as both depth and stencil; binding 0 afterwards
		// returns drawing to the window.
		canvasTexture = rectangleTexture(canvasWidth, canvasHeight, GL_RGB8, GL_RGB, 3, 0);
		glGenFramebuffersEXT(1, &canvas);
		glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, canvas);
		glGenRenderbuffersEXT(1, &depthStencil);
		glBindRenderbufferEXT(GL_RENDERBUFFER_EXT, depthStencil);
		glRenderbufferStorageEXT(GL_RENDERBUFFER_EXT, GL_DEPTH_STENCIL_EXT, canvasWidth, canvasHeight);
		glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_DEPTH_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depthStencil);
		glFramebufferRenderbufferEXT(GL_FRAMEBUFFER_EXT, GL_STENCIL_ATTACHMENT_EXT, GL_RENDERBUFFER_EXT, depthStencil);
		glFramebufferTexture2DEXT(
			GL_FRAMEBUFFER_EXT, GL_COLOR_ATTACHMENT0_EXT, GL_TEXTURE_RECTANGLE_ARB, canvasTexture, 0);
		glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);

		glEnable(GL_BLEND);
		glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
		glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
		glClearColor(0, 0, 0, 1);
		renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
	}

	~BareFrame() {
		glfwDestroyWindow(window);
		glfwTerminate();
	}

	FrameTimes run(int frameCount) {
		// Each pass ticks first, so every kept interval covers one draw, swap and event poll; the
		// loop ends as soon as enough intervals are kept.
		FrameClock clock(frameCount);
		while (!clock.done()) {
			clock.tick();
			const double start = threadSeconds();
			draw();
			clock.drawn(threadSeconds() - start);
			glfwSwapBuffers(window);
			glfwPollEvents();
		}
		return clock.result();
	}

private:
	// Rectangle textures take texel coordinates rather than 0 to 1, which is why texturedQuad is
	// given s and t in texels; every byte is filled with level.
	static GLuint rectangleTexture(
		int width, int height, GLint internalFormat, GLenum format, int channels, int level) {
		GLuint id = 0;
		glGenTextures(1, &id);
		glBindTexture(GL_TEXTURE_RECTANGLE_ARB, id);
		glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
		glTexParameteri(GL_TEXTURE_RECTANGLE_ARB, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
		std::vector<unsigned char> texels(size_t(width) * height * channels, static_cast<unsigned char>(level));
		glTexImage2D(
			GL_TEXTURE_RECTANGLE_ARB, 0, internalFormat, width, height, 0, format, GL_UNSIGNED_BYTE, texels.data());
		glBindTexture(GL_TEXTURE_RECTANGLE_ARB, 0);
		return id;
	}

	// Flipped puts y = 0 at the bottom, for the canvas; otherwise y = 0 is the top, for the
	// window. The window quad gives texel row 0 to its top edge, so canvas y = 0 ends up at the
	// window's top.
	static void pixelView(int width, int height, bool flipped) {
		glViewport(0, 0, width, height);
		glMatrixMode(GL_PROJECTION);
		glLoadIdentity();
		if (flipped) {
			glOrtho(0, width, 0, height, -1, 1);
		} else {
			glOrtho(0, width, height, 0, -1, 1);
		}
		glMatrixMode(GL_MODELVIEW);
		glLoadIdentity();
	}

	// A four-vertex fan whose far corner samples texel (s, t). The rectangle target is enabled
	// only around the quad, so the markers drawn later are untextured.
	static void texturedQuad(GLuint texture, float x, float y, float w, float h, float s, float t) {
		glEnable(GL_TEXTURE_RECTANGLE_ARB);
		glBindTexture(GL_TEXTURE_RECTANGLE_ARB, texture);
		glBegin(GL_TRIANGLE_FAN);
		glTexCoord2f(0, 0);
		glVertex2f(x, y);
		glTexCoord2f(s, 0);
		glVertex2f(x + w, y);
		glTexCoord2f(s, t);
		glVertex2f(x + w, y + h);
		glTexCoord2f(0, t);
		glVertex2f(x, y + h);
		glEnd();
		glDisable(GL_TEXTURE_RECTANGLE_ARB);
	}

	// A label's glyph quads, about the size of the player's at its font size.
	void label(int glyphCount, float x, float baseline) const {
		glEnable(GL_TEXTURE_2D);
		glBindTexture(GL_TEXTURE_2D, atlas);
		glBegin(GL_QUADS);
		for (int g = 0; g < glyphCount; g++) {
			// Glyphs are 16 by 20 pixels, 17 apart, their tops 20 above the baseline. Glyph g
			// samples the atlas at u = 20 * g / 512, so g = 2 starts at x + 34 with u = 40 / 512.
			const float left = x + 17 * g;
			const float top = baseline - 20;
			const float u = g * 20 / 512.f;
			glTexCoord2f(u, 0);
			glVertex2f(left, top);
			glTexCoord2f(u + 16 / 512.f, 0);
			glVertex2f(left + 16, top);
			glTexCoord2f(u + 16 / 512.f, 20 / 512.f);
			glVertex2f(left + 16, top + 20);
			glTexCoord2f(u, 20 / 512.f);
			glVertex2f(left, top + 20);
		}
		glEnd();
		glDisable(GL_TEXTURE_2D);
	}

	void draw() {
		// rows holds each note row's y in the canvas's y-up pixels. chosen picks the row each
		// column's marker points at, the same notes as TimedPlayer's currentNote.
		static const int rows[7] = {972, 816, 683, 575, 487, 422, 372};
		static const int glyphs[7] = {4, 3, 3, 3, 3, 3, 4}; // "-Sol" to "-Fa#"
		static const int markers[3] = {0, 636, 1276};
		static const int chosen[3] = {2, 4, 6};

		glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
		glViewport(0, 0, windowWidth, windowHeight);
		// Only the window is cleared; the canvas is not, and the three opaque 640-wide photos
		// cover all 1920 by 1080 of it every frame.
		glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

		glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, canvas);
		pixelView(canvasWidth, canvasHeight, true);
		for (int i = 0; i < 3; i++) {
			const float left = float(640 * i);
			glColor4ub(255, 255, 255, 255);
			texturedQuad(photos[i], left, 0, 640, 1080, 640, 1080);
			texturedQuad(frames[i], left, 0, 640, 1080, 640, 1080);
			const float x = float(markers[i]);
			// Column 0 chooses note 2, so y = rows[2] = 683: the marker's body spans x 0 to 66 and
			// y 663 to 703, and its point reaches x 86 at y 683.
			const float y = float(rows[chosen[i]]);
			glColor4ub(205, 23, 25, 255);
			glBegin(GL_TRIANGLE_FAN);
			glVertex2f(x, y - 20);
			glVertex2f(x + 66, y - 20);
			glVertex2f(x + 66, y + 20);
			glVertex2f(x, y + 20);
			glEnd();
			glBegin(GL_TRIANGLE_FAN);
			glVertex2f(x + 66, y - 20);
			glVertex2f(x + 66, y + 20);
			glVertex2f(x + 86, y);
			glEnd();
			// Labels in the middle column are drawn at alpha 130 and the rest opaque. Seven labels
			// of 4, 3, 3, 3, 3, 3 and 4 glyphs make 23 quads per column, 69 in all.
			glColor4ub(255, 255, 255, i == 1 ? 130 : 255);
			for (int k = 0; k < 7; k++) {
				label(glyphs[k], x + 7, float(rows[k] + 9));
			}
		}
		glColor4ub(255, 255, 255, 255);

		glBindFramebufferEXT(GL_FRAMEBUFFER_EXT, 0);
		pixelView(windowWidth, windowHeight, false);
		// The whole canvas, 1920 by 1080 texels, is stretched over the window whatever its size.
		texturedQuad(canvasTexture, 0, 0, float(windowWidth), float(windowHeight), canvasWidth, canvasHeight);
	}

public:
	std::string renderer;

private:
	GLFWwindow* window = nullptr;
	int windowWidth = 0;
	int windowHeight = 0;
	GLuint photos[3] = {};
	GLuint frames[3] = {};
	GLuint atlas = 0;
	GLuint canvasTexture = 0;
	GLuint canvas = 0;
	GLuint depthStencil = 0;
};

FrameTimes runFloor(int frames) {
	BareFrame bare;
	FrameTimes times = bare.run(frames);
	times.renderer = bare.renderer;
	return times;
}

template <class T>
void writeAll(int fd, const T* data, size_t count) {
	const char* bytes = reinterpret_cast<const char*>(data);
	size_t left = count * sizeof(T);
	while (left > 0) {
		const ssize_t written = write(fd, bytes, left);
		if (written <= 0) {
			_exit(1);
		}
		bytes += written;
		left -= size_t(written);
	}
}

template <class T>
bool readAll(int fd, T* data, size_t count) {
	char* bytes = reinterpret_cast<char*>(data);
	size_t left = count * sizeof(T);
	while (left > 0) {
		const ssize_t got = read(fd, bytes, left);
		if (got <= 0) {
			return false;
		}
		bytes += got;
		left -= size_t(got);
	}
	return true;
}

// One side's block in a child process, its times handed back through a pipe.
FrameTimes inChild(FrameTimes (*side)(int), int frames) {
	int ends[2];
	if (pipe(ends) != 0) {
		std::perror("pipe");
		std::exit(1);
	}
	// Flushing first stops text still buffered in stdout from being printed by both processes.
	std::fflush(stdout);
	const pid_t child = fork();
	if (child == 0) {
		close(ends[0]);
		// The message holds the vectors' length and the renderer name's length, then cpu, wall and
		// drawing with that many doubles each, then the name's bytes.
		const FrameTimes times = side(frames);
		const size_t sizes[2] = {times.cpu.size(), times.renderer.size()};
		writeAll(ends[1], sizes, 2);
		writeAll(ends[1], times.cpu.data(), sizes[0]);
		writeAll(ends[1], times.wall.data(), sizes[0]);
		writeAll(ends[1], times.drawing.data(), sizes[0]);
		writeAll(ends[1], times.renderer.data(), sizes[1]);
		// _exit leaves the child without running exit handlers or flushing the stdio buffers it
		// inherited.
		_exit(0);
	}
	// Closing the parent's copy of the write end lets read see end of file if the child dies,
	// instead of waiting forever.
	close(ends[1]);
	FrameTimes times;
	size_t sizes[2] = {0, 0};
	// Everything is read before waitpid, so a child whose message is larger than the pipe holds is
	// not left blocked in write.
	bool complete = readAll(ends[0], sizes, 2);
	times.cpu.resize(sizes[0]);
	times.wall.resize(sizes[0]);
	times.drawing.resize(sizes[0]);
	times.renderer.resize(sizes[1]);
	complete = complete && readAll(ends[0], times.cpu.data(), sizes[0]) &&
		readAll(ends[0], times.wall.data(), sizes[0]) && readAll(ends[0], times.drawing.data(), sizes[0]) &&
		readAll(ends[0], &times.renderer[0], sizes[1]);
	close(ends[0]);
	int status = 0;
	waitpid(child, &status, 0);
	// A short message, or a child that did not exit with 0, ends the whole benchmark.
	if (!complete || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
		std::fprintf(stderr, "a benchmark block failed\n");
		std::exit(1);
	}
	return times;
}

struct Figures {
	double median, p99, wallMedian, drawingMedian;
};

Figures figuresOf(const FrameTimes& times) {
	return {percentile(times.cpu, 0.5), percentile(times.cpu, 0.99), percentile(times.wall, 0.5),
		percentile(times.drawing, 0.5)};
}

std::string argument(int argc, char* argv[], const std::string& name, const std::string& otherwise) {
	// Matches "--name=" at the start of an argument and the first match wins: --frames=500 gives
	// "500". With no match the default is returned.
	const std::string prefix = "--" + name + "=";
	for (int i = 1; i < argc; i++) {
		if (std::strncmp(argv[i], prefix.c_str(), prefix.size()) == 0) {
			return argv[i] + prefix.size();
		}
	}
	return otherwise;
}
} // namespace

int main(int argc, char* argv[]) {
	const int frames = std::stoi(argument(argc, argv, "frames", "1000"));
	// Each block runs frames / blocks frames, by integer division: 1000 frames in 5 blocks make
	// 200 per child, and 1003 would still make 200.
	const int blocks = std::max(1, std::stoi(argument(argc, argv, "blocks", "5")));
	const std::string font = argument(argc, argv, "font", "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf");
	// No loudspeakers needed: the mix runs on the sound thread, not on the one timed here.
	setenv("SDL_AUDIODRIVER", "dummy", 0);

	// The player reads its media from ../Resources/data/ beside the folder it runs in.
	const fs::path top = fs::temp_directory_path() / fs::unique_path("choir-bench-frame-%%%%%%");
	// bin and Resources/data are siblings, so after the chdir below the player finds
	// ../Resources/data; the floor reads no files.
	fs::create_directories(top / "bin");
	MediaSetOptions options;
	options.fontSource = font;
	options.recordingSeconds = 1;
	writeDemoMediaSet((top / "Resources" / "data").string(), options);
	// Children inherit this working directory, so each block's player starts in bin.
	if (chdir((top / "bin").c_str()) != 0) {
		std::fprintf(stderr, "cannot enter %s\n", (top / "bin").c_str());
		return 1;
	}

	FrameTimes playerTimes, floorTimes;
	for (int block = 0; block < blocks; block++) {
		// Each block runs the floor first and then the player, so both sides see the machine at
		// much the same time.
		floorTimes.append(inChild(runFloor, frames / blocks));
		playerTimes.append(inChild(runPlayer, frames / blocks));
	}
	fs::remove_all(top);

	// The medians and 99th percentiles are taken over all blocks' frames together, not block by
	// block.
	const Figures player = figuresOf(playerTimes);
	const Figures floor = figuresOf(floorTimes);
	std::printf("Frame time on the main thread (CPU), %zu frames each in %d blocks after %d of warm-up each,\n"
				"1920x1080 canvas and screen, %s\n",
		playerTimes.cpu.size(), blocks, warmupFrames, playerTimes.renderer.c_str());
	std::printf("%-26s %10s %10s %14s %16s\n", "", "median", "p99", "wall median", "drawing median");
	std::printf("%-26s %7.3f ms %7.3f ms %11.3f ms %13.3f ms\n", "player (kit)", player.median * 1e3, player.p99 * 1e3,
		player.wallMedian * 1e3, player.drawingMedian * 1e3);
	std::printf("%-26s %7.3f ms %7.3f ms %11.3f ms %13.3f ms\n", "floor (bare OpenGL)", floor.median * 1e3,
		floor.p99 * 1e3, floor.wallMedian * 1e3, floor.drawingMedian * 1e3);
	// Each ratio divides like by like: the player's median by the floor's median, and the player's
	// p99 by the floor's p99.
	std::printf("%-26s %10.3f %10.3f   (goal: at most 1.2)\n", "ratio player / floor", player.median / floor.median,
		player.p99 / floor.p99);
	// Frames per second are 1 / median, so a 4 ms median reads as 250.
	std::printf("frames per second that the main thread's CPU time allows (median): player %.0f, floor %.0f\n",
		1 / player.median, 1 / floor.median);
	std::printf("frames per second by the wall clock (median): player %.0f, floor %.0f\n", 1 / player.wallMedian,
		1 / floor.wallMedian);
	return 0;
}
