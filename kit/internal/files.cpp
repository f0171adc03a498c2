/*
 * Uses stat, which follows links; a failed stat counts as not special.
 */
#include "files.h"

#include <sys/stat.h>

namespace kit {

bool isSpecialFile(const std::string& path) {
	struct stat status;
	return stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

} // namespace kit
