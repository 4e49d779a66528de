/*
 * Compiles class text and runs one-shot evaluations. CompileSource parses the text, then compiles
 * the tree into the class through a TContext. On either failure it marks the class failed, reports
 * at an offset and answers true. EvaluateText wraps a text in a new numbered class, compiles it
 * and runs its body once as a process. Afterwards the class is kept in the evaluation context only
 * while its instance is still held. TMultiEvaluator builds one text from statements, each followed
 * by an assignment of its index to $_exec_checkPoint.
 */
#include "compiler/source_evaluation.h"

#include <memory>

#include "compiler/compile_context.h"
#include "compiler/evaluation_context.h"
#include "compiler/parse_nodes.h"
#include "compiler/source_parse.h"
#include "platform/active_context.h"
#include "runtime/classes/class_record.h"
#include "runtime/globals.h"
#include "runtime/interpreter.h"
#include "runtime/objects.h"
#include "runtime/process.h"
#include "runtime/resource.h"
#include "runtime/runtime_error.h"
#include "tools/report/profile_section.h"
#include "tools/report/source_position.h"
#include "tools/report/system_log.h"

namespace vorda::compiler {
namespace {

EvaluationContext& Evaluations() { return ActiveContext<EvaluationContext>::Get(); }

// Evaluation classes whose instance something still refers to after the
// run (a process made on it, a global it was stored in).
std::vector<std::unique_ptr<TRTTI>>& KeptEvaluationClasses() { return Evaluations().keptClasses; }

// Without a relativeToBase service the path is used unchanged.
std::string RelativeToBase(const std::string& path) {
  return Services().relativeToBase ? Services().relativeToBase(path) : path;
}

// Compiles, reporting errors at places in `reportPath`; a failure is also
// described in `error` when given.
bool CompileSource(TRTTI& cls, std::string_view source, bool report, const std::string& reportPath,
                   CompileError* error = nullptr) {
  // The text ends at its first NUL.
  source = source.substr(0, std::min(source.size(), source.find('\0')));

  // The lambda closes the parse's profile section before compiling starts.
  TSourceParse parsed = [&] {
    tools::ProfileSection parsing(tools::kProfileCompileClass);
    return ParseSource(source);
  }();
  // True means failure here; the offset comes from the parse.
  if (!parsed.Ok()) {
    cls.failed = true;
    if (error) *error = {parsed.errorMessage, static_cast<int32_t>(parsed.errorOffset)};
    if (report) tools::ReportErrorAt(parsed.errorMessage, reportPath, static_cast<int32_t>(parsed.errorOffset), true);
    return true;
  }
  TContext context;
  context.root = RootResource();
  context.cls = &cls;
  // Offsets are measured from the start of the trimmed text.
  context.sourceStart = source.data();
  context.implicitSuperclass = Evaluations().implicitSuperclass;
  // Cleared first, so a failure left over from an earlier compile of the class does not stick.
  cls.failed = false;
  try {
    static_cast<TResList&>(*parsed.tree).Compile(context);
  } catch (const std::exception& exception) {
    cls.failed = true;
    // The offset is the statement offset the context held when the exception left compilation.
    if (error) *error = {exception.what(), context.statementOffset};
    if (report) tools::ReportErrorAt(exception.what(), reportPath, context.statementOffset, true);
    return true;
  }
  return false;
}

}  // namespace

void PrintCompilingLine(const TRTTI& cls) {
  // Paths leave the kernel in the native form.
  if (!cls.sourcePath.empty()) tools::PrintLine("Compiling " + tools::NativePath(RelativeToBase(cls.sourcePath)));
}

bool CompileClass(TRTTI& cls, std::string_view source, bool report) {
  PrintCompilingLine(cls);
  return CompileSource(cls, source, report, cls.sourcePath);
}

bool CompileClassText(TRTTI& cls, std::string_view source, bool report, CompileError* error) {
  return CompileSource(cls, source, report, cls.sourcePath, error);
}

int EvaluateText(std::string_view text, bool report) {
  tools::ProfileSection evaluating(tools::kProfileEvaluate);
  // Classes are named eval0, eval1, and so on, from a counter that only grows.
  auto cls = std::make_unique<TRTTI>("eval" + std::to_string(Evaluations().evaluations++));
  // The text is shown in reports as "<eval>", with lines and columns.
  const std::string name = "<eval>";
  tools::ScopedSourceText readable(name, text);
  // Answers 1 when compiling failed or the class did not end up compiled.
  if (CompileSource(*cls, text, report, name) || !cls->compiled) return 1;
  cls->sourcePath = name;  // for the traces of run-time errors
  return RunClassBodyOnce(std::move(cls));
}

int RunClassBodyOnce(std::unique_ptr<TRTTI> cls) {
  // The preemption flag is saved here and restored after the run, including after a caught
  // run-time error.
  bool preempted = Preempted();
  TfObject* self = NewInstance(cls.get());
  TValue selfValue = TValue::Make(vtObject, RefOfObject(self));
  int result = 0;
  try {
    TProcess* process = TProcess::Create(selfValue, {}, "");
    {
      tools::ProfileSection running(tools::kProfileRunEvaluation);
      while (!process->Halted && !AllProcessesHalted()) Run(process, kDefaultSliceSteps);
    }
    result = process->ResultCode;
    TProcess::Free(process);
  } catch (const ERuntimeError& error) {
    tools::ReportError(error.what(), nullptr, false);
    // A run-time error makes the result 2.
    result = 2;
  }
  Preempted() = preempted;
  // If the instance is still referenced, or finalizing it does not succeed, the class is kept
  // alive. Otherwise the class is destroyed on return.
  bool stillHeld = self->refCount > 0 || !FinalizeUnreferenced(self);
  if (stillHeld) KeptEvaluationClasses().push_back(std::move(cls));
  return result;
}

int EvaluationCounter() { return Evaluations().evaluations; }

void SetImplicitSuperclass(TRTTI* cls) { Evaluations().implicitSuperclass = cls; }

// The first line sets the superclass and the checkpoint to -1 before any statement.
TMultiEvaluator::TMultiEvaluator() : lines_{"extends Object; $_exec_checkPoint=-1;"} {}

void TMultiEvaluator::AddStatement(const std::string& text) {
  // The checkpoint is the line count so far, so the first statement added gets 1.
  lines_.push_back(text + "\r\n$_exec_checkPoint=" + std::to_string(lines_.size()) + ";");
}

std::string TMultiEvaluator::Text() const {
  std::string text;
  // Each line, including the last, ends with CRLF.
  for (const std::string& line : lines_) text += line + "\r\n";
  return text;
}

}  // namespace vorda::compiler
