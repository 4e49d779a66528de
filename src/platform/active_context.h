// A running kernel's state is split by layer: each layer that keeps state
// while a game runs defines its context (a plain struct in the layer's
// `*_context.h`), the kernel object owns one context of every layer, and
// the layer's code reaches the context of the kernel that is active through
// `ActiveContext<T>`. Activating a kernel points every layer at its
// contexts, so several kernels can live in one process, one of them running
// at a time (the tests make one per test); a layer never names the kernel.
#pragma once

#include <utility>

namespace vorda {

// Says that code needing a kernel ran with none active, and stops.
[[noreturn]] void NoActiveKernel(const char* context);

template <class Context>
class ActiveContext {
 public:
  // The active kernel's context of this layer. Code that runs with no
  // kernel at all (a program's own static set-up, a test without the test
  // main) must use Find: Get is on every hot path and checks only in debug
  // builds.
  static Context& Get() {
#ifndef NDEBUG
    if (!active_) NoActiveKernel(Context::kName);
#endif
    return *active_;
  }
  // The same, or nullptr when no kernel is active.
  static Context* Find() { return active_; }
  // Makes `context` the active one; answers the one it replaces.
  static Context* Swap(Context* context) { return std::exchange(active_, context); }

 private:
  // The one pointer per layer through which its code finds the running
  // kernel's state (set only by activating a kernel).
  static inline Context* active_ = nullptr;
};

}  // namespace vorda
