#pragma once
// What kind of file a medium's path names, asked before the loaders open it.

#include <string>

// True when the path, its symbolic links followed, names something that is neither a regular
// file nor a directory: a named pipe would hold open() until a writer came, a device may never
// end. A missing path, a directory or a link loop is false: the loaders' own failures name them.
bool ofIsSpecialFile(const std::string& path);
