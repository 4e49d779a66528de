// What the benchmarks on compiled source share: the kernel library started
// once per program, and classes compiled from source text kept for the
// program's life.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>

#include "compiler/source_evaluation.h"
#include "kernel/startup.h"
#include "resources/program_folder.h"
#include "resources/resource_tree.h"
#include "runtime/classes/class_record.h"
#include "runtime/classes/kernel_classes.h"
#include "tools/report/system_log.h"

namespace vorda {

inline void StartKernelOnce() {
  static const bool started = [] {
    tools::SetEchoToConsole(false);
    ProgramFolderSearch search = FindProgramFolder("");
    if (!search.folder || !StartKernelLibrary(*search.folder)) {
      std::fprintf(stderr, "bench: the kernel library did not start\n");
      std::abort();
    }
    compiler::SetImplicitSuperclass(CoreClasses().object);
    return true;
  }();
  (void)started;
}

// A class compiled from `source`, kept for the program's life (compiled on
// the first call for a name).
inline TRTTI* CompileOnce(const char* name, const char* source) {
  static std::map<std::string, TRTTI*> compiled;
  if (auto found = compiled.find(name); found != compiled.end()) return found->second;
  StartKernelOnce();
  auto* cls = new TRTTI(name);
  RootResource()->Add(cls);
  if (compiler::CompileClassText(*cls, source, true) || !cls->compiled) {
    std::fprintf(stderr, "bench: %s did not compile\n", name);
    std::abort();
  }
  compiled[name] = cls;
  return cls;
}

}  // namespace vorda
