// Speed of compiling classes the way start-up does: classes in the resource
// tree name their source files, and the initialisation passes read and
// compile them. The same amount of generated game code (100 KB, 1 MB, 5 MB)
// is compiled once as one large class and once as many small classes; the
// rate in bytes per second should not fall as the size grows.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "game_source.h"
#include "resources/class_file_cache.h"
#include "resources/class_sources.h"
#include "resources/paths.h"
#include "resources/resource_list.h"
#include "resources/resource_tree.h"
#include "runtime/classes/class_record.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// A small class holds one unit of generated code (about 1.2 KB).
constexpr size_t kSmallClassBytes = 1000;

constexpr const char* kClassHeader = "extends classes.lang.Object;\nnative draw;\nnative wobble;\n";

// Class sources of about `bytes` in all, each closed once it reaches
// `classBytes`.
std::vector<std::string> GeneratedClasses(size_t bytes, size_t classBytes) {
  std::vector<std::string> sources;
  size_t total = 0;
  int classStart = 0;
  for (int n = 0; total < bytes; ++n) {
    if (sources.empty() || sources.back().size() >= classBytes) {
      sources.emplace_back(kClassHeader);
      total += sources.back().size();
      classStart = n;
    }
    const std::string unit = bench::GameMethod(n) + bench::AccessorMethods(n, n > classStart ? n - 1 : n);
    sources.back() += unit;
    total += unit.size();
  }
  return sources;
}

size_t TotalSize(const std::vector<std::string>& sources) {
  size_t total = 0;
  for (const std::string& source : sources) total += source.size();
  return total;
}

// A resource tree as start-up builds it, with the kernel classes the
// generated code names and one class per generated source, each read from a
// file of its own.
class CompileTree {
 public:
  explicit CompileTree(const std::vector<std::string>& sources)
      : folder_(std::filesystem::temp_directory_path() / ("vorda_compile_bench_" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
    root_ = new TResourceList();
    root_->name = "kernel";
    SetRootResource(root_);
    AddList(*root_, "usrglobal");
    TResourceList& classes = AddList(*root_, "classes");
    AddClass(AddList(classes, "lang"), "Object", "native print;\n");
    TResourceList& game = AddList(classes, "game");
    AddClass(game, "Bullet", "extends classes.lang.Object;\n");
    AddClass(game, "Spark", "extends classes.lang.Object;\nconstructor make(x, y) { }\n");
    TResourceList& generated = AddList(*root_, "generated");
    for (size_t i = 0; i < sources.size(); ++i)
      generated_.push_back(&AddClass(generated, "Enemy" + std::to_string(i), sources[i]));
  }

  ~CompileTree() {
    SetRootResource(nullptr);
    delete root_;
    std::filesystem::remove_all(folder_);
  }

  CompileTree(const CompileTree&) = delete;
  CompileTree& operator=(const CompileTree&) = delete;

  // Runs the initialisation passes; false when a class did not compile.
  bool CompileAll() {
    try {
      return root_->Initialize();
    } catch (const std::exception&) {
      return false;
    }
  }

  // Makes the generated classes compile again at the next passes.
  void ForgetGenerated() {
    for (TRTTI* cls : generated_) cls->Reset();
  }

 private:
  static TResourceList& AddList(TResourceList& parent, const std::string& name) {
    auto* list = new TResourceList();
    list->name = name;
    parent.Add(list);
    return *list;
  }

  TRTTI& AddClass(TResourceList& parent, const std::string& name, const std::string& source) {
    const std::filesystem::path file = folder_ / (name + ".vorda");
    std::ofstream(file, std::ios::binary) << source;
    auto* cls = new TRTTI(name);
    cls->sourcePath = ToKernelPath(file.string());
    cls->RegisterAlias();
    parent.Add(cls);
    return *cls;
  }

  std::filesystem::path folder_;
  TResourceList* root_ = nullptr;
  std::vector<TRTTI*> generated_;
};

void CompileGenerated(benchmark::State& state, size_t classBytes) {
  static const bool installed = [] {
    // Printed lines ("Compiling ...") go nowhere; reports show what failed.
    tools::SetLogSink({[](std::string_view) {},
                       [](std::string_view report) {
                         std::fprintf(stderr, "%.*s\n", static_cast<int>(report.size()), report.data());
                       },
                       [](std::string_view) {}});
    InstallResourceServices();
    InstallCompiler();
    // Compiling is what is measured: no class file is read or written.
    ClassFilesEnabled() = false;
    return true;
  }();
  (void)installed;
  const std::vector<std::string> sources = GeneratedClasses(static_cast<size_t>(state.range(0)), classBytes);
  CompileTree tree(sources);
  for (auto _ : state) {
    state.PauseTiming();
    tree.ForgetGenerated();
    state.ResumeTiming();
    if (!tree.CompileAll()) {
      state.SkipWithError("a generated class did not compile");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(TotalSize(sources)));
  state.counters["classes"] = static_cast<double>(sources.size());
}

void BM_CompileOneLargeClass(benchmark::State& state) {
  CompileGenerated(state, std::numeric_limits<size_t>::max());
}
BENCHMARK(BM_CompileOneLargeClass)->Arg(100'000)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

void BM_CompileManySmallClasses(benchmark::State& state) { CompileGenerated(state, kSmallClassBytes); }
BENCHMARK(BM_CompileManySmallClasses)->Arg(100'000)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace vorda
