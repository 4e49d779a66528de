/*
 * Opens, closes and fills the project that lives as "project" in the resource tree. OpenProject
 * checks the file, asks the host to reset before the old project is detached, and loads the new
 * one with the base directory set to the file's folder. It then hashes the project's files, tells
 * the listener, and brings the parameters and switches into a known state. OpenProjectOfPage
 * writes an empty project file beside a page when there is none, opens it, and has EnumeratePages
 * list the folder's .cmml files as page entries. Parameters are TfParam children of
 * "project.params", and their switches reach the host through ApplySwitch.
 */
#include "resources/project_manager.h"

#include "resources/resources_context.h"

#include <charconv>
#include <chrono>
#include <filesystem>

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "resources/custom_resource.h"
#include "resources/directory.h"
#include "resources/file_replacement.h"
#include "resources/global_value.h"
#include "resources/page_files.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "resources/sgml.h"
#include "resources/tag_reader.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

constexpr const char* kProjectFileName = "default.vordaprj";

// A new project: an empty pages list.
constexpr const char* kNewProjectLines[] = {
    "<resourcelist name=\"project\">",
    " <resourcelist name=\"pages\">",
    " </resourcelist>",
    "</resourcelist>",
};


// The current base directory, changed for a while.
class BaseDirectoryScope {
 public:
  // The destructor restores the saved folder, so a load that throws still leaves the base
  // directory as it was.
  explicit BaseDirectoryScope(const std::string& folder) : saved_(BaseDirectory()) { SetBaseDirectory(folder); }
  ~BaseDirectoryScope() { SetBaseDirectory(saved_); }
  BaseDirectoryScope(const BaseDirectoryScope&) = delete;
  BaseDirectoryScope& operator=(const BaseDirectoryScope&) = delete;

 private:
  std::string saved_;
};

std::string ProcessDirectory() {
  std::error_code ec;
  std::filesystem::path current = std::filesystem::current_path(ec);
  // An unreadable current directory gives "", which makes Resolve answer "" for a relative path;
  // OpenProject then keeps the path as it was written.
  return ec ? std::string() : ToKernelPath(current.string());
}

// The whole text as a decimal integer, or 0.
int32_t IntegerOrZero(const std::string& text) {
  int32_t value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Only a whole decimal number counts: "25" gives 25, but "25ms", "" or a value beyond int32_t
  // give 0.
  return error == std::errc() && end == text.data() + text.size() ? value : 0;
}

// The system's millisecond tick count, as an unsigned 32-bit number.
uint32_t TickCount() {
  auto now = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits, so the value wraps around after 2^32 milliseconds.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void ReportProjectFile(const std::string& file, const std::string& reason) {
  tools::ReportError(tools::NativePath(file) + tools::Translate(reason), nullptr, true);
}

TfParam* FindParam(const std::string& name) {
  TResourceList* params = FindList("project.params");
  // Null when there is no parameters list, or when the child of that name is not a TfParam.
  return params ? dynamic_cast<TfParam*>(params->Find(name)) : nullptr;
}

bool IsPageEntry(TResource* resource) {
  auto* custom = dynamic_cast<TCustomResource*>(resource);
  return custom && custom->TagName() == "page";
}

}  // namespace

TPrjManager& TPrjManager::Instance() { return Resources().projects; }

bool TPrjManager::OpenProject(const std::string& path) {
  // Only a relative name needs the process's folder.
  std::string file = IsAbsolute(path) ? path : Resolve(path, ProcessDirectory());
  if (file.empty()) file = path;
  // No such file: nothing happens (start-up asks for the user project, which
  // a game folder played on its own does not have).
  if (!platform::FindPathIgnoringCase(ToNativePath(file))) return false;
  // A project read from a damaged file would lose its pages and parameters
  // at the next save.
  ResourceListFileCheck check = CheckResourceListFile(file);
  if (check.endsBeforeTagsClose) {
    ReportProjectFile(file, " ends before its tags are closed.");
    return false;
  }
  if (check.refusal) {
    ReportProjectFile(file, *check.refusal);
    return false;
  }
  // The host resets before the old project is detached, so no running page or script value
  // outlives the tree it refers to.
  if (IsOpen()) {
    if (host_) host_->ResetAll();
    DetachResource("project");
  }
  // Set before the load and cleared again below when nothing could be loaded.
  projectFile_ = file;
  TResource* project = nullptr;
  {
    // For the length of the load, relative links inside the project file resolve against the
    // file's own folder.
    BaseDirectoryScope base(ParentDir(file));
    try {
      project = AddResourceFile(file, "project", ResourceFileKind::Link);
    } catch (const EInOutError&) {
      // A file the project links is missing: the loader has said which.
    }
  }
  if (!project) {
    ReportProjectFile(file, " cannot be opened as a project.");
    projectFile_.clear();
    return false;
  }

  TPageFileEnum files;
  project->ForEach(files);
  // ProjectHash later answers this hash of the files TPageFileEnum gathered from the loaded
  // project.
  projectHash_ = HashOfFiles(files.Files());
  std::vector<std::string> debuggerFiles{"$$$project files"};
  debuggerFiles.insert(debuggerFiles.end(), files.Files().begin(), files.Files().end());
  if (filesListener_) filesListener_(debuggerFiles);

  // A project without parameters gets an empty list, because SetParam stores a new parameter only
  // when that list exists.
  if (!FindList("project.params")) AddResourceFile("", "project.params", ResourceFileKind::List);
  // commentID is set only when missing, so a project keeps its value across opens.
  if (GetParam("commentID").empty()) SetParam("commentID", std::to_string(TickCount()));
  if (GetParam("sound_stopOnPageLoad").empty()) SetParam("sound_stopOnPageLoad", "1");
  // A switch the project does not mention is in its default state.
  if (host_) host_->SetKeysOffWhileInactive(true);
  if (host_) host_->SetPauseOnDeactivate(false);
  if (host_) host_->SetPauseDisabled(false);
  if (TResourceList* params = FindList("project.params")) {
    for (int32_t i = 0; i < params->ChildCount(); ++i) {
      // Each stored parameter then sets its switch, so a switch the project names overrides the
      // defaults just set.
      if (auto* param = dynamic_cast<TfParam*>(params->ChildAt(i))) ApplySwitch(param->name, param->valueText);
    }
  }
  // Written on every successful open, replacing any stored value.
  SetParam("savedVersion", "1270");
  return true;
}

bool TPrjManager::OpenProjectOfPage(const std::string& pagePath) {
  // While a project file of another name is open, the page's default project does not replace it,
  // and false says that nothing changed.
  if (IsOpen() && FileNameOf(projectFile_) != kProjectFileName) return false;
  // For example, C:\game\stage.cmml gives C:\game\default.vordaprj.
  std::string file = ParentDir(pagePath) + "\\" + kProjectFileName;
  if (host_) host_->ClearPageReady();
  if (!platform::FindPathIgnoringCase(ToNativePath(file))) {
    std::string text;
    for (const char* line : kNewProjectLines) text += std::string(line) + "\r\n";
    std::string failure;
    // A write failure is reported, but the open below is still tried and then finds no file.
    if (!ReplaceFileContent(file, text, &failure)) tools::ReportError(failure, nullptr, true);
  }
  // The page changes whether or not its project opens: the running one ends.
  bool wasOpen = IsOpen();
  // Together with the next line, the running page ends in every case. With nothing open the reset
  // happens here; when a project was open and OpenProject succeeded, it reset itself; when
  // OpenProject failed, the next line resets.
  if (!wasOpen && host_) host_->ResetAll();
  if (!OpenProject(file) && wasOpen && host_) host_->ResetAll();
  if (!FindList("project.pages")) tools::PrintLine("!?---");
  EnumeratePages(pagePath);
  return true;
}

bool TPrjManager::IsOtherProject(const std::string& pagePath) const {
  return !SamePath(ParentDir(pagePath) + "\\" + kProjectFileName, projectFile_);
}

void TPrjManager::CloseProject() {
  if (IsOpen()) {
    // The project's classes go with it: their objects must go first.
    if (host_) host_->ResetAll();
    DetachResource("project");
  }
  projectFile_.clear();
}

void TPrjManager::EnumeratePages(const std::string& pagePath) {
  if (!IsOpen()) return;
  TResourceList* pages = PagesList();
  if (!pages) return;
  // Without a pages list the project itself holds the pages, beside its
  // parameters, classes and sounds, which stay.
  bool onlyPageEntries = pages == FindList("project");
  for (auto entries = pages->Iterator(); entries->HasNext();) {
    if (TResource* entry = entries->Next(); !onlyPageEntries || IsPageEntry(entry)) entries->DeleteCurrent();
  }
  std::string folder = ParentDir(projectFile_);
  TDirectory listing(folder + "\\*.cmml");
  // The entries name their files relative to the project's folder.
  BaseDirectoryScope base(folder);
  for (const std::string& file : listing.Files()) {
    // Page names are "$page_" plus the file name without its extension; stage.cmml, for example,
    // gives "$page_stage".
    std::string pageName = UniqueName(*pages, "$page_" + BaseName(file));
    TResource* entry =
        ParseTagText("<page name=\"" + EscapeTagValue(pageName) + "\" src=\"" + EscapeTagValue(file) + "\"/>");
    // A tag that fails to parse adds no entry for that file.
    if (!entry) continue;
    pages->Add(entry);
    // The listed name is resolved against the project folder before it is compared, so the page
    // path given matches whatever its form; the matching entry's name becomes the current page.
    if (SamePath(Resolve(file, folder), pagePath)) currentPageName_ = pageName;
  }
}

void TPrjManager::NoteCurrentPage() {
  currentPageName_.clear();
  TResourceList* pages = PagesList();
  if (!pages) return;
  for (int32_t i = 0; i < pages->ChildCount(); ++i) {
    TResource* entry = pages->ChildAt(i);
    // Entries without a source path are passed over. When several match, the last one's name
    // stays, and when none does the name stays empty.
    if (!entry->sourcePath.empty() && SamePath(entry->sourcePath, CurrentPagePath())) currentPageName_ = entry->name;
  }
}

std::string TPrjManager::GetParam(const std::string& name) const {
  TfParam* param = FindParam(name);
  return param ? param->valueText : std::string();
}

void TPrjManager::SetParam(const std::string& name, const std::string& value) {
  // "sleep_time" is matched ignoring ASCII case and is never stored; a value that is not a whole
  // number sets a sleep of 0.
  if (platform::EqualIgnoringAsciiCase(name, "sleep_time")) {
    if (host_) host_->SetSleepTime(IntegerOrZero(value));
    return;
  }
  // An existing parameter changes in place. Without a params list the value is not stored, yet its
  // switch is still applied below.
  if (TfParam* param = FindParam(name))
    param->valueText = value;
  else if (TResourceList* params = FindList("project.params"))
    params->Add(new TfParam(name, value));
  ApplySwitch(name, value);
}

void TPrjManager::ApplySwitch(const std::string& name, const std::string& value) {
  if (!host_) return;
  // Only the exact text "1" turns a switch on; "true" or "01" turn it off.
  bool on = value == "1";
  if (platform::EqualIgnoringAsciiCase(name, "deactivation_disablekey"))
    host_->SetKeysOffWhileInactive(on);
  else if (platform::EqualIgnoringAsciiCase(name, "deactivation_pause"))
    host_->SetPauseOnDeactivate(on);
  else if (platform::EqualIgnoringAsciiCase(name, "disable_pause"))
    host_->SetPauseDisabled(on);
}

TResourceList* TPrjManager::ListMadeWhenMissing(const std::string& dottedName, const char* missingMessage) {
  TResourceList* list = FindList(dottedName);
  if (!list) {
    // A missing list is made empty under its dotted name and then looked up again. Only when it is
    // still missing is the message reported and null answered.
    AddResourceFile("", dottedName, ResourceFileKind::List);
    list = FindList(dottedName);
  }
  if (!list) tools::ReportError(missingMessage, nullptr, true);
  return list;
}

TResourceList* TPrjManager::ClassList() {
  return ListMadeWhenMissing("project.classes", "TPrjManager.getClassList :: !?");
}

TResourceList* TPrjManager::SoundList() {
  return ListMadeWhenMissing("project.sounds", "TPrjManager.getSoundList :: !?");
}

TResourceList* TPrjManager::PagesList() const {
  // Without a pages list the project list itself serves, which is why EnumeratePages there deletes
  // only the "page" entries.
  if (TResourceList* pages = FindList("project.pages")) return pages;
  return FindList("project");
}

}  // namespace vorda
