// Speed of the language front end on about 1 MB of typical class source:
// tokenizing alone, and tokenizing, dropping comments and parsing.
#include <benchmark/benchmark.h>

#include <string>

#include "compiler/language_definition.h"
#include "compiler/source_parse.h"

namespace {

using namespace vorda::compiler;

// One method of ordinary game code: locals, loops, conditions, calls,
// member chains, strings and comments. `n` varies the names.
std::string Method(int n) {
  const std::string id = std::to_string(n);
  return "// moves enemy group " + id + " one step\n"
         "function step" + id + "(dx, dy, speed) {\n"
         "  var i, e, hit, count;\n"
         "  count = 0;\n"
         "  for (i = 0; i < enemies.size(); i++) {\n"
         "    e = enemies.get(i);\n"
         "    if (e.alive && !e.frozen) {\n"
         "      e.x += dx * speed + wobble(i, " + id + ") % 3;\n"
         "      e.y -= (dy - 1.5) / 2;\n"
         "      hit = e is classes.game.Bullet || e.hp <= 0;\n"
         "    } else {\n"
         "      e.respawn(\"enemy" + id + "\", new classes.game.Spark(e.x, e.y));\n"
         "    }\n"
         "    count++;\n"
         "  }\n"
         "  /* scan the list again for anything that left the screen */\n"
         "  for (e in enemies) if (e.x < 0 || e.x > 640) e.die();\n"
         "  while (count > 10) { count -= 10; if (count == 3) break; }\n"
         "  $score = $score + count * 100;\n"
         "  return count;\n"
         "}\n";
}

const std::string& Source() {
  static const std::string source = [] {
    std::string text = "extends classes.lang.Object;\nnative draw;\n";
    for (int n = 0; text.size() < 1000000; ++n) text += Method(n);
    return text;
  }();
  return source;
}

void BM_Tokenize(benchmark::State& state) {
  const std::string& source = Source();
  for (auto _ : state) {
    auto tokens = LanguageGramlet().Lex(source);
    benchmark::DoNotOptimize(tokens->Count());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_Tokenize)->Unit(benchmark::kMillisecond);

void BM_TokenizeAndParse(benchmark::State& state) {
  const std::string& source = Source();
  for (auto _ : state) {
    TSourceParse parsed = ParseSource(source);
    if (!parsed.Ok()) state.SkipWithError("the generated source does not parse");
    benchmark::DoNotOptimize(parsed.tree.get());
    state.counters["tokens"] = static_cast<double>(parsed.tokens->Count());
    state.counters["nodes"] = static_cast<double>(LiveResultNodeCount());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(source.size()));
}
BENCHMARK(BM_TokenizeAndParse)->Unit(benchmark::kMillisecond);

}  // namespace
