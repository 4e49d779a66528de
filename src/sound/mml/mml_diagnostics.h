// Collecting the errors of one compilation: each distinct error once (a loop
// or a macro can meet the same fault many times), at most a bounded number
// kept, and handed out in source order.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "sound/mml/mml_compiler.h"

namespace vorda::mml {

// Where something stands in the source, both counted from 1.
struct SourcePlace {
  int32_t line = 1;
  int32_t column = 1;
};

class Diagnostics {
 public:
  // Errors shown to the user; one more says that there were too many.
  static constexpr size_t kShownErrors = 100;

  void Error(SourcePlace place, std::string message);
  bool Empty() const { return errors_.empty(); }
  size_t Count() const { return errors_.size(); }
  // The errors in source order (a stable sort: errors at one place keep the
  // order they were found in), cut to kShownErrors plus "too many errors".
  std::vector<MmlDiagnostic> InSourceOrder() const;

 private:
  // Distinct errors kept in all: enough to sort the first ones shown even
  // when later phases find errors earlier in the text, and bounded for
  // texts that are all errors.
  static constexpr size_t kKeptErrors = 10000;

  std::vector<MmlDiagnostic> errors_;
  std::set<std::tuple<int32_t, int32_t, std::string>> seen_;
};

}  // namespace vorda::mml
