#pragma once
// Whether the window's OpenGL context is still current. Textures, frame buffers and the font's
// glyph atlas that outlive the context went with it: they are released only while it is current.
// Answered by the window layer (ofAppGLFWWindow.cpp), the one place that knows the window library.

namespace kit {
// True while an OpenGL context is current on the calling thread.
bool contextIsCurrent();
} // namespace kit
