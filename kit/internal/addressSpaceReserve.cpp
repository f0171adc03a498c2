/*
 * Maps inaccessible, unbacked room at construction and unmaps it at destruction; a failed mmap
 * leaves start null, so nothing is unmapped.
 */
#include "addressSpaceReserve.h"

#include <sys/mman.h>

namespace kit {

AddressSpaceReserve::AddressSpaceReserve(std::size_t bytes) : size(bytes) {
	void* mapped = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
	start = mapped == MAP_FAILED ? nullptr : mapped;
}

AddressSpaceReserve::~AddressSpaceReserve() {
	if (start) {
		munmap(start, size);
	}
}

} // namespace kit
