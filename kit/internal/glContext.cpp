/*
 * Queries GLFW's current context and drains OpenGL's error queue until empty.
 */
#include "glContext.h"

#include <GL/glew.h>
#include <GLFW/glfw3.h>

bool kit::contextIsCurrent() { return glfwGetCurrentContext() != nullptr; }

void kit::discardGlErrors() {
	while (glGetError() != GL_NO_ERROR) {
	}
}
