// The note table comes from the periods of a home computer's sound chip,
// whose clock (7,330,908,160 in units of 1/65,536) divided by a period is
// the note's frequency in phase steps; the sine table uses the constant
// 6.2831852 for 2π, as the tables of that chip's players did.
#include "sound/synth_tables.h"

#include <cmath>

namespace vorda {
namespace {

constexpr int32_t kPeriods[kNoteCount] = {
    3421, 3228, 3047, 2876, 2715, 2562, 2419, 2283, 2155, 2034, 1920, 1812, 1711, 1614, 1524, 1438,
    1358, 1281, 1210, 1142, 1078, 1017, 960,  906,  855,  807,  762,  719,  679,  641,  605,  571,
    539,  509,  480,  453,  428,  404,  381,  360,  339,  320,  302,  285,  269,  254,  240,  227,
    214,  202,  190,  180,  170,  160,  151,  143,  135,  127,  120,  113,  107,  101,  95,   90,
    85,   80,   76,   71,   67,   64,   60,   57,   53,   50,   48,   45,   42,   40,   38,   36,
    34,   32,   30,   28,   27,   25,   24,   22,   21,   20,   19,   18,   17,   16,   15,   14};

constexpr uint64_t kChipClock = 7330908160ull;

std::array<uint32_t, kNoteCount> MakeNoteIncrements() {
  std::array<uint32_t, kNoteCount> table{};
  for (int32_t n = 0; n < kNoteCount; ++n) {
    // Nearest integer of clock × 65536 / (period × 44100), in exact integers.
    uint64_t numerator = kChipClock * 65536u;  // 4.8e14: far inside 64 bits
    uint64_t denominator = static_cast<uint64_t>(kPeriods[n]) * 44100u;
    table[n] = static_cast<uint32_t>((numerator + denominator / 2) / denominator);
  }
  return table;
}

std::array<int8_t, kSineLength> MakeSineTable() {
  std::array<int8_t, kSineLength> table{};
  for (int32_t k = 0; k < kSineLength; ++k)
    table[k] = static_cast<int8_t>(std::lround(std::sin(k * 6.2831852 / kSineLength) * 127.0));
  return table;
}

}  // namespace

const std::array<uint32_t, kNoteCount>& NoteIncrements() {
  static const std::array<uint32_t, kNoteCount> table = MakeNoteIncrements();
  return table;
}

const std::array<int8_t, kSineLength>& SineTable() {
  static const std::array<int8_t, kSineLength> table = MakeSineTable();
  return table;
}

EnvelopeTable DefaultEnvelopes() {
  EnvelopeTable table{};
  for (auto& envelope : table)
    for (int32_t j = 0; j < kEnvelopeSteps; ++j) envelope[j] = static_cast<uint8_t>((31 - j) / 2);
  return table;
}

}  // namespace vorda
