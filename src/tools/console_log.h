// What the console window shows: the lines scripts printed and the errors
// reported, newest last, with each error's place in its source. It keeps
// the newest lines only (a game that prints every frame must not fill the
// memory), counts the errors since it was last cleared, and remembers which
// of them the user has not looked at yet.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "tools/report/system_log.h"

namespace vorda::tools {

struct ConsoleEntry {
  enum class Kind { Printed, Error };
  Kind kind = Kind::Printed;
  std::string text;                 // UTF-8; an error's whole report
  std::vector<std::string> places;  // an error's file:line:column, innermost first
};

class ConsoleLog {
 public:
  static constexpr size_t kDefaultCapacity = 5000;
  explicit ConsoleLog(size_t capacity = kDefaultCapacity) : capacity_(capacity == 0 ? 1 : capacity) {}

  void AddPrinted(std::string_view utf8Line);
  void AddError(const ErrorReport& report);

  const std::deque<ConsoleEntry>& Entries() const { return entries_; }
  // Errors added since the last Clear (also those no longer kept).
  int32_t ErrorCount() const { return errors_; }
  // Errors added since the user last looked (MarkSeen).
  int32_t UnseenErrors() const { return unseen_; }
  void MarkSeen() { unseen_ = 0; }
  void Clear();
  // Grows by one with every change, so a window knows when to scroll down.
  uint64_t Revision() const { return revision_; }
  // Every entry as plain text, one line per printed line, for the clipboard.
  std::string AllText() const;

 private:
  void Add(ConsoleEntry entry);

  size_t capacity_;
  std::deque<ConsoleEntry> entries_;
  int32_t errors_ = 0;
  int32_t unseen_ = 0;
  uint64_t revision_ = 0;
};

}  // namespace vorda::tools
