#pragma once
// kit::AddressSpaceReserve, room in the process's address space held with no memory behind it
// (an inaccessible mapping), for as long as the object lives. Under a limit on the address space
// (ulimit -v) the graphics driver fails where it cannot find memory by crashing, not by an error:
// the window is made only where the room it needs can be had, and set-up loads the media while
// room for the frames is held, so that what does not fit fails as a medium and the frames still
// have theirs. Without a limit it costs nothing. POSIX mmap only.

#include <cstddef>

namespace kit {

class AddressSpaceReserve {
public:
	// What making the window and its OpenGL context takes (llvmpipe, its threads and their stacks),
	// with the room for the frames and a margin.
	static constexpr std::size_t forTheWindow = std::size_t(512) << 20;
	// What drawing the frames takes beyond set-up (the driver compiles its shaders on first use).
	static constexpr std::size_t forTheFrames = std::size_t(64) << 20;

	explicit AddressSpaceReserve(std::size_t bytes);
	~AddressSpaceReserve();
	AddressSpaceReserve(const AddressSpaceReserve&) = delete;
	AddressSpaceReserve& operator=(const AddressSpaceReserve&) = delete;

	// False when that much room could not be had.
	bool held() const { return start != nullptr; }

private:
	void* start = nullptr;
	std::size_t size = 0;
};

} // namespace kit
