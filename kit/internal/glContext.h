#pragma once
// Whether the window's OpenGL context is still current. Textures, frame buffers and the font's
// glyph atlas that outlive the context went with it: they are released only while it is current.
// Asked of the window library (GLFW), which holds the current context. Also the drain of the
// context's pending errors, before a call whose own error is checked.

namespace kit {
// True while an OpenGL context is current on the calling thread.
bool contextIsCurrent();
// Takes every error that earlier calls left pending, so that the next glGetError sees only what
// follows.
void discardGlErrors();
} // namespace kit
