#pragma once
// kit::isSpecialFile: what kind of file a medium's path names, asked before the loaders (image,
// font, recording) open it. POSIX stat only.

#include <string>

namespace kit {

// True when the path, its symbolic links followed, names something that is neither a regular
// file nor a directory: a named pipe would hold open() until a writer came, a device may never
// end. A missing path, a directory or a link loop is false: the loaders' own failures name them.
bool isSpecialFile(const std::string& path);

} // namespace kit
