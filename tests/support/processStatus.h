#pragma once
// What the kernel shows of a running process in /proc/PID/status.

#include <string>
#include <sys/types.h>

// The text after "name:" on the field's line, spaces and tabs before it left out; empty when
// the process or the field is not there. residentKilobytes: VmRSS, peakResidentKilobytes: its
// highest so far (VmHWM), or -1.
std::string processStatusField(pid_t pid, const std::string& name);
long residentKilobytes(pid_t pid);
long peakResidentKilobytes(pid_t pid);
