#include "kernel/game_check.h"

#include <algorithm>
#include <limits>

#include "compiler/source_evaluation.h"
#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "resources/class_sources.h"
#include "resources/directory.h"
#include "resources/page_files.h"
#include "resources/page_reconstruction.h"
#include "resources/paths.h"
#include "resources/project_manager.h"
#include "resources/resource_factory.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/classes/class_record.h"
#include "runtime/classes/kernel_classes.h"
#include "sound/mml/mml_compiler.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"

namespace vorda {
namespace {

// Every class in a subtree, in tree order.
class ClassCollector : public TResourceIterator {
 public:
  std::vector<TRTTI*> classes;
  void Visit(TResource* resource) override {
    if (auto* cls = dynamic_cast<TRTTI*>(resource)) classes.push_back(cls);
  }
};

// The files of a folder that match a mask, by name.
std::vector<std::string> FilesOf(const std::string& folder, const std::string& mask) {
  TDirectory listing(folder + "\\" + mask);
  std::vector<std::string> files;
  for (const std::string& name : listing.Files()) files.push_back(folder + "\\" + name);
  std::sort(files.begin(), files.end());
  return files;
}

// Takes the page ("usr") out of the tree without freeing it.
std::unique_ptr<TResource> TakePage() {
  auto* root = dynamic_cast<TResourceList*>(RootResource());
  if (!root) return nullptr;
  for (int32_t i = root->ChildCount() - 1; i >= 0; --i)
    if (platform::EqualIgnoringAsciiCase(root->ChildAt(i)->name, "usr")) return std::unique_ptr<TResource>(root->Detach(i));
  return nullptr;
}

}  // namespace

GameCheck::GameCheck() = default;

// The pages go while the tree they were read into is still there.
GameCheck::~GameCheck() { pages_.clear(); }

void GameCheck::CheckFolder(const std::string& folder) {
  OpenProject(folder);
  CheckPages(FilesOf(folder, "*.cmml"));
  for (const std::string& music : FilesOf(folder, "*.mml")) CheckMusic(music);
}

void GameCheck::CheckPage(const std::string& page) {
  OpenProject(ParentDir(page));
  CheckPages({page});
}

void GameCheck::CheckClassSource(const std::string& file) {
  // As `vorda run` compiles a file: "extends" may be left out.
  compiler::SetImplicitSuperclass(CoreClasses().object);
  auto* program = new TResourceList();
  program->name = "program";
  RootResource()->Add(program);
  auto* cls = new TRTTI(BaseName(file));
  cls->sourcePath = file;
  cls->RegisterAlias();
  program->Add(cls);
  CompileClasses(*program);
}

void GameCheck::AddReport(std::string text) { findings_.push_back({"", 0, 0, std::move(text), false}); }

void GameCheck::OpenProject(const std::string& folder) {
  SetBaseDirectory(folder);
  std::string file = folder + "\\default.vordaprj";
  // A folder without a project file (or with one that was refused, which
  // the project manager reported) is checked with an empty project; the
  // check writes no file.
  bool found = platform::FindPathIgnoringCase(ToNativePath(file)).has_value();
  if (!found || !TPrjManager::Instance().OpenProject(file)) {
    auto* project = new TResourceList();
    AttachResource("project", project);
  }
}

// The pages are loaded one after another, their classes merged into the
// project's as playing them would; then every class is compiled, and each
// page's generators are checked against the compiled classes.
void GameCheck::CheckPages(const std::vector<std::string>& pages) {
  TResourceList* classes = TPrjManager::Instance().ClassList();
  for (const std::string& page : pages) {
    if (!LoadPage(page)) continue;
    if (TResourceList* pageClasses = FindList("usr.classes"); pageClasses && classes)
      MergeMissing(*classes, *pageClasses);
    if (std::unique_ptr<TResource> tree = TakePage()) pages_.push_back(std::move(tree));
  }
  if (classes) CompileClasses(*classes);
  for (std::unique_ptr<TResource>& tree : pages_) {
    const std::string page = tree->sourcePath;
    SetCurrentPagePath(page);
    SetBaseDirectory(ParentDir(page));
    RootResource()->Add(tree.release());
    for (const PlacedError& error : CheckPageScript()) Add(error);
    tree = TakePage();
  }
  pages_.clear();
}

bool GameCheck::LoadPage(const std::string& page) {
  ResourceListFileCheck check = CheckResourceListFile(page);
  if (check.refusal) {
    Add({page, -1, tools::Translate("the page") + *check.refusal});
    return false;
  }
  if (check.endsBeforeTagsClose)
    Add({page, std::numeric_limits<int32_t>::max(),
         tools::Translate("the page ends before its tags are closed: what was read is loaded")},
        true);
  SetCurrentPagePath(page);
  SetBaseDirectory(ParentDir(page));
  AliasRegistrationOff aliasesOff;
  DetachResource("usr");
  try {
    return AddResourceFile(page, "usr", ResourceFileKind::Link) != nullptr;
  } catch (const EInOutError&) {
    return false;  // a file the page links is missing: the loader reported which
  }
}

// Every class is compiled once, a subclass after its superclass: passes go
// on while one makes progress. Unlike a page load, a class that fails does
// not stop the others.
void GameCheck::CompileClasses(TResourceList& list) {
  ClassCollector collector;
  list.ForEach(collector);
  std::vector<PlacedError> errors;
  for (bool progress = true; progress;) {
    progress = false;
    for (TRTTI* cls : collector.classes) {
      if (cls->compiled || cls->failed) continue;
      cls->Reset();
      CompileClassFromSource(*cls, &errors);
      progress = progress || cls->compiled || cls->failed;
    }
  }
  for (const PlacedError& error : errors) Add(error);
  for (TRTTI* cls : collector.classes) {
    if (!cls->compiled && !cls->failed)
      Add({cls->sourcePath, -1,
           tools::Translate("class ") + cls->name +
               tools::Translate(" is not compiled: its superclass did not compile, or it extends itself")});
  }
}

void GameCheck::CheckMusic(const std::string& file) {
  platform::FileContent read = platform::ReadFile(ToNativePath(file));
  if (!read.text) {
    Add({file, -1, tools::Translate("the music source") + platform::ReadFailureText(read.failure)});
    return;
  }
  std::vector<uint8_t> music;
  std::vector<MmlDiagnostic> diagnostics;
  if (CompileMml(platform::ToKernelText(*read.text), music, diagnostics)) return;
  for (const MmlDiagnostic& diagnostic : diagnostics)
    findings_.push_back({file, diagnostic.line, diagnostic.column, diagnostic.message, false});
}

void GameCheck::Add(const PlacedError& error, bool warning) {
  CheckFinding finding{error.file, 0, 0, error.text, warning};
  if (error.offset >= 0 && !error.file.empty()) {
    if (std::optional<tools::SourcePosition> position = tools::PositionInFile(error.file, error.offset)) {
      finding.line = position->line;
      finding.column = position->column;
    }
  }
  findings_.push_back(std::move(finding));
}

}  // namespace vorda
