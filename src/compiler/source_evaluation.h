// The compiler's entry points for the rest of the kernel: compiling one class
// from its source text (the caller reads the text: the compiler touches no
// file), and evaluating a piece of script text once as a
// throw-away class whose body runs to its end in a process of its own. Also
// the builder of evaluation texts with progress checkpoints.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vorda {
class TRTTI;
}

namespace vorda::compiler {

// Compiles the class from `source`. Answers true when it FAILED (a syntax or
// compile error, reported when `report` is set, with the class's source path
// and the byte offset). A class whose superclass is not compiled yet answers
// false and stays uncompiled, to be compiled again in a later pass.
bool CompileClass(TRTTI& cls, std::string_view source, bool report);

// The line "Compiling " + the source path relative to the base directory,
// printed for a class compiled from its source file (or read from its
// class file in its stead).
void PrintCompilingLine(const TRTTI& cls);

// What made a compile fail: the message (without the source's name) and
// the byte offset in the source text where it was found.
struct CompileError {
  std::string message;
  int32_t offset = 0;
};

// Compiles a class from a text that is not read from its source path (the
// path only names it in reports), without the "Compiling" line. A failure
// is also described in `error` when given, whether reported or not.
bool CompileClassText(TRTTI& cls, std::string_view source, bool report, CompileError* error = nullptr);

// Compiles `text` as a class "eval<n>" and runs its body to the end on a new
// instance. Answers 1 when it did not compile, otherwise the process's result
// code (0 normal, 2 ended by a run-time error, which was reported).
int EvaluateText(std::string_view text, bool report);

// Runs the body of a compiled class to its end on a new instance, in a
// process of its own and in slices, leaving the preemption flag as it was;
// then finalises the instance. The class is freed, unless the instance is
// still held after the run (freeing it would leave that reference pointing at
// freed memory): then it stays for the rest of the run. Answers the process's
// result code (0 normal, 2 ended by a run-time error, which was reported).
int RunClassBodyOnce(std::unique_ptr<TRTTI> cls);

// The number of evaluations so far (the next temporary class's number).
int EvaluationCounter();

// The superclass given to classes compiled from now on that have no
// "extends" clause (nullptr: none). The script runner sets the root class.
void SetImplicitSuperclass(TRTTI* cls);

// Builds an evaluation text that records, after each statement, how far it
// got in the global $_exec_checkPoint.
class TMultiEvaluator {
 public:
  TMultiEvaluator();
  void AddStatement(const std::string& text);
  std::string Text() const;
  const std::vector<std::string>& Lines() const { return lines_; }

 private:
  std::vector<std::string> lines_;
};

}  // namespace vorda::compiler
