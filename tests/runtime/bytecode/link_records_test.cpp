// The link records of compiled code: every instruction with the same opcode
// and the same name shares one element, elements stay in the order their
// first instruction was written, and names compare exactly.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "runtime/bytecode/compiled_info.h"
#include "runtime/bytecode/opcodes.h"

namespace vorda {
namespace {

// One AddLink call: an instruction with this opcode and name written at this offset.
struct LinkStep {
  int32_t opcode;
  const char* name;
  int32_t offset;
  bool moveListFirst = false;  // the writer hands its list over while writing
};

// The steps to apply in order, and the elements expected afterwards in first-written order.
struct LinkCase {
  const char* what;
  std::vector<LinkStep> steps;
  std::vector<TCInfoElem> elements;
};

// Printing only the description lets gtest name the failing case by it.
std::ostream& operator<<(std::ostream& out, const LinkCase& c) { return out << c.what; }

class LinkRecordTest : public ::testing::TestWithParam<LinkCase> {};

TEST_P(LinkRecordTest, GroupByOpcodeAndNameInFirstWrittenOrder) {
  TSymInfoList list;
  for (const LinkStep& step : GetParam().steps) {
    // Moving the list out and back before adding checks that grouping still finds the elements
    // made before the move.
    if (step.moveListFirst) {
      TSymInfoList moved = std::move(list);
      list = std::move(moved);
    }
    list.AddLink(step.opcode, step.name, step.offset);
  }
  // Elements come in the order of each element's first AddLink, and each holds its offsets in call
  // order.
  const std::vector<TCInfoElem>& elements = list.Elements();
  ASSERT_EQ(elements.size(), GetParam().elements.size());
  for (size_t i = 0; i < elements.size(); ++i) {
    EXPECT_EQ(elements[i].opcode, GetParam().elements[i].opcode) << i;
    EXPECT_EQ(elements[i].name, GetParam().elements[i].name) << i;
    EXPECT_EQ(elements[i].offsets, GetParam().elements[i].offsets) << i;
  }
}

// For example, in the first case "a" at 0, 24 and 36 shares one element. "b" follows as the second
// element because its first offset, 12, came after a's first. "$score", "$Score", "$scor" and ""
// are four elements, since names match only when identical.
INSTANTIATE_TEST_SUITE_P(
    Cases, LinkRecordTest,
    ::testing::Values(
        LinkCase{"one element per name, offsets in writing order",
                 {{Op_SCall, "a", 0}, {Op_SCall, "b", 12}, {Op_SCall, "a", 24}, {Op_SCall, "a", 36}},
                 {{Op_SCall, "a", {0, 24, 36}}, {Op_SCall, "b", {12}}}},
        LinkCase{"one name under two opcodes is two elements",
                 {{Op_DMemberValPtr, "x", 0}, {Op_DCall, "x", 8}, {Op_DMemberValPtr, "x", 20}},
                 {{Op_DMemberValPtr, "x", {0, 20}}, {Op_DCall, "x", {8}}}},
        LinkCase{"names compare exactly",
                 {{Op_Push, "$score", 0}, {Op_Push, "$Score", 12}, {Op_Push, "$scor", 24}, {Op_Push, "", 36}},
                 {{Op_Push, "$score", {0}}, {Op_Push, "$Score", {12}}, {Op_Push, "$scor", {24}}, {Op_Push, "", {36}}}},
        LinkCase{"a list handed over keeps grouping",
                 {{Op_SCall, "a", 0}, {Op_SCall, "a", 12, true}, {Op_SCall, "b", 24, true}},
                 {{Op_SCall, "a", {0, 12}}, {Op_SCall, "b", {24}}}}));

}  // namespace
}  // namespace vorda
