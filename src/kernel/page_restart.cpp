#include "kernel/page_restart.h"

#include <algorithm>
#include <memory>

#include "kernel/collection.h"
#include "kernel/pages.h"
#include "resources/class_sources.h"
#include "resources/page_reconstruction.h"
#include "resources/project_manager.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/classes/class_record.h"
#include "runtime/globals.h"
#include "runtime/resource.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

std::vector<TRTTI*> ClassesOf(TResourceList* list) {
  std::vector<TRTTI*> classes;
  for (int32_t i = 0; list && i < list->ChildCount(); ++i)
    if (auto* cls = dynamic_cast<TRTTI*>(list->ChildAt(i)); cls && !cls->sourcePath.empty()) classes.push_back(cls);
  return classes;
}

// The classes of `all` that are one of `changed` or built on one.
std::vector<TRTTI*> WithSubclasses(const std::vector<TRTTI*>& all, const std::vector<TRTTI*>& changed) {
  std::vector<TRTTI*> result;
  for (TRTTI* cls : all) {
    bool affected = std::any_of(changed.begin(), changed.end(), [cls](TRTTI* c) { return cls->IsSubclassOf(c); });
    if (affected) result.push_back(cls);
  }
  return result;
}

bool AnyLiveInstance(const std::vector<TRTTI*>& classes) {
  return std::any_of(classes.begin(), classes.end(), [](TRTTI* cls) { return cls->LiveInstanceCount() > 0; });
}

// Ends the running page and lets go of what it made: the root process, the
// characters' lists and the globals its generators filled.
void EndThePage() {
  ResetRun();
  for (const char* list : {"$procs", "$chars"}) SetGlobal(list, TValue{});
  if (TResourceList* generators = FindList("usr.gen"))
    for (int32_t i = 0; i < generators->ChildCount(); ++i) SetGlobal(generators->ChildAt(i)->name, TValue{});
  CollectAfterPageRun();
}

// The generators of the page file as it is now, read on the side and
// compiled without running: a value that no longer compiles is reported.
int32_t GeneratorFaultsOf(const std::string& page) {
  std::unique_ptr<TResource> read;
  try {
    AliasRegistrationOff aliasesOff;
    read.reset(LoadResourceFile(page));
  } catch (const std::exception&) {
    return 1;  // a file the page links is missing: the loader said which
  }
  return read ? ReportPageScriptFaults(*read) : 0;
}

}  // namespace

RestartOutcome RunFromTheStart() {
  RestartOutcome outcome;
  TResource* usr = RootResource() ? RootResource()->Find("usr") : nullptr;
  if (!usr || usr->sourcePath.empty()) return outcome;
  const std::string page = usr->sourcePath;

  // A page file that can no longer be read keeps the running page.
  ResourceListFileCheck pageCheck = CheckResourceListFile(page);
  if (pageCheck.refusal) {
    tools::ReportError(tools::NativePath(page) + tools::Translate(*pageCheck.refusal), nullptr, true);
    ++outcome.failures;
    return outcome;
  }
  std::vector<TRTTI*> classes = ClassesOf(TPrjManager::Instance().ClassList());
  std::vector<TRTTI*> changed;
  for (TRTTI* cls : classes)
    if (SourceChangedSinceCompile(*cls) || cls->failed) changed.push_back(cls);
  for (TRTTI* cls : changed)
    if (!CheckClassSource(*cls)) ++outcome.failures;
  outcome.failures += GeneratorFaultsOf(page);
  if (outcome.failures > 0) return outcome;

  tools::PrintLine(tools::Translate("Run from the start"));
  std::vector<TRTTI*> again = WithSubclasses(classes, changed);
  EndThePage();
  if (AnyLiveInstance(again)) {
    ResetAll();
    outcome.globalsCleared = true;
    tools::PrintLine(tools::Translate("Objects of the changed classes were still held: every global variable that held an object starts empty."));
  }
  for (TRTTI* cls : again) {
    cls->FinalizeDeadInstances();
    cls->Reset();
    cls->failed = false;
    outcome.recompiled.push_back(cls->name);
  }
  RunPage(page);
  outcome.restarted = PageRun().root != nullptr;
  return outcome;
}

}  // namespace vorda
