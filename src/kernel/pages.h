// The page lifecycle. A page file (".cmml") is loaded into the resource
// tree as "usr" (opening the project of its folder when that is another
// one), its classes are merged into the project's and compiled; then it runs
// in execute or design mode: a new root process runs the method "execute"
// (or "design") of a new object of the kernel class "Boot". Scripts switch
// pages with "_n_open"; the switch happens between frames, so a running
// process is never destroyed from inside itself.
#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace vorda {

class GameWindow;
class TProcess;

// A page switch a script asked for.
struct PageRequest {
  std::string path;
  bool design = false;
};

struct PageRunState {
  bool pageReady = false;      // the last load compiled without error
  bool designMode = false;     // the page runs in design mode
  bool noPageRunning = true;   // no page has been loaded and compiled
  bool loadFailed = false;     // some page of this run was missing, damaged or did not compile
  TProcess* root = nullptr;    // the process that runs the page
  std::set<std::string> warnedCutShort;  // page files said to be cut short (lower case)
};
PageRunState& PageRun();

// The window the lifecycle shows the busy indicator on and frees sprites
// of (a headless one until start-up sets another).
void SetPageWindow(GameWindow* window);

// Loads the page file (resolved against the current base directory). Answers
// 1 when the page's patterns were initialised, 0 otherwise (also when the
// file is missing, which is reported). Compile errors raise.
int32_t LoadPage(const std::string& path);
// Frees the sprites and the root process.
void ResetRun();
// ResetRun, then every script value of the tree is dropped.
void ResetAll();
// Loads the page and starts it in execute mode; errors are reported.
void RunPage(const std::string& path);
// RunPage of the loaded page's file again.
void ReloadPage();
// Starts the loaded page in design mode; errors are reported.
void StartDesign();
// Asks for a page switch, carried out by the frame loop after the frame;
// a later request replaces an earlier one.
void RequestPage(const std::string& path, bool design);
// Carries out the page switch a script asked for, if any.
void ServicePageRequest();
// Whether a script asked for a page switch that is not done yet.
bool PageRequestPending();
// The open command (also start-up's last step): a file that does not exist
// is first written as a new, empty page; then it is loaded once and started
// in execute mode (or in design mode when `design`).
void OpenPage(const std::string& path, bool design);

// Writes the seven lines of a new, empty page; answers whether written.
bool WriteNewPage(const std::string& nativePath);

}  // namespace vorda
