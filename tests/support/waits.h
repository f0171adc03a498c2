#pragma once
// Waits that only bound a failure: how long a test waits for what it expects before it gives up.
// Each is written as the time it may take on an idle machine and stretched here by one factor for
// the whole suite (CHOIR_WAIT_FACTOR, set by the build for the tests and their programs, larger
// under the sanitizers), so that a busy machine costs time, never a red run: a passing test never
// waits one out. Fixed pauses (sleepSeconds, a quiet spell, a key held down) are not bounds and
// are not stretched. Header only, so that the tests' own programs share it.

#include <chrono>
#include <thread>

#ifndef CHOIR_WAIT_FACTOR
#error "the build sets CHOIR_WAIT_FACTOR"
#endif

// The idle-machine seconds times the suite's factor.
inline double generousSeconds(double idleSeconds) { return idleSeconds * CHOIR_WAIT_FACTOR; }

// Now plus generousSeconds(idleSeconds).
inline std::chrono::steady_clock::time_point deadlineAfter(double idleSeconds) {
	const std::chrono::duration<double> span(generousSeconds(idleSeconds));
	return std::chrono::steady_clock::now() + std::chrono::duration_cast<std::chrono::steady_clock::duration>(span);
}

// Asks again until the answer is yes or generousSeconds(idleSeconds) have passed; asked at least
// once. True when it became yes.
template <typename Ask>
bool becomesTrue(Ask ask, double idleSeconds) {
	const auto deadline = deadlineAfter(idleSeconds);
	do {
		if (ask()) {
			return true;
		}
		std::this_thread::sleep_for(std::chrono::milliseconds(20));
	} while (std::chrono::steady_clock::now() < deadline);
	return false;
}
