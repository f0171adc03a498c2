#include "glContext.h"

#include <GLFW/glfw3.h>

bool kit::contextIsCurrent() { return glfwGetCurrentContext() != nullptr; }
