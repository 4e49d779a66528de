// The runtime's part of a kernel: the interpreter's state (the running
// process, how deep runs nest, the step cap, preemption, the last report),
// the processes' defaults, the root of the resource tree and the services
// resources ask of the layer above, the classes the runtime depends on, the
// alias table, the hooks through which the layers above compile, find and
// evaluate, the automatic collection's policy and the random generator.
//
// What every kernel of the process shares stays outside: the value arena,
// the object pools and their collector, native handles, interned symbols,
// the memory budget (memory is the process's, as the C heap is).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/active_context.h"
#include "runtime/classes/alias.h"
#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/classes/kernel_classes.h"
#include "runtime/collection_policy.h"
#include "runtime/collector.h"
#include "runtime/globals.h"
#include "runtime/natives/random_generator.h"
#include "runtime/process.h"
#include "runtime/resource.h"

namespace vorda {

struct RuntimeContext {
  static constexpr const char* kName = "runtime";

  RuntimeContext() = default;
  RuntimeContext(const RuntimeContext&) = delete;
  RuntimeContext& operator=(const RuntimeContext&) = delete;
  ~RuntimeContext();  // frees the spare process

  // The interpreter.
  TProcess* current = nullptr;  // the process whose slice is running
  int32_t nestedRuns = 0;       // runs nest: a native runs a process, a snippet is evaluated
  uint64_t runTimeErrors = 0;
  int32_t stepCap = kDefaultSliceSteps;
  bool preempted = false;
  std::string lastReported;
  // Called when the step cap runs out; answers true when the slice goes on
  // with its own budget (the debugger only looked at the instruction).
  std::function<bool()> debuggerStop;
  // Called with the message before a run-time error ends the current
  // process (the debugger may stop there); unset, the error just ends it.
  std::function<void(const std::string&)> errorStop;
  uint64_t compiledCodeSerial = 0;  // the last TCompiledInfo::Serial given
  std::function<void()> refreshTick;  // what the root class's "_n_refresh" does
  bool haltRequested = false;
  bool breakRequested = false;  // "breakExec" ran: the debugger stops whatever it watches for  // the program ends: no process runs any more

  // Processes.
  int32_t defaultStackSize = 1024;
  TProcess* spare = nullptr;  // a freed process kept for the next Create

  // The resource tree.
  TResource* root = nullptr;
  ResourceServices resourceServices;

  // Classes.
  KernelClasses coreClasses;
  TAlias aliases;
  bool aliasRegistration = true;
  ClassCompiler classCompiler;
  ClassFinder classFinder;
  GlobalResolver globalResolver;
  SourceEvaluator sourceEvaluator;

  // The collector's options and totals for this kernel (the collector and
  // the heap it sweeps are the process's).
  CollectionPolicy collection;
  bool collectorCheckMode = false;
  bool sweepLogging = true;
  std::function<void(const std::string&)> checkReporter;
  CollectionTotals collectionTotals;
  TRandomGenerator random;
};

// The active kernel's runtime.
inline RuntimeContext& Runtime() { return ActiveContext<RuntimeContext>::Get(); }

}  // namespace vorda
