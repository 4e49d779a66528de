/*
 * Keeps entries in a bounded deque, dropping the oldest once it is full. Every change bumps the
 * revision, and only errors raise the error and unseen counts.
 */
#include "tools/console_log.h"

namespace vorda::tools {

void ConsoleLog::AddPrinted(std::string_view utf8Line) {
  Add(ConsoleEntry{ConsoleEntry::Kind::Printed, std::string(utf8Line), {}});
}

void ConsoleLog::AddError(const ErrorReport& report) {
  Add(ConsoleEntry{ConsoleEntry::Kind::Error, report.text, report.places});
  ++errors_;
  ++unseen_;
}

void ConsoleLog::Add(ConsoleEntry entry) {
  // The constructor makes the capacity at least 1, so a full log always has an entry to drop.
  if (entries_.size() == capacity_) entries_.pop_front();
  entries_.push_back(std::move(entry));
  ++revision_;
}

void ConsoleLog::Clear() {
  entries_.clear();
  errors_ = 0;
  unseen_ = 0;
  ++revision_;
}

std::string ConsoleLog::AllText() const {
  std::string text;
  for (const ConsoleEntry& entry : entries_) text += entry.text + "\n";
  return text;
}

}  // namespace vorda::tools
