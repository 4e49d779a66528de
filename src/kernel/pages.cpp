#include "kernel/pages.h"

#include "screen/screen_context.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <limits>
#include <optional>

#include "kernel/collection.h"
#include "kernel/design_step.h"
#include "kernel/frame_loop.h"
#include "screen/game_window.h"
#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "resources/global_value.h"
#include "resources/page_files.h"
#include "resources/paths.h"
#include "resources/project_manager.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "screen/pattern_resource.h"
#include "screen/screen_context.h"
#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/globals.h"
#include "runtime/interpreter.h"
#include "kernel/kernel.h"
#include "runtime/objects.h"
#include "runtime/process.h"
#include "runtime/runtime_error.h"
#include "tools/report/messages.h"
#include "tools/report/profile_section.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

void FreeRootProcess() {
  PageRunState& state = PageRun();
  if (!state.root) return;
  TProcess::Free(state.root);
  state.root = nullptr;
}

// A new root process running `method` of a new "Boot" object; false when
// the page is not ready or the library has no "Boot".
bool StartRoot(const char* method) {
  PageRunState& state = PageRun();
  TRTTI* boot = FindClassByName("Boot");
  if (!state.pageReady || !boot) return false;
  TfObject* object = NewInstance(boot);
  state.root = TProcess::Create(TValue::Make(vtObject, RefOfObject(object)), {}, method);
  return true;
}

// The globals the screen fills in for every page, declared (empty) in the
// page's "usr.global" list.
void DeclareScreenGlobals() {
  TResourceList* globals = FindList("usr.global");
  if (!globals) {
    TResourceList* usr = FindList("usr");
    if (!usr) return;
    globals = new TResourceList();
    globals->name = "global";
    usr->Add(globals);
  }
  for (const char* name : {"$screenWidth", "$screenHeight"})
    if (!globals->Find(name)) globals->Add(new TGlobalValue(name, ""));
}

// A page cut short (an editor that died while saving) is said once per
// file in a run, however often it is loaded again; the report points at
// the end of the file.
void WarnCutShort(const std::string& path) {
  if (!PageRun().warnedCutShort.insert(platform::LowerAscii(path)).second) return;
  tools::ReportErrorAt(
      tools::NativePath(path) + tools::Translate(" ends before its tags are closed: the page loads what was read."),
      path, std::numeric_limits<int32_t>::max(), false);
}

}  // namespace

PageRunState& PageRun() { return ActiveKernel().pageRun; }

void SetPageWindow(GameWindow* window) {
  Kernel& kernel = ActiveKernel();
  kernel.window = window ? window : &kernel.headless;
}

int32_t LoadPage(const std::string& requested) {
  tools::ProfileSection wholeLoad(tools::kProfileLoadPage);
  PageRunState& state = PageRun();
  ActiveKernel().window->ShowBusy(true);
  std::string path = Resolve(requested, BaseDirectory());
  if (path.empty()) path = requested;
  // The page's file on disk, found once: the process's folder follows it.
  std::optional<std::string> native = platform::FindPathIgnoringCase(ToNativePath(path));
  if (!native) {
    tools::ReportError(tools::NativePath(path) + tools::Translate(" does not exist."), nullptr, true);
    state.noPageRunning = true;
    state.loadFailed = true;
    return 0;
  }
  // A page file that is no resource list is refused as a whole, before
  // anything changes; one cut short loads as far as it goes.
  ResourceListFileCheck check = CheckResourceListFile(path);
  if (check.refusal) {
    tools::ReportError(tools::NativePath(path) + tools::Translate(*check.refusal), nullptr, true);
    state.noPageRunning = true;
    state.pageReady = false;
    state.loadFailed = true;
    return 0;
  }
  if (check.endsBeforeTagsClose) WarnCutShort(path);
  SetCurrentPagePath(path);
  std::string folder = ParentDir(path);
  SetBaseDirectory(folder);
  if (chdir(std::filesystem::path(*native).parent_path().c_str()) != 0) {
    // The base directory is what paths resolve against; the process's own
    // current folder only follows it.
  }
  tools::PrintLine("Loading Page " + tools::NativePath(path));

  TPrjManager& projects = TPrjManager::Instance();
  // Opening another project ends the running page itself; otherwise it is
  // ended here.
  if (!projects.IsOtherProject(path) || !projects.OpenProjectOfPage(path)) ResetRun();
  projects.NoteCurrentPage();

  {
    AliasRegistrationOff aliasesOff;
    {
      tools::ProfileSection removing(tools::kProfileRemoveOldPage);
      DetachResource("usr");
    }
    tools::ProfileSection reading(tools::kProfileReadPageFile);
    AddResourceFile(path, "usr", ResourceFileKind::Link);
  }
  TResourceList* classes = projects.ClassList();
  if (!classes) {
    // No project could be opened for the page (its file is damaged, or
    // there is none and none could be written): the page's classes have no
    // list to compile in, so the page cannot run. ClassList has said why.
    state.noPageRunning = true;
    state.pageReady = false;
    state.loadFailed = true;
    return 0;
  }
  if (TResourceList* pageClasses = FindList("usr.classes"); pageClasses && classes)
    MergeMissing(*classes, *pageClasses);
  TResourceList* sounds = projects.SoundList();
  if (TResourceList* pageSounds = FindList("usr.sounds"); pageSounds && sounds && MergeMissing(*sounds, *pageSounds))
    SetGlobal("$_soundAdded", TValue::Int(1));

  // A compile error raises out of here and leaves the page not ready.
  state.pageReady = false;
  try {
    tools::ProfileSection compiling(tools::kProfileCompilePage);
    state.pageReady = classes ? classes->Initialize() : true;
  } catch (...) {
    state.loadFailed = true;
    throw;
  }

  int32_t patterns = 0;
  {
    tools::ProfileSection preparing(tools::kProfilePagePatterns);
    patterns = LoadPagePatterns();
  }
  DeclareScreenGlobals();
  ActiveKernel().window->Show();
  if (state.pageReady) state.noPageRunning = false;
  return patterns;
}

void ResetRun() {
  ActiveKernel().window->FreeSprites();
  FreeRootProcess();
  CollectAfterPageRun();
}

void ResetAll() {
  tools::ProfileSection resetting(tools::kProfileResetAll);
  ResetRun();
  if (TResource* root = RootResource()) root->ReleaseValues();
}

void RunPage(const std::string& path) {
  ClearLastReportedMessage();
  ActiveKernel().window->SetFollowWindowSize(false);
  try {
    tools::PrintLine("---LoadPage--");
    LoadPage(path);
    tools::PrintLine("--/LoadPage--");
    if (StartRoot("execute")) {
      PageRun().designMode = false;
      if (FrameLoop* loop = CurrentFrameLoop()) loop->soundSilenced = false;
    }
  } catch (const std::exception& error) {
    tools::ReportError(error.what(), nullptr, true);
  }
  ActiveKernel().window->ShowBusy(false);
}

void ReloadPage() {
  TResource* root = RootResource();
  TResource* usr = root ? root->Find("usr") : nullptr;
  if (usr) RunPage(usr->sourcePath);
}

void StartDesign() {
  ActiveKernel().window->ShowBusy(false);
  ResetRun();
  try {
    if (StartRoot("design")) {
      PageRun().designMode = true;
      ActiveKernel().window->SetFollowWindowSize(true);
    }
  } catch (const std::exception& error) {
    tools::ReportError(error.what(), nullptr, true);
  }
}

void RequestPage(const std::string& path, bool design) { ActiveKernel().pageRequest = PageRequest{path, design}; }

bool PageRequestPending() { return ActiveKernel().pageRequest.has_value(); }

void ServicePageRequest() {
  std::optional<PageRequest> request = std::exchange(ActiveKernel().pageRequest, std::nullopt);
  if (!request) return;
  if (request->design) {
    LoadPage(request->path);
    StartDesign();
    DesignStep();
  } else {
    ResetRun();
    RunPage(request->path);
  }
}

bool WriteNewPage(const std::string& nativePath) {
  std::ofstream out(nativePath, std::ios::binary | std::ios::trunc);
  out << "<resourcelist name=\"usr\">\r\n"
      << " <resourcelist name=\"patterns\">\r\n </resourcelist>\r\n"
      << " <resourcelist name=\"classes\">\r\n </resourcelist>\r\n"
      << " <resourcelist name=\"gen\">\r\n </resourcelist>\r\n"
      << "</resourcelist>\r\n";
  return static_cast<bool>(out);
}

void OpenPage(const std::string& path, bool design) {
  std::string native = ToNativePath(path);
  if (!platform::FindPathIgnoringCase(native)) WriteNewPage(native);
  Screen().loading.SetCaption(path);
  // A page to run is loaded once, as it starts.
  if (!design) {
    RunPage(path);
    return;
  }
  try {
    LoadPage(path);
  } catch (const std::exception& error) {
    tools::ReportError(error.what(), nullptr, true);
    return;
  }
  StartDesign();
}

}  // namespace vorda
