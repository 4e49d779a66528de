#include "resources/page_reconstruction.h"

#include <memory>

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "resources/file_replacement.h"
#include "resources/generator.h"
#include "resources/global_value.h"
#include "resources/page_files.h"
#include "resources/paths.h"
#include "runtime/classes/class_record.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

void CollectCreation(TGenIterator& iterator, const TGenerator& generator, const TRTTI* cls) {
  if (!cls) {
    tools::ReportError(generator.name + tools::Translate(": Class") + generator.className +
                           tools::Translate(" does not exist. Cannot create."),
                       nullptr, true);
  } else if (!cls->compiled) {
    tools::PrintLine(generator.className + tools::Translate(" has not compiled yet. Cannot create Object."));
  } else {
    iterator.collector.AddStatement(generator.name + "=new " + generator.className + "();");
  }
}

void CollectSetUp(TGenIterator& iterator, const TGenerator& generator, const TRTTI& cls) {
  const std::string& global = generator.name;
  for (const GeneratorEntry& entry : generator.fieldValues)
    if (cls.MemberExists(entry.name)) iterator.collector.AddStatement(global + "." + entry.name + "=" + entry.value + ";");
  iterator.collector.AddStatement(global + ".setGenerator( getResource(\"" + FullName(&generator) +
                                  "\").getTObject() );");
  iterator.collector.AddStatement(global + ".onGenerate();");
  // Objects placed on the page are shown, in the order of the page's list.
  if (generator.parent && platform::EqualIgnoringAsciiCase(FullName(generator.parent), "usr.gen")) {
    iterator.collector.AddStatement("if ($_design_mode==0) { appear(" + global + "); }else $chars.add(" + global + ");");
    iterator.collector.AddStatement("_n_refresh();");
  }
}

// The script's first statement, which holds the hash code of the page file
// the script was made from.
std::string HashStatement() {
  return "$_hashCode=getPageHashCode()-(" + std::to_string(static_cast<int32_t>(PageHash(CurrentPagePath()))) + ");";
}

// The script of the current page, built from the page's generators.
std::string BuildPageScript() {
  TGenIterator iterator;
  iterator.collector.AddStatement(HashStatement());
  iterator.collector.AddStatement("if (!$_design_mode) { for (p in $procs) p.kill();} $chars.clear();");
  TResource* root = RootResource();
  if (TResource* page = root ? root->Find("usr") : nullptr) {
    for (int pass : {0, 1}) {
      iterator.pass = pass;
      page->ForEach(iterator);
    }
  }
  return iterator.collector.Text();
}

}  // namespace

void TGenIterator::Visit(TResource* resource) {
  if (auto* generator = dynamic_cast<TGenerator*>(resource)) {
    TRTTI* cls = generator->Class();
    if (pass == 0)
      CollectCreation(*this, *generator, cls);
    else if (cls)
      CollectSetUp(*this, *generator, *cls);
    return;
  }
  // Saved globals get their values before any object is made.
  auto* global = dynamic_cast<TGlobalValue*>(resource);
  if (pass == 0 && global && !global->valueText.empty())
    collector.AddStatement(global->name + "=" + global->valueText + ";");
}

std::string PageScriptFile() { return TempFileFor(CurrentPagePath(), "i127_") + ".vorda"; }

void GeneratePage() {
  std::string file = PageScriptFile();
  std::string text;
  if (std::optional<std::string> found = platform::FindPathIgnoringCase(ToNativePath(file))) {
    platform::FileContent read = platform::ReadFile(*found);
    if (!read.text) {
      tools::ReportError(tools::NativePath(file) + tools::Translate(platform::ReadFailureText(read.failure)), nullptr,
                         true);
      return;
    }
    text = std::move(*read.text);
  }
  // A kept script is used only while the page file is the one it was made
  // from: a page edited since then would otherwise bring back its old
  // objects.
  if (text.empty() || text.find("\n" + HashStatement() + "\r\n") == std::string::npos) {
    tools::PrintLine(tools::Translate("Page Reconstruction"));
    text = BuildPageScript();
    // A temporary folder that cannot be written costs only the reuse: the
    // page still starts from the text just built.
    std::string failure;
    if (!ReplaceFileContent(file, text, &failure)) tools::ReportError(failure, nullptr, false);
  }
  auto cls = std::make_unique<TRTTI>("eval");
  cls->sourcePath = file;
  if (compiler::CompileClass(*cls, text, false) || !cls->compiled) return;
  compiler::RunClassBodyOnce(std::move(cls));
}

}  // namespace vorda
