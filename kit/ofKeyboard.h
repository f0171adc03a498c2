#pragma once
struct GLFWwindow;
enum { OF_KEY_ESC = 27 };
int ofKeyCodeFromGlfw(GLFWwindow* window, int glfwKey, int scancode, int mods);
int ofGenericModifierCode(int keyCode);
