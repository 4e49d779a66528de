// The project manager (`TPrjManager`, one for each kernel). A project is a
// folder of page files with one project file, "default.vordaprj", opened
// into the resource tree as "project": its pages ("project.pages", one
// "page" entry per page file), its parameters ("project.params": title,
// version, author, the main page, behaviour switches), and the classes and
// sounds merged from the pages loaded.
//
// What the project changes in the layers above (ending the running page,
// the frame loop's sleep, pausing, the keys while inactive) goes through
// ProjectHost, which the kernel implements; without a host it changes
// nothing above.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vorda {

class TResourceList;

class ProjectHost {
 public:
  virtual ~ProjectHost() = default;
  // Ends the running page and drops every script value of the tree (before
  // the tree changes under it).
  virtual void ResetAll() = 0;
  // The loaded page is no longer ready to run.
  virtual void ClearPageReady() = 0;
  // Milliseconds the frame loop sleeps in each iteration.
  virtual void SetSleepTime(int32_t ms) = 0;
  // The frame loop runs no script while the application is inactive.
  virtual void SetPauseOnDeactivate(bool on) = 0;
  // The main window's pause command is disabled.
  virtual void SetPauseDisabled(bool on) = 0;
  // Keys read as not pressed while the application is inactive.
  virtual void SetKeysOffWhileInactive(bool on) = 0;
};

class TPrjManager {
 public:
  static TPrjManager& Instance();

  void SetHost(ProjectHost* host) { host_ = host; }
  // Told the project's files when a project opens, the first entry naming
  // the list ("$$$project files"): the debugger's list (set through the
  // debugger port).
  void SetFilesListener(std::function<void(const std::vector<std::string>&)> listener) {
    filesListener_ = std::move(listener);
  }

  // Opens the project file (resolved against the process's current
  // directory) as "project" in place of the open one. A file that is
  // missing, holds no resource list or is cut short is reported with its
  // name and the reason, and the open project stays. Answers whether opened.
  bool OpenProject(const std::string& path);
  // Opens the project of a page's folder, writing a new project file there
  // when it has none, then lists the folder's pages; nothing happens while a
  // project file of another name than "default.vordaprj" is open. Answers
  // whether it went through (and so ended the running page).
  bool OpenProjectOfPage(const std::string& pagePath);
  // True when the page's folder holds another project file than the open one.
  bool IsOtherProject(const std::string& pagePath) const;
  void CloseProject();
  // Lists the project folder's ".cmml" files as the pages "$page_" + name.
  void EnumeratePages(const std::string& pagePath);
  // The current page name becomes the pages entry of the current page file.
  void NoteCurrentPage();

  // A parameter's text; empty when there is none.
  std::string GetParam(const std::string& name) const;
  // Sets (or adds) a parameter and applies the switch it is; "sleep_time"
  // only sets the frame loop's sleep and is not stored.
  void SetParam(const std::string& name, const std::string& value);

  // "project.classes" / "project.sounds", made empty when missing.
  TResourceList* ClassList();
  TResourceList* SoundList();
  // "project.pages", or "project" itself when it has no pages list.
  TResourceList* PagesList() const;

  bool IsOpen() const { return !projectFile_.empty(); }
  const std::string& ProjectFilePath() const { return projectFile_; }
  const std::string& CurrentPageName() const { return currentPageName_; }
  // The hash code of the project's files, taken when it was opened.
  uint32_t ProjectHash() const { return projectHash_; }

 private:
  friend struct ResourcesContext;
  TPrjManager() = default;

  void ApplySwitch(const std::string& name, const std::string& value);
  TResourceList* ListMadeWhenMissing(const std::string& dottedName, const char* missingMessage);

  ProjectHost* host_ = nullptr;
  std::function<void(const std::vector<std::string>&)> filesListener_;
  std::string projectFile_;
  std::string currentPageName_;
  uint32_t projectHash_ = 0;
};

}  // namespace vorda
