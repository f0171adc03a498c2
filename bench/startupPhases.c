// Preloaded (LD_PRELOAD) into a start-up run by bench_startup --phases: wraps the library calls
// that bound the phases of a start-up, adds up the time and the page faults (minor and major,
// all threads) between them, and when the first frame has been swapped writes one line per
// phase, "name<TAB>milliseconds<TAB>faults", to the file named by STARTUP_PHASES_OUT. The same
// calls bound the same phases in the player and in the floor, whichever of them makes them.
#define _GNU_SOURCE
#include <dlfcn.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

enum Phase {
	START,
	WINDOW,
	SETUP,
	DECODE,
	COPY,
	TEXTURE,
	RECORDING,
	FIRST_FRAME,
	PHASES
};
static const char* const names[PHASES] = {
	"process start to glfwInit (loading, the kit's start, SDL's audio)",
	"window and context (glfwInit to glewInit)",
	"rest of set-up (font, canvas, data folder)",
	"image decoding (FreeImage_Load)",
	"conversion and copy into the pixels",
	"texture allocation (glTexImage2D, glTexSubImage2D)",
	"recording decoding (mpg123)",
	"first frame (glfwShowWindow to the first swap)",
};
static double milliseconds[PHASES];
static long faults[PHASES];
static enum Phase current = START;
static double since;
static long faultsSince;
static int finished;

static double clockSeconds(clockid_t clock) {
	struct timespec time;
	clock_gettime(clock, &time);
	return (double)time.tv_sec + (double)time.tv_nsec * 1e-9;
}

static long faultCount(void) {
	struct rusage usage;
	getrusage(RUSAGE_SELF, &usage);
	return usage.ru_minflt + usage.ru_majflt;
}

static void enter(enum Phase phase) {
	if (finished) {
		return;
	}
	const double now = clockSeconds(CLOCK_MONOTONIC);
	const long count = faultCount();
	milliseconds[current] += (now - since) * 1000;
	faults[current] += count - faultsSince;
	since = now;
	faultsSince = count;
	current = phase;
}

// The first phase starts with the process, not with this library: its start time (field 22 of
// /proc/self/stat, in clock ticks since boot) on the monotonic clock.
__attribute__((constructor)) static void begin(void) {
	since = clockSeconds(CLOCK_MONOTONIC);
	FILE* stat = fopen("/proc/self/stat", "r");
	char text[4096];
	const size_t length = stat ? fread(text, 1, sizeof text - 1, stat) : 0;
	if (stat) {
		fclose(stat);
	}
	text[length] = 0;
	const char* field = strrchr(text, ')'); // after the command name, which may hold spaces
	for (int number = 2; field && number < 22; number++) {
		field = strchr(field + 1, ' ');
	}
	if (field) {
		const double startSinceBoot = (double)strtoull(field + 1, NULL, 10) / (double)sysconf(_SC_CLK_TCK);
		since -= clockSeconds(CLOCK_BOOTTIME) - startSinceBoot;
	}
}

static void finish(void) {
	enter(SETUP);
	finished = 1;
	const char* path = getenv("STARTUP_PHASES_OUT");
	FILE* out = path ? fopen(path, "w") : NULL;
	if (!out) {
		return;
	}
	for (int phase = 0; phase < PHASES; phase++) {
		fprintf(out, "%s\t%.1f\t%ld\n", names[phase], milliseconds[phase], faults[phase]);
	}
	fclose(out);
}

#define NEXT(function)                                                                                                 \
	static __typeof__(function)* next;                                                                                 \
	if (!next) {                                                                                                       \
		next = (__typeof__(function)*)dlsym(RTLD_NEXT, #function);                                                     \
	}

// The libraries' own declarations are not included, so that this builds without their headers.
int glfwInit(void);
unsigned glewInit(void);
void* FreeImage_Load(int format, const char* name, int flags);
void glTexImage2D(unsigned target, int level, int internal, int width, int height, int border, unsigned format,
	unsigned type, const void* data);
void glTexSubImage2D(
	unsigned target, int level, int x, int y, int width, int height, unsigned format, unsigned type, const void* data);
void* mpg123_new(const char* decoder, int* error);
void mpg123_delete(void* handle);
void glfwShowWindow(void* window);
void glfwSwapBuffers(void* window);

int glfwInit(void) {
	NEXT(glfwInit);
	enter(WINDOW);
	return next();
}

unsigned glewInit(void) {
	NEXT(glewInit);
	const unsigned result = next();
	enter(SETUP);
	return result;
}

// A full load is followed by the conversion and copy until the next call; a header-only load
// (FIF_LOAD_NOPIXELS) is decoding too, and then set-up goes on.
void* FreeImage_Load(int format, const char* name, int flags) {
	NEXT(FreeImage_Load);
	enter(DECODE);
	void* bitmap = next(format, name, flags);
	enter(flags & 0x8000 ? SETUP : COPY);
	return bitmap;
}

void glTexImage2D(unsigned target, int level, int internal, int width, int height, int border, unsigned format,
	unsigned type, const void* data) {
	NEXT(glTexImage2D);
	const int drawing = current == FIRST_FRAME;
	enter(drawing ? FIRST_FRAME : TEXTURE);
	next(target, level, internal, width, height, border, format, type, data);
	enter(drawing ? FIRST_FRAME : SETUP);
}

void glTexSubImage2D(
	unsigned target, int level, int x, int y, int width, int height, unsigned format, unsigned type, const void* data) {
	NEXT(glTexSubImage2D);
	const int drawing = current == FIRST_FRAME;
	enter(drawing ? FIRST_FRAME : TEXTURE);
	next(target, level, x, y, width, height, format, type, data);
	enter(drawing ? FIRST_FRAME : SETUP);
}

void* mpg123_new(const char* decoder, int* error) {
	NEXT(mpg123_new);
	enter(RECORDING);
	return next(decoder, error);
}

void mpg123_delete(void* handle) {
	NEXT(mpg123_delete);
	next(handle);
	enter(SETUP);
}

void glfwShowWindow(void* window) {
	NEXT(glfwShowWindow);
	enter(FIRST_FRAME);
	next(window);
}

void glfwSwapBuffers(void* window) {
	NEXT(glfwSwapBuffers);
	next(window);
	if (current == FIRST_FRAME && !finished) {
		finish();
	}
}
