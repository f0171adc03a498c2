#pragma once
// 8-bit pixels of 1 (grey), 3 (RGB) or 4 (RGBA) channels, top row first.

#include <cstddef>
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
	std::vector<unsigned char> data;
	int width = 0;
	int height = 0;
	int channels = 0;
};
