/*
 * Reads one directive line into the program: the version, or a waveform, envelope or sample-slot
 * definition appended to program.definitions. ReadDirective wraps the line in a short-lived
 * DirectiveReader whose TextScanner reports every fault to the diagnostics. Run reads the name
 * after '#' and hands off to one reader per directive. A directive whose number or values fail a
 * check adds nothing, while text left after #version or #sample is reported and the value is still
 * kept. Duplicates are found by searching the definitions read from earlier lines.
 */
#include "sound/mml/mml_directives.h"

#include <optional>
#include <string>
#include <vector>

#include "sound/mml/mml_text_scanner.h"

namespace vorda::mml {
namespace {

// The exact count #wave needs, the most levels #envelope takes, and the cap on how many values
// Values collects.
constexpr int32_t kWaveValues = 32;
constexpr int32_t kEnvelopeLevels = 32;
constexpr int32_t kNoiseWaveform = 95;
// Sample slots run from 96 to 111; a number outside them fails inside scan_.Number.
constexpr int32_t kFirstSampleSlot = 96;
constexpr int32_t kLastSampleSlot = 111;

class DirectiveReader {
 public:
  DirectiveReader(std::string_view line, int32_t lineNumber, Program& program, Diagnostics& diagnostics)
      : scan_(line, lineNumber, 1, diagnostics), program_(program) {}

  void Run() {
    const SourcePlace at = scan_.Place();
    scan_.Take();  // '#'
    const std::string name(scan_.Name());
    if (name == "version") return Version(at);
    if (name == "wave") return Wave(at);
    if (name == "envelope") return Envelope(at);
    if (name == "sample") return Sample(at);
    scan_.Error(at, "unknown directive #" + name);
  }

 private:
  // Spaces, tabs and commas between a directive's values; answers whether
  // anything but a comment follows.
  bool SkipSeparators() {
    // Any mix of spaces, tabs and commas is one separator, so "1,,2" and "1, 2" read alike.
    for (;;) {
      if (!scan_.SkipSpaces()) return false;
      if (!scan_.TakeIf(',')) return true;
    }
  }

  // Nothing may follow the directive's values but a comment.
  void ExpectEnd(SourcePlace at, std::string_view directive) {
    // Only reports: the caller goes on and still stores what it read.
    if (SkipSeparators()) scan_.Error(at, "unexpected text after " + std::string(directive));
  }

  // Numbers clash only within one kind: waveform 3 and envelope 3 may both exist.
  bool AlreadyDefined(Definition::Kind kind, int32_t number) const {
    for (const Definition& d : program_.definitions)
      if (d.kind == kind && d.number == number) return true;
    return false;
  }

  void Version(SourcePlace at) {
    // Checked before anything is read, so the first #version's value stays.
    if (program_.versionGiven) {
      scan_.Error(at, "#version is given twice");
      return;
    }
    SkipSeparators();
    std::optional<int32_t> version = scan_.Number(at, "#version", "the version", 0, 2147483647);
    if (!version) return;
    ExpectEnd(at, "#version");
    program_.version = *version;
    program_.versionGiven = true;
  }

  // Numbers in [low, high] up to the end of the line; nothing after an error.
  std::optional<std::vector<uint8_t>> Values(SourcePlace at, std::string_view directive, std::string_view what,
                                             int32_t high) {
    std::vector<uint8_t> values;
    while (SkipSeparators()) {
      if (!scan_.PeekDigit()) {
        scan_.Error(at, "unexpected text after " + std::string(directive));
        return std::nullopt;
      }
      std::optional<int32_t> value = scan_.Number(at, directive, what, 0, high);
      if (!value) return std::nullopt;
      // Far more than any directive takes: stop counting a runaway line.
      if (values.size() > kWaveValues) break;
      values.push_back(static_cast<uint8_t>(*value));
    }
    return values;
  }

  void Wave(SourcePlace at) {
    SkipSeparators();
    std::optional<int32_t> number = scan_.Number(at, "#wave", "the waveform", 0, kNoiseWaveform);
    if (!number) return;
    // 95 passes the range read above only so that this message, not a range error, is given.
    if (*number == kNoiseWaveform) {
      scan_.Error(at, "waveform 95 is noise and cannot be defined");
      return;
    }
    std::optional<std::vector<uint8_t>> values = Values(at, "#wave", "a wave value", 255);
    if (!values) return;
    if (values->size() != kWaveValues) {
      scan_.Error(at, "#wave needs a waveform number and 32 values");
      return;
    }
    // Checked after the values, so a faulty repeat reports its own fault rather than being defined
    // twice.
    if (AlreadyDefined(Definition::Kind::Wave, *number)) {
      scan_.Error(at, "waveform " + std::to_string(*number) + " is defined twice");
      return;
    }
    program_.definitions.push_back({Definition::Kind::Wave, at, *number, std::move(*values), {}});
  }

  void Envelope(SourcePlace at) {
    SkipSeparators();
    std::optional<int32_t> number = scan_.Number(at, "#envelope", "the envelope", 0, 15);
    if (!number) return;
    std::optional<std::vector<uint8_t>> levels = Values(at, "#envelope", "an envelope level", 15);
    if (!levels) return;
    if (levels->empty() || levels->size() > kEnvelopeLevels) {
      scan_.Error(at, "#envelope needs an envelope number and 1 to 32 levels");
      return;
    }
    if (AlreadyDefined(Definition::Kind::Envelope, *number)) {
      scan_.Error(at, "envelope " + std::to_string(*number) + " is defined twice");
      return;
    }
    // The last level holds to the end of the 32 steps.
    levels->resize(kEnvelopeLevels, levels->back());
    program_.definitions.push_back({Definition::Kind::Envelope, at, *number, std::move(*levels), {}});
  }

  void Sample(SourcePlace at) {
    SkipSeparators();
    std::optional<int32_t> slot = scan_.Number(at, "#sample", "the sample slot", kFirstSampleSlot, kLastSampleSlot);
    if (!slot) return;
    // SkipSeparators answers false when the line ends right after the slot number.
    if (!SkipSeparators() || scan_.Peek() != '"') {
      scan_.Error(at, "#sample needs a slot number and a file name in double quotes");
      return;
    }
    std::optional<std::string> file = scan_.QuotedText(at);
    if (!file) return;
    // Empty quotes get the same message as missing ones.
    if (file->empty()) {
      scan_.Error(at, "#sample needs a slot number and a file name in double quotes");
      return;
    }
    // Trailing text is reported, but the sample is still added below.
    ExpectEnd(at, "#sample");
    if (AlreadyDefined(Definition::Kind::Sample, *slot)) {
      scan_.Error(at, "sample slot " + std::to_string(*slot) + " is loaded twice");
      return;
    }
    program_.definitions.push_back({Definition::Kind::Sample, at, *slot, {}, std::move(*file)});
  }

  TextScanner scan_;
  Program& program_;
};

}  // namespace

void ReadDirective(std::string_view line, int32_t lineNumber, Program& program, Diagnostics& diagnostics) {
  DirectiveReader(line, lineNumber, program, diagnostics).Run();
}

}  // namespace vorda::mml
