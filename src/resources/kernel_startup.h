// Kernel start-up without a window: read the settings, load the kernel class
// library "kernel\resource.vordares" from the program folder into the
// resource tree, compile it, and bind the built-in routines to the native
// methods of its classes, group by group. Progress lines go to the system
// log ("vorda.log" in the program folder).
#pragma once

#include <string>

namespace vorda {

// Starts the kernel from a program folder (native path; see
// program_folder.h for finding one). The log and the temporary folder go to
// the program folder when it can be written, else to the per-user folder.
// Answers false, after the error was reported, when the library cannot be
// loaded or compiled.
bool StartKernel(const std::string& nativeProgramFolder);

// Frees the resource tree.
void StopKernel();

}  // namespace vorda
