// The state of one class's compilation (`TContext`): where code generation
// is (class, method, pass), what the expression under construction wants,
// the writer of the code being written, and the break jumps of the
// innermost loop.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "compiler/program_writer.h"

namespace vorda {
class TResource;
class TRTTI;
class TNormalFunction;
}  // namespace vorda

namespace vorda::compiler {

// Where a target chain stands while its elements are compiled.
enum ChainState : uint8_t {
  kChainResolved = 0,   // a global value is resolved, nothing pushed yet
  kChainValue = 1,      // a value or pointer is on the stack
  kChainStart = 2,      // at the start of a chain
  kChainAfterSuper = 3, // after the word super
  kChainAfterThis = 4,  // after the word this
};

class TContext {
 public:
  TProgWriter* writer = nullptr;
  TResource* root = nullptr;          // names of classes and globals are looked up here
  TRTTI* cls = nullptr;               // the class being compiled
  TNormalFunction* function = nullptr;  // the method being compiled; none for the body
  bool wantReference = false;         // the target being compiled must leave a pointer
  uint8_t chainState = kChainStart;
  TResource* resolved = nullptr;      // the last dotted-name lookup's answer
  int32_t pass = 0;                   // 1: declarations, 2: code
  std::string resourceName;           // the last dotted name looked up
  const char* sourceStart = nullptr;
  int32_t statementOffset = 0;        // reported with a compile error
  std::vector<int32_t>* breakList = nullptr;  // breaks of the innermost loop
  TRTTI* implicitSuperclass = nullptr;  // for a class without "extends"

  // Raises a compile error for the class being compiled.
  [[noreturn]] void Fail(const std::string& text) const;
};

}  // namespace vorda::compiler
