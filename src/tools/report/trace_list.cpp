/*
 * Keeps one process-wide count of the trace entries held by all TTraceList objects. Copying,
 * assigning, adding, clearing and destroying each adjust it, and LiveEntries reports it.
 */
#include "tools/report/trace_list.h"

namespace vorda::tools {
namespace {
int64_t g_liveEntries = 0;
}

TTraceList::TTraceList(const TTraceList& other) : entries_(other.entries_) {
  g_liveEntries += static_cast<int64_t>(entries_.size());
}

TTraceList& TTraceList::operator=(const TTraceList& other) {
  // Without this check, self-assignment would clear the entries before copying them.
  if (this != &other) {
    // The old entries are subtracted first so the count stays equal to the sum of all live lists.
    ClearEntries();
    entries_ = other.entries_;
    g_liveEntries += static_cast<int64_t>(entries_.size());
  }
  return *this;
}

TTraceList::~TTraceList() { ClearEntries(); }

void TTraceList::AddEntry(std::string path, int32_t position) {
  entries_.push_back({std::move(path), position});
  ++g_liveEntries;
}

void TTraceList::ClearEntries() {
  g_liveEntries -= static_cast<int64_t>(entries_.size());
  entries_.clear();
}

int64_t TTraceList::LiveEntries() { return g_liveEntries; }

}  // namespace vorda::tools
