/*
 * Keeps at most kKeptErrors errors, dropping repeats of one place and message, and hands them out
 * by place, cut to kShownErrors plus a closing "too many errors".
 */
#include "sound/mml/mml_diagnostics.h"

#include <algorithm>

namespace vorda::mml {

void Diagnostics::Error(SourcePlace place, std::string message) {
  if (errors_.size() >= kKeptErrors) return;
  if (!seen_.emplace(place.line, place.column, message).second) return;
  errors_.push_back({place.line, place.column, std::move(message)});
}

std::vector<MmlDiagnostic> Diagnostics::InSourceOrder() const {
  std::vector<MmlDiagnostic> sorted = errors_;
  // Stable, so errors at one place keep the order they were reported in.
  std::stable_sort(sorted.begin(), sorted.end(), [](const MmlDiagnostic& a, const MmlDiagnostic& b) {
    return a.line != b.line ? a.line < b.line : a.column < b.column;
  });
  if (sorted.size() > kShownErrors) {
    // The marker takes the place of the first error cut off.
    const MmlDiagnostic next = sorted[kShownErrors];
    sorted.resize(kShownErrors);
    sorted.push_back({next.line, next.column, "too many errors"});
  }
  return sorted;
}

}  // namespace vorda::mml
