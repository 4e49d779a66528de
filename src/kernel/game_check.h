// Checking a game without running it, for `vorda check`: every class of a
// project and of its pages compiled, every page's generators built into the
// page's script and compiled, every music source compiled. Nothing runs; the
// findings (errors, and warnings that do not fail the check) are collected
// with the file and the line and column they point at.
//
// The kernel library must be started first. A check puts the game's
// project and pages into the resource tree as playing would ("project",
// "usr"), so one check runs per process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "resources/placed_error.h"

namespace vorda {

class TResource;
class TResourceList;

struct CheckFinding {
  std::string file;    // kernel path, or "" when the finding names no file
  int32_t line = 0;    // from 1; 0 when it is about the file as a whole
  int32_t column = 0;  // from 1 (a double-byte character counts as one)
  std::string text;
  bool warning = false;
};

class GameCheck {
 public:
  GameCheck();
  ~GameCheck();
  GameCheck(const GameCheck&) = delete;
  GameCheck& operator=(const GameCheck&) = delete;

  // A game folder (kernel path): its project, the classes of the project
  // and of every page (".cmml") in it, every page's generators, and every
  // music source (".mml") in it.
  void CheckFolder(const std::string& folder);
  // One page (kernel path): its folder's project, with this page's classes
  // and generators.
  void CheckPage(const std::string& page);
  // One class source (kernel path), compiled alone against the kernel
  // library, as `vorda run` compiles a file.
  void CheckClassSource(const std::string& file);

  // An error reported while checking that no check placed itself (a tag
  // that names no kind of resource, a file a page links that is missing).
  void AddReport(std::string text);

  const std::vector<CheckFinding>& Findings() const { return findings_; }

 private:
  void OpenProject(const std::string& folder);
  void CheckPages(const std::vector<std::string>& pages);
  bool LoadPage(const std::string& page);
  void CompileClasses(TResourceList& classes);
  void CheckMusic(const std::string& file);
  void Add(const PlacedError& error, bool warning = false);

  std::vector<CheckFinding> findings_;
  // Pages loaded and set aside while the classes of all of them compile.
  std::vector<std::unique_ptr<TResource>> pages_;
};

}  // namespace vorda
