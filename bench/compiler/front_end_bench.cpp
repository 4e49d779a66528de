// Speed of the language front end on 100 KB, 1 MB and 5 MB of typical class
// source: tokenizing alone, and tokenizing, dropping comments and parsing.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "game_source.h"
#include "compiler/language_definition.h"
#include "compiler/source_parse.h"

namespace {

using namespace vorda::compiler;

// About `bytes` of class source, made once per size.
const std::string& Source(benchmark::State& state) {
  // One text per size argument, kept for the program's life, so both benchmarks share it and
  // building it stays outside the timed loop.
  static std::map<int64_t, std::string> sources;
  std::string& text = sources[state.range(0)];
  // A new map entry starts empty, and a built text never is, so each size is built only once.
  if (text.empty()) {
    text = "extends classes.lang.Object;\nnative draw;\n";
    // Whole methods are appended until the size is reached, so the text may overrun the argument
    // by part of one method.
    for (int n = 0; text.size() < static_cast<size_t>(state.range(0)); ++n) text += vorda::bench::GameMethod(n);
  }
  return text;
}

void BM_Tokenize(benchmark::State& state) {
  const std::string& source = Source(state);
  for (auto _ : state) {
    auto tokens = LanguageGramlet().Lex(source);
    benchmark::DoNotOptimize(tokens->Count());
  }
  // The rate uses the real text size: ten turns over a 1,000,040-byte text count 10,000,400 bytes.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_Tokenize)->Arg(100'000)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

void BM_TokenizeAndParse(benchmark::State& state) {
  const std::string& source = Source(state);
  for (auto _ : state) {
    TSourceParse parsed = ParseSource(source);
    if (!parsed.Ok()) state.SkipWithError("the generated source does not parse");
    benchmark::DoNotOptimize(parsed.tree.get());
    // Both counters are overwritten each turn, so they report the last parse.
    state.counters["tokens"] = static_cast<double>(parsed.tokens->Count());
    state.counters["nodes"] = static_cast<double>(LiveResultNodeCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_TokenizeAndParse)->Arg(100'000)->Arg(1'000'000)->Arg(5'000'000)->Unit(benchmark::kMillisecond);

}  // namespace
