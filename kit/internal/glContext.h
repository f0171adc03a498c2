#pragma once
// Whether the window's OpenGL context is still current. Textures, frame buffers and the font's
// glyph atlas that outlive the context went with it: they are released only while it is current.
// Asked of the window library (GLFW), which holds the current context.

namespace kit {
// True while an OpenGL context is current on the calling thread.
bool contextIsCurrent();
} // namespace kit
