// The second floor of the start-up benchmark: a program that only decodes the player's 74
// media files as bareMedia.h says, holds what it decoded, and exits. It opens no window and
// touches no texture memory; linked with nothing else, so that its start-up is the libraries'
// and the disk's alone.
//
//   bare_decoder DATA_DIR

#include "bareMedia.h"

#include <cstdio>

int main(int argc, char** argv) {
	if (argc != 2) {
		std::fprintf(stderr, "usage: bare_decoder DATA_DIR\n");
		return 2;
	}
	BareMedia media;
	return decodeMediaSet(argv[1], media, [](const BareImage&) {}) == 0 ? 0 : 1;
}
