#include "resources/page_reconstruction.h"

#include <memory>
#include <set>
#include <tuple>

#include "platform/ascii_case.h"
#include "platform/file_system.h"
#include "resources/file_replacement.h"
#include "resources/generator.h"
#include "resources/global_value.h"
#include "resources/page_files.h"
#include "resources/paths.h"
#include "resources/resource_factory.h"
#include "runtime/classes/class_record.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// The tag file a resource stands in and where; a resource made in memory
// is put on the page, without a place.
void PlaceOf(const TResource& resource, StatementOrigin& origin) {
  origin.file = TagFileOf(resource);
  origin.offset = origin.file.empty() ? -1 : resource.tagOffset;
  if (origin.file.empty()) origin.file = CurrentPagePath();
}

StatementOrigin OriginOf(const TGenerator& generator) {
  StatementOrigin origin;
  origin.global = generator.name;
  origin.className = generator.className;
  PlaceOf(generator, origin);
  return origin;
}

StatementOrigin OriginOf(const TGenerator& generator, const GeneratorEntry& field) {
  StatementOrigin origin = OriginOf(generator);
  origin.field = field.name;
  origin.value = field.value;
  origin.hasValue = true;
  if (field.offset >= 0 && origin.offset >= 0) origin.offset = field.offset;
  return origin;
}

StatementOrigin OriginOf(const TGlobalValue& global) {
  StatementOrigin origin;
  origin.generator = false;
  origin.global = global.name;
  origin.value = global.valueText;
  origin.hasValue = true;
  PlaceOf(global, origin);
  return origin;
}

void CollectCreation(TGenIterator& iterator, const TGenerator& generator, const TRTTI* cls) {
  if (!cls) {
    StatementOrigin place = OriginOf(generator);
    iterator.missingClasses.push_back({place.file, place.offset,
                                       generator.name + tools::Translate(": Class") + generator.className +
                                           tools::Translate(" does not exist. Cannot create.")});
  } else if (!cls->compiled) {
    tools::PrintLine(generator.className + tools::Translate(" has not compiled yet. Cannot create Object."));
  } else {
    iterator.Collect(generator.name + "=new " + generator.className + "();", OriginOf(generator));
  }
}

void CollectSetUp(TGenIterator& iterator, const TGenerator& generator, const TRTTI& cls) {
  const std::string& global = generator.name;
  for (const GeneratorEntry& entry : generator.fieldValues)
    if (cls.MemberExists(entry.name))
      iterator.Collect(global + "." + entry.name + "=" + entry.value + ";", OriginOf(generator, entry));
  iterator.Collect(global + ".setGenerator( getResource(\"" + FullName(&generator) + "\").getTObject() );",
                   OriginOf(generator));
  iterator.Collect(global + ".onGenerate();", OriginOf(generator));
  // Objects placed on the page are shown, in the order of the page's list.
  if (generator.parent && platform::EqualIgnoringAsciiCase(FullName(generator.parent), "usr.gen")) {
    iterator.Collect("if ($_design_mode==0) { appear(" + global + "); }else $chars.add(" + global + ");",
                     OriginOf(generator));
    iterator.Collect("_n_refresh();", std::nullopt);
  }
}

// The script's first statement, which holds the hash code of the page file
// the script was made from.
std::string HashStatement() {
  return "$_hashCode=getPageHashCode()-(" + std::to_string(static_cast<int32_t>(PageHash(CurrentPagePath()))) + ");";
}

// The script of `page` (the current page's resources, or a page read on
// the side), built from its generators and saved globals, with the origin
// of each statement; only the first statements when there is no page.
std::unique_ptr<TGenIterator> BuildPageScript(TResource* page) {
  auto iterator = std::make_unique<TGenIterator>();
  iterator->Collect(HashStatement(), std::nullopt);
  iterator->Collect("if (!$_design_mode) { for (p in $procs) p.kill();} $chars.clear();", std::nullopt);
  if (page) {
    for (int pass : {0, 1}) {
      iterator->pass = pass;
      page->ForEach(*iterator);
    }
  }
  return iterator;
}

std::unique_ptr<TGenIterator> BuildPageScript() {
  TResource* root = RootResource();
  return BuildPageScript(root ? root->Find("usr") : nullptr);
}

// A value written in the page as markup would write it: the tag files have
// no entities, so "&quot;" reaches the script as it stands.
bool HoldsMarkupEntity(const std::string& value) {
  for (const char* entity : {"&quot;", "&lt;", "&gt;", "&amp;"})
    if (value.find(entity) != std::string::npos) return true;
  return false;
}

// "generator $ball, field y ("1+")", "global $score ("1+")".
std::string Describe(const StatementOrigin& origin) {
  std::string text = origin.generator ? tools::Translate("generator ") + origin.global
                                      : tools::Translate("global ") + origin.global;
  if (!origin.field.empty()) text += tools::Translate(", field ") + origin.field;
  if (origin.hasValue)
    text += " (\"" + origin.value + "\")";
  else if (origin.generator)
    text += tools::Translate(" of class ") + origin.className;
  return text;
}

// The statement a line of the collected script holds (without the
// checkpoint that follows it).
std::string StatementOfLine(const std::string& line) { return line.substr(0, line.rfind("\r\n$_exec_checkPoint=")); }

// Compiles the script; answers its faults, each put on the generator or
// global whose statement does not compile on its own. The statements are
// compiled one by one only when the whole fails. What fails only as a
// whole is put on the script's file when it was written, else on the page.
std::vector<PlacedError> CompileScript(const TGenIterator& script, TRTTI& cls, const std::string& scriptFile) {
  compiler::CompileError whole;
  if (!compiler::CompileClassText(cls, script.collector.Text(), false, &whole)) return {};
  std::vector<PlacedError> errors;
  std::set<std::tuple<std::string, int32_t, std::string>> said;
  const std::vector<std::string>& lines = script.collector.Lines();
  for (size_t i = 0; i < script.origins.size() && i + 1 < lines.size(); ++i) {
    if (!script.origins[i]) continue;
    const StatementOrigin& origin = *script.origins[i];
    TRTTI alone("eval");
    compiler::CompileError error;
    if (!compiler::CompileClassText(alone, lines.front() + "\r\n" + StatementOfLine(lines[i + 1]) + "\r\n", false,
                                    &error))
      continue;
    std::string text = Describe(origin) + ": " + error.message;
    if (HoldsMarkupEntity(origin.value))
      text += tools::Translate(" (a page writes a double quote inside a value as %22, < as %3c, > as %3e, % as %25)");
    // A generator whose name is at fault spoils each of its statements
    // (each failing in its own words): it is said once, for its first.
    if (said.emplace(origin.file, origin.offset, origin.field).second)
      errors.push_back({origin.file, origin.offset, text});
  }
  // A comment or string that one value opens and another closes.
  if (errors.empty()) {
    std::string text = tools::Translate("the page's generators do not compile: ") + whole.message;
    errors.push_back(scriptFile.empty() ? PlacedError{CurrentPagePath(), -1, text}
                                        : PlacedError{scriptFile, whole.offset, text});
  }
  return errors;
}

// Reports a fault of the page's script, at its place in the page when known.
void Report(const PlacedError& error, const std::string& text) {
  if (error.offset >= 0)
    tools::ReportErrorAt(text, error.file, error.offset, true);
  else
    tools::ReportError(text, nullptr, true);
}

}  // namespace

void TGenIterator::Collect(const std::string& statement, std::optional<StatementOrigin> origin) {
  collector.AddStatement(statement);
  origins.push_back(std::move(origin));
}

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
    Collect(global->name + "=" + global->valueText + ";", OriginOf(*global));
}

std::string PageScriptFile() { return TempFileFor(CurrentPagePath(), "i127_") + ".vorda"; }

std::vector<PlacedError> CheckPageScript() {
  std::unique_ptr<TGenIterator> script = BuildPageScript();
  TRTTI cls("eval");
  std::vector<PlacedError> errors = std::move(script->missingClasses);
  for (PlacedError& error : CompileScript(*script, cls, "")) errors.push_back(std::move(error));
  return errors;
}

int32_t ReportPageScriptFaults(TResource& page) {
  std::unique_ptr<TGenIterator> script = BuildPageScript(&page);
  TRTTI cls("eval");
  std::vector<PlacedError> errors = CompileScript(*script, cls, "");
  for (const PlacedError& error : errors) Report(error, FileNameOf(error.file) + ": " + error.text);
  return static_cast<int32_t>(errors.size());
}

bool GeneratePage() {
  std::string file = PageScriptFile();
  std::unique_ptr<TGenIterator> script = BuildPageScript();
  std::string text = script->collector.Text();
  // The script is made from the page and its classes every time: a kept one
  // would bring back objects and fields of a page or class edited since.
  // The file is written only when it changed.
  std::optional<std::string> found = platform::FindPathIgnoringCase(ToNativePath(file));
  platform::FileContent kept = found ? platform::ReadFile(*found) : platform::FileContent{};
  if (!kept.text || *kept.text != text) {
    tools::PrintLine(tools::Translate("Page Reconstruction"));
    // A temporary folder that cannot be written costs only the file: the
    // page still starts from the text just built.
    std::string failure;
    if (!ReplaceFileContent(file, text, &failure)) tools::ReportError(failure, nullptr, false);
  }
  // A generator of a class that does not exist only loses its object.
  for (const PlacedError& missing : script->missingClasses) Report(missing, missing.text);
  auto cls = std::make_unique<TRTTI>("eval");
  cls->sourcePath = file;
  compiler::PrintCompilingLine(*cls);
  std::vector<PlacedError> errors = CompileScript(*script, *cls, file);
  for (const PlacedError& error : errors) Report(error, FileNameOf(error.file) + ": " + error.text);
  if (!errors.empty() || !cls->compiled) return errors.empty();
  compiler::RunClassBodyOnce(std::move(cls));
  return true;
}

}  // namespace vorda
