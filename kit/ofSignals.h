#pragma once
// Termination signals (SIGTERM, SIGQUIT, SIGINT, SIGHUP, SIGABRT) end the run in order: the
// handler only notes the signal and restores the default handling, so a second one ends the
// process at once; the main loop acts on the note at its next check.

void ofInstallTerminationSignalHandlers();
bool ofTerminationSignalReceived();
int ofTerminationSignalNumber();
