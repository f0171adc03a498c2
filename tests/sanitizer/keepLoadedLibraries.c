/* Linked into every program of the sanitizer build only. Mesa's GLX unloads its driver
 * (swrast_dri.so) when the display closes, before LeakSanitizer looks at the process's end:
 * the blocks that the driver allocates once and keeps in its own globals then look leaked,
 * from a library that no longer has a name to suppress them by. Libraries loaded at run time
 * therefore stay mapped until the process exits, as glibc would leave them at exit anyway. */
int dlclose(void* handle) {
	(void)handle;
	return 0;
}
