// A trace list: the source positions that go with an error report or a
// printed line, innermost call first. Each entry is a source file path (kernel
// form) and a byte position in that source.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vorda::tools {

class TTraceList {
 public:
  struct Entry {
    std::string path;
    int32_t position = 0;
  };

  TTraceList() = default;
  TTraceList(const TTraceList& other);
  TTraceList& operator=(const TTraceList& other);
  ~TTraceList();

  void AddEntry(std::string path, int32_t position);
  const Entry& EntryAt(size_t i) const { return entries_[i]; }
  size_t Count() const { return entries_.size(); }
  void ClearEntries();

  // Entries alive in all lists: part of the runtime's block statistics.
  static int64_t LiveEntries();

 private:
  std::vector<Entry> entries_;
};

}  // namespace vorda::tools
