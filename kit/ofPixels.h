#pragma once
// 8-bit pixels of 1 (grey), 3 (RGB) or 4 (RGBA) channels, top row first.

#include <cstddef>
#include <memory>
#include <vector>

struct ofColor;

class ofPixels {
public:
	void allocate(int width, int height, int channels);
	void clear();

	bool isAllocated() const { return !data.empty(); }
	int getWidth() const { return width; }
	int getHeight() const { return height; }
	int getNumChannels() const { return channels; }
	std::size_t size() const { return data.size(); }
	unsigned char* getData() { return data.data(); }
	const unsigned char* getData() const { return data.data(); }
	// Grey repeated into r, g and b; alpha 255 without an alpha channel.
	ofColor getColor(int x, int y) const;

private:
	// Every byte is written by whoever allocates, so the buffer is not cleared first:
	// a photograph's worth of zeroing is a page-faulting pass of its own.
	template <class T>
	struct UninitialisedAllocator : std::allocator<T> {
		template <class U>
		struct rebind {
			using other = UninitialisedAllocator<U>;
		};
		template <class U>
		void construct(U* p) noexcept {
			::new (static_cast<void*>(p)) U;
		}
		using std::allocator<T>::allocator;
	};
	std::vector<unsigned char, UninitialisedAllocator<unsigned char>> data;
	int width = 0;
	int height = 0;
	int channels = 0;
};
