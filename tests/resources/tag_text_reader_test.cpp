// The tag-text reader and how it differs from the resource-file reader.
#include "resources/tag_text_reader.h"

#include <gtest/gtest.h>

#include "resources/tag_reader.h"
#include "tools/report/system_log.h"

namespace vorda {
namespace {

// Reads from the start of the text; the advanced position is thrown away.
std::unique_ptr<TSGML> Read(std::string_view text) {
  size_t position = 0;
  return ReadTagText(text, position);
}

TEST(TagTextReader, KeepsTextBetweenChildrenAndUndoesEscapes) {
  auto node = Read("<page name=\"p\">intro %3cb%3e<resinst type=\"int\" name=\"x\" value=\"1\"/>tail</page>");
  ASSERT_TRUE(node->children.has_value());
  ASSERT_EQ(node->children->size(), 1u);
  EXPECT_EQ((*node->children)[0]->Attribute("type"), "int");
  // Text before and after the child is kept in texts, one entry per run, with its escapes undone.
  EXPECT_EQ(node->texts, (std::vector<std::string>{"intro <b>", "tail"}));
}

TEST(TagTextReader, AttributeValuesAreUnescapedTwice) {
  // Values are unescaped twice, so "%2522" becomes "%22" and then a quote. A single "%22" also
  // ends as a quote.
  auto node = Read("<a v=\"%2522quoted%2522\" w=\"%22\"/>");
  EXPECT_EQ(node->Attribute("v"), "\"quoted\"");
  EXPECT_EQ(node->Attribute("w"), "\"");
}

TEST(TagTextReader, DiffersFromTheFileReaderOnBlanksAndRepeats) {
  const std::string text = "<a name = \"spaced\" k=\"1\" k=\"2\"/>";
  auto fromText = Read(text);
  auto fromFile = ReadFirstTagElement(text);
  // The text reader drops the attribute written with blanks around "=", and of the repeated k only
  // "k=2" remains. The file reader keeps all three in order.
  EXPECT_EQ(fromText->attributes, std::vector<std::string>{"k=2"});  // blanks around "=": dropped
  EXPECT_EQ(fromFile->attributes, (std::vector<std::string>{"name=spaced", "k=1", "k=2"}));
  // In a file a value's "%41" is a byte; here only the four escapes count.
  EXPECT_EQ(Read("<a v=\"%41\"/>")->Attribute("v"), "%41");
  // The file reader turns "%41" into "A", while the text reader leaves it as it is.
  EXPECT_EQ(ReadFirstTagElement("<a v=\"%41\"/>")->Attribute("v"), "A");
}

TEST(TagTextReader, NoTagRaisesAndAnUnclosedNodeIsReported) {
  // Text with no tag, or a start tag that never ends, throws ETagError instead of returning null.
  EXPECT_THROW(Read("just text"), ETagError);
  EXPECT_THROW(Read("<never closed"), ETagError);

  std::vector<std::string> boxes;
  // Only the third callback is set; it collects each report so the unclosed node's message can be
  // checked.
  tools::SetLogSink({nullptr, nullptr, [&](std::string_view m) { boxes.emplace_back(m); }});
  auto node = Read("<list>text<item/>more");
  // The sink is reset before the asserts, so a failing assert cannot leave it writing into this
  // local vector.
  tools::ResetLogSink();
  ASSERT_TRUE(node);
  // The unclosed list is still returned with the child read before the text ran out.
  EXPECT_EQ(node->children->size(), 1u);
  EXPECT_EQ(boxes, std::vector<std::string>{"invalid Tag : more"});
}

TEST(TagTextReader, ReadsSiblingsFromThePosition) {
  std::string text = "<a x=\"1\"/> <b y=\"2\">in</b>";
  size_t position = 0;
  auto first = ReadTagText(text, position);
  auto second = ReadTagText(text, position);
  EXPECT_EQ(first->Attribute("x"), "1");
  EXPECT_EQ(second->tagName, "b");
  EXPECT_EQ(second->texts, std::vector<std::string>{"in"});
  // Each read leaves position just past its node, and the blank between the siblings is skipped by
  // the next read.
  EXPECT_EQ(position, text.size());
  // At the end of the text there is no tag left, so reading throws.
  EXPECT_THROW(ReadTagText(text, position), ETagError);
}

// 100000 unclosed levels make the reader throw instead of recursing without limit.
TEST(TagTextReader, DeepNestingRaisesInsteadOfExhaustingTheStack) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "<n>";
  EXPECT_THROW(Read(text), ETagError);
}

}  // namespace
}  // namespace vorda
