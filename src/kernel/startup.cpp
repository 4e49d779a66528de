#include "kernel/startup.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <stdexcept>

#include "compiler/source_evaluation.h"
#include "kernel/collection.h"
#include "kernel/frame_loop.h"
#include "kernel/kernel.h"
#include "kernel/language.h"
#include "screen/game_window.h"
#include "kernel/native_registration.h"
#include "kernel/pages.h"
#include "kernel/wiring.h"
#include "screen/input_hooks.h"
#include "screen/main_screen.h"
#include "screen/pattern_cache.h"
#include "screen/pattern_resource.h"
#include "screen/screen_context.h"
#include "sound/midi_player_launch.h"
#include "sound/sound_manager.h"
#include "runtime/natives/refresh_tick.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "resources/class_sources.h"
#include "resources/kernel_modules.h"
#include "resources/page_files.h"
#include "resources/paths.h"
#include "resources/program_folder.h"
#include "resources/project_manager.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "resources/settings.h"
#include "runtime/classes/class_record.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/globals.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

TResource*& Tree() { return ActiveKernel().tree; }
StartupState& State() { return ActiveKernel().startup; }
// Taken while the program's globals are set up, just before main: the
// start of the time to "Ready" (loading the program and its libraries
// comes before it and is not counted).
const std::chrono::steady_clock::time_point g_programStart = std::chrono::steady_clock::now();

void Say(const std::string& line) { tools::PrintLine(tools::Translate(line)); }

// The program folder becomes the kernel's; the log goes to the writable
// folder (steps 4 and 5's settings).
void TakeProgramFolder(const std::string& nativeProgramFolder, const std::string& writableFolder = "") {
  std::string folder = ToKernelPath(nativeProgramFolder);
  SetProgramFolder(folder);
  SetWritableFolder(
      ToKernelPath(writableFolder.empty() ? ChooseWritableFolder(nativeProgramFolder) : writableFolder));
  tools::SetKernelDirectory(nativeProgramFolder);
  tools::SetLogFile(ToNativePath(WritableFolder() + "\\vorda.log"));
}

// Step 14: every file of the kernel tree, in order of first visit, and the
// hash over them.
void EnumerateKernelFiles() {
  TPageFileEnum files;
  Tree()->ForEach(files);
  State().kernelFiles = files.Files();
  State().kernelHash = HashOfFiles(State().kernelFiles);
}

// The system start (step 9 to 16).
bool SystemStart() {
  std::string folder = ProgramFolder();
  Say("Welcome to Vorda System Ver 1.27");
  Say("The kernel and player of the Vorda game-making environment");
  tools::PrintLine("");
  Say("Starting System..");
  tools::PrintLine("TValue=" + std::to_string(sizeof(TValue)));
  tools::PrintLine("TVType=" + std::to_string(sizeof(TVType)));
  tools::PrintLine("TfObject=" + std::to_string(TfObject::kHeaderSize + sizeof(TValue)));
  tools::PrintLine("Extended=10");
  Say("Loading Enviroment Values");
  SetBaseDirectory(folder);
  Say("Loading Modules..");
  Say("Loading Kernel Resources..");

  WireLayers();
  try {
    Tree() = LoadResourceFile(folder + "\\kernel\\resource.vordares");
  } catch (const EInOutError&) {
    return false;  // the loader has shown the message
  }
  if (!Tree()) {
    tools::ReportError(tools::NativePath(folder + "\\kernel\\resource.vordares") + tools::Translate(" is not found."), nullptr,
                       true);
    return false;
  }
  SetRootResource(Tree());
  CoreClasses() = KernelClasses{FindClass("classes.lang.Object"), FindClass("classes.lang.String"),
                           FindClass("classes.lang.Array"), -1};

  Say("Compiling Kernel Resources..");
  try {
    Tree()->Initialize();
  } catch (const ERuntimeError& error) {
    tools::ReportError(error.what(), nullptr, true);
    return false;
  }
  Say("Setting Native Interfaces..");
  if (TRTTI* array = CoreClasses().array) {
    int32_t hint = 0;
    CoreClasses().arrayListIndex = array->Members().FindSymbol(Intern("_x"), hint);
  }
  try {
    RegisterAllNatives();
  } catch (const ERuntimeError& error) {
    tools::ReportError(error.what(), nullptr, true);
    return false;
  }
  // 13: the kernel's sprite sheets.
  MakeKernelPatternsReady();
  EnumerateKernelFiles();
  // 15: the modules in the program folder's kernel\modules, their classes
  // and their libraries.
  try {
    LoadKernelModules();
  } catch (const ERuntimeError& error) {
    tools::ReportError(error.what(), nullptr, true);
    return false;
  }
  Say("Ready");
  State().millisecondsToReady =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - g_programStart).count();
  return true;
}

// Step 7's sound: the component with the kernel's wave table, the sound
// ticks of the layers below, and the MIDI player (when the program allows
// one). Sound is never worth failing start-up: a wave table that cannot be
// read is reported and the synthesizer keeps its plain square waves.
void StartSound() {
  TSondrel& component = MakeSoundComponent();
  std::string waveTable = ProgramFolder() + "\\kernel\\tones.wdt";
  try {
    component.LoadWaveTable(waveTable);
  } catch (const EInOutError& error) {
    tools::ReportError(error.what(), nullptr, false);
  }
  StartMidiPlayer();
}

// Step 23's sound: the synthesizer starts once (so that a failing device
// shows at start-up) and then waits switched off until a script plays
// something; the effect delay comes from the setting "SdDelay" when that is
// a positive number.
void FinishSoundStart() {
  TSondrel* component = SoundComponent();
  if (!component) return;
  component->PlayMusic();
  // The game runs silently without a sound device; the log says why.
  if (component->OutputFailed()) tools::PrintLine(component->Synthesizer().LastErrorText());
  component->SetEnabled(false);
  int32_t delay = 0;
  std::string setting = GetSetting("SdDelay");
  if (!setting.empty() && std::all_of(setting.begin(), setting.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
      setting.size() < 10)
    delay = std::stoi(setting);
  if (delay > 0) component->SetDelay(delay);
}

// Steps 18 and 19: the help file, and the page to open when the command line
// named none: the project's main page, else its first page.
void ChoosePage() {
  TPrjManager& projects = TPrjManager::Instance();
  std::string help = projects.GetParam("helpfile");
  State().helpFile = help.find("http://") != std::string::npos ? help : Resolve(help, ProgramFolder());
  if (!State().pageToOpen.empty()) return;
  std::string mainPage = projects.GetParam("mainPage");
  TResourceList* pages = projects.PagesList();
  if (!pages) return;
  TResource* page = nullptr;
  if (!mainPage.empty()) {
    page = pages->Find(mainPage);
  } else if (auto it = pages->Iterator(); it->HasNext()) {
    page = it->Next();
  }
  // The entry's file is named relative to the project's folder (for the
  // user project, "Usr" in the program folder).
  std::string projectFolder = ParentDir(projects.ProjectFilePath());
  if (page && !page->sourcePath.empty()) State().pageToOpen = Resolve(page->sourcePath, projectFolder);
}

}  // namespace

const StartupState& Startup() { return State(); }

std::string WindowCaption(std::string_view title, std::string_view version) {
  // Projects written for the old joining put the blank into the version
  // (" 1.0"): blanks at either end are left out, so there is one.
  auto trim = [](std::string_view text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return std::string_view();
    return text.substr(first, text.find_last_not_of(' ') + 1 - first);
  };
  title = trim(title);
  version = trim(version);
  if (title.empty() && version.empty()) return "Vorda System";
  if (title.empty() || version.empty()) return std::string(title.empty() ? version : title);
  return std::string(title) + " " + std::string(version);
}

bool StartKernelLibrary(const std::string& nativeProgramFolder, const std::string& writableFolder) {
  TakeProgramFolder(nativeProgramFolder, writableFolder);
  LoadSettings();
  ApplyLanguageSetting();
  ApplyCollectionSetting();
  return SystemStart();
}

bool StartKernel(const StartupOptions& options, GameWindow& window, FrameLoop& loop) {
  // 1 to 3: the windows and the back surface. A player with a window shows
  // the loading window from here on; it starts the game when it goes.
  window.Create();
  Screen().loading.Show(CurrentClock().NowMs());
  SetPageWindow(&window);
  SetCurrentFrameLoop(&loop);
  WireWindow(window, loop);
  State() = StartupState{};
  State().booting = true;
  // 4 and 5.
  TakeProgramFolder(options.programFolder, options.writableFolder);
  PageRun().noPageRunning = true;
  LoadSettings();
  ApplyLanguageSetting(options.language);
  ApplyCollectionSetting();
  // 6: a page named on the command line that exists.
  if (!options.pageArgument.Empty() && platform::FindPathIgnoringCase(options.pageArgument.Native()))
    State().pageToOpen = options.pageArgument.Text();
  // 7: the current directory becomes the program folder; the synthesizer
  // and its wave table; the sound manager starts the MIDI player.
  if (chdir(options.programFolder.c_str()) != 0) {
    // Paths resolve against the base directory; the process's folder only follows.
  }
  StartSound();
  // 8: the language of messages is the message table's; the window lays out.
  window.LayOut();
  // 9 to 16.
  if (!SystemStart()) return false;
  // 17: the project.
  TPrjManager& projects = TPrjManager::Instance();
  std::string project = options.projectFile.Empty() ? ProgramFolder() + "\\Usr\\default.vordaprj"
                                                    : options.projectFile.Text();
  projects.OpenProject(project);
  // 18 and 19.
  ChoosePage();
  // 20.
  SetGlobal("$_emChar", TValue::Int(1));
  SetGlobal("$_editMode", TValue::Int(1));
  // 21.
  State().booting = false;
  State().kernelReady = true;
  window.LayOut();
  // 22.
  if (!State().pageToOpen.empty()) OpenPage(State().pageToOpen, options.design);
  // 23: the caption, what scripts read about the window, the frame loop.
  window.SetCaption(WindowCaption(projects.GetParam("title"), projects.GetParam("version")));
  SetGlobal("$windowX", TValue::Int(window.X()));
  SetGlobal("$windowY", TValue::Int(window.Y()));
  SetGlobal("$fullScreen", TValue::Int(window.FullScreen() ? 1 : 0));
  if (MainScreen* screen = CurrentMainScreen())
    if (std::optional<bool> fit = ParseScaleFit(projects.GetParam("fullScreenScale"))) screen->SetFullScreenScaleFit(*fit);
  FinishSoundStart();
  // Headless there is no loading window: the game starts at once.
  if (!Screen().loading.InUse()) loop.autoRun = true;
  return true;
}

void StopKernel() {
  if (Tree()) Tree()->ReleaseValues();
  SetRootResource(nullptr);
  delete Tree();
  Tree() = nullptr;
  CoreClasses() = KernelClasses{};
}

}  // namespace vorda
