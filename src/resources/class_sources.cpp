#include "resources/class_sources.h"

#include <optional>
#include <string>

#include "compiler/source_evaluation.h"
#include "platform/file_system.h"
#include "runtime/classes/class_record.h"
#include "runtime/globals.h"
#include "tools/report/messages.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// The text of a class's source file (a kernel or native path), or why it
// could not be read.
platform::FileContent ReadClassSource(const TRTTI& cls) {
  auto found = platform::FindPathIgnoringCase(tools::NativePath(cls.sourcePath));
  if (!found) return {std::nullopt, platform::ReadFailure::Missing};
  return platform::ReadFile(*found);
}

}  // namespace

void InstallCompiler() {
  SetClassCompiler([](TRTTI& cls) {
    platform::FileContent source = ReadClassSource(cls);
    if (!source.text) {
      cls.failed = true;
      tools::ReportError(cls.sourcePath + tools::Translate(platform::ReadFailureText(source.failure)), nullptr, true);
      return;
    }
    compiler::CompileClass(cls, *source.text, true);
  });
  SetSourceEvaluator([](std::string_view source) { return compiler::EvaluateText(source, true) == 0; });
}

}  // namespace vorda
