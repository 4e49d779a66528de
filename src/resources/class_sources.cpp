#include "resources/class_sources.h"

#include <optional>
#include <string>

#include "compiler/class_file.h"
#include "compiler/source_evaluation.h"
#include "resources/class_file_cache.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "runtime/classes/class_record.h"
#include "runtime/globals.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// The text of a class's source file (a kernel or native path) as kernel
// text (a file saved in UTF-8 is converted to Shift-JIS), or why it could
// not be read; `nativePath` receives the file found.
platform::FileContent ReadClassSource(const TRTTI& cls, std::string& nativePath) {
  auto found = platform::FindPathIgnoringCase(tools::NativePath(cls.sourcePath));
  if (!found) return {std::nullopt, platform::ReadFailure::Missing};
  nativePath = *found;
  platform::FileContent content = platform::ReadFile(*found);
  if (content.text) content.text = platform::ToKernelText(*content.text);
  return content;
}

// Why a class has no source text, told with the class (for a list of
// errors) or with its file (for a report). A class tag without "src" (a
// page cut inside the tag) names no file.
std::string UnreadableSourceText(const TRTTI& cls, platform::ReadFailure failure, bool withClass) {
  if (cls.sourcePath.empty())
    return tools::Translate("Class ") + "\"" + cls.name + "\"" + tools::Translate(" names no source file.");
  std::string why = tools::Translate(platform::ReadFailureText(failure));
  return withClass ? tools::Translate("the source of class ") + cls.name + why : tools::NativePath(cls.sourcePath) + why;
}

}  // namespace

void CompileClassFromSource(TRTTI& cls, std::vector<PlacedError>* errors) {
  std::string nativePath;
  platform::FileContent source = ReadClassSource(cls, nativePath);
  if (!source.text) {
    cls.failed = true;
    if (errors)
      errors->push_back({cls.sourcePath, -1, UnreadableSourceText(cls, source.failure, true)});
    else
      tools::ReportError(UnreadableSourceText(cls, source.failure, false), nullptr, true);
    return;
  }
  cls.sourceStamp = compiler::HashSourceText(*source.text);
  // A class file that matches the source spares the compile.
  compiler::PrintCompilingLine(cls);
  if (LoadClassFile(cls, nativePath, *source.text)) return;
  compiler::CompileError error;
  if (compiler::CompileClassText(cls, *source.text, !errors, &error) && errors)
    errors->push_back({cls.sourcePath, error.offset, error.message});
  StoreClassFile(cls, nativePath, *source.text);
}

void InstallCompiler() {
  SetClassCompiler([](TRTTI& cls) { CompileClassFromSource(cls); });
  SetSourceEvaluator([](std::string_view source) { return compiler::EvaluateText(source, true) == 0; });
}

bool SourceChangedSinceCompile(const TRTTI& cls) {
  std::string nativePath;
  platform::FileContent source = ReadClassSource(cls, nativePath);
  return !source.text || compiler::HashSourceText(*source.text) != cls.sourceStamp;
}

bool CheckClassSource(const TRTTI& cls) {
  std::string nativePath;
  platform::FileContent source = ReadClassSource(cls, nativePath);
  if (!source.text) {
    tools::ReportError(UnreadableSourceText(cls, source.failure, false), nullptr, true);
    return false;
  }
  TRTTI trial(cls.name);
  trial.sourcePath = cls.sourcePath;
  compiler::CompileClassText(trial, *source.text, true);
  return !trial.failed;
}

}  // namespace vorda
