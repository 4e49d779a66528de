// Kernel start-up, in its fixed order: the windows, the program folder and
// the log, the settings, the page named on the command line, the system
// start (banner lines, the kernel class library loaded and compiled, every
// group of natives bound, the kernel's files enumerated and hashed, modules,
// "Ready"), the user's project and its main page, and finally the frame
// loop. The console commands (run, eval) start only the kernel library.
//
// Progress lines go to the system log ("vorda.log" in the writable folder).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/kernel_path.h"

namespace vorda {

class FrameLoop;
class GameWindow;

// Starts the kernel library from a program folder (native path; see
// program_folder.h): the log, the settings and the system start. The log and
// the temporary folder go to `writableFolder` (native) when given, else to
// the folder chosen as usual. Answers false, after the error was reported,
// when the library cannot be loaded or compiled.
bool StartKernelLibrary(const std::string& nativeProgramFolder, const std::string& writableFolder = "");

struct StartupOptions {
  std::string programFolder;  // native path of the folder holding kernel/
  platform::KernelPath pageArgument;  // a page file named on the command line, or empty
  platform::KernelPath projectFile;   // the project to open; empty: Usr/default.vordaprj
  bool design = false;        // start the page in design mode
  std::string writableFolder;  // where the log and "Temp" go (native); empty: chosen as usual
  std::string language;        // the messages' language for this run ("ja"); empty: the setting's
};

// The whole start-up with a window (headless or real) and a frame loop,
// which it switches on at the end. Answers false when the kernel library did
// not start; a page that fails leaves the kernel up with no page running.
bool StartKernel(const StartupOptions& options, GameWindow& window, FrameLoop& loop);

// The main window's caption: the project's title and version with a blank
// between them ("Star Breaker 0.1"), either alone when the other is empty,
// "Vorda System" when both are. Kernel text (Shift-JIS).
std::string WindowCaption(std::string_view title, std::string_view version);

// What start-up found, for the debugger and the tests.
struct StartupState {
  bool booting = false;
  bool kernelReady = false;
  std::string pageToOpen;      // kernel path, or empty
  std::string helpFile;
  uint32_t kernelHash = 0;
  std::vector<std::string> kernelFiles;  // the kernel tree's files, in order
  double millisecondsToReady = 0;        // from the program's start (its main) to "Ready"
};
const StartupState& Startup();

// Frees the resource tree.
void StopKernel();

}  // namespace vorda
