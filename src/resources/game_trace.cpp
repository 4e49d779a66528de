/*
 * Copies the current script process's trace, dropping each frame whose path lies inside the
 * program folder's "\kernel" folder and keeping the rest in order. Without a process the list
 * stays empty.
 */
#include "resources/game_trace.h"

#include <string>

#include "resources/paths.h"
#include "runtime/native_interface.h"
#include "runtime/process.h"

namespace vorda {

tools::TTraceList GameTrace() {
  tools::TTraceList trace;
  TProcess* process = CurrentProcessForNatives();
  if (!process) return trace;
  tools::TTraceList whole = process->Trace();
  const std::string library = ProgramFolder() + "\\kernel";
  for (size_t i = 0; i < whole.Count(); ++i) {
    const tools::TTraceList::Entry& entry = whole.EntryAt(i);
    if (!IsInside(entry.path, library)) trace.AddEntry(entry.path, entry.position);
  }
  return trace;
}

}  // namespace vorda
