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

// The text of a class's source file (a kernel or native path), or nothing.
std::optional<std::string> ReadClassSource(const TRTTI& cls) {
  auto found = platform::FindPathIgnoringCase(tools::NativePath(cls.sourcePath));
  return found ? platform::ReadWholeFile(*found) : std::nullopt;
}

}  // namespace

void InstallCompiler() {
  SetClassCompiler([](TRTTI& cls) {
    std::optional<std::string> source = ReadClassSource(cls);
    if (!source) {
      cls.failed = true;
      tools::ReportError(cls.sourcePath + tools::Translate(" is not found."), nullptr, true);
      return;
    }
    compiler::CompileClass(cls, *source, true);
  });
  SetSourceEvaluator([](std::string_view source) { return compiler::EvaluateText(source, true) == 0; });
}

}  // namespace vorda
