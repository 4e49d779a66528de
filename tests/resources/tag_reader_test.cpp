// The resource-file reader and tag nodes.
#include "resources/tag_reader.h"

#include <gtest/gtest.h>

#include <string>

namespace vorda {
namespace {

// Each child becomes "tag:name". A node whose children value is absent is a leaf and yields an
// empty list.
std::vector<std::string> ChildNames(const TSGML& node) {
  std::vector<std::string> names;
  if (node.children)
    for (const auto& child : *node.children) names.push_back(child->tagName + ":" + child->Attribute("name"));
  return names;
}

// In a resource file a tag without "/>" is still a complete leaf, so the three entries become
// siblings rather than nesting.
TEST(TagReader, LeafTagsWithoutSlashAreCompleteAndSiblingsFollow) {
  auto list = ReadFirstTagElement(
      "<resourcelist name=\"g\">\r\n"
      " <globalvalue name=\"$a\" value=\"1\">\r\n"
      " <globalvalue name=\"$b\" value=\"2\">\r\n"
      " <class name=\"Hero\" src=\"hero.vorda\" category=\"x\">\r\n"
      "</resourcelist>\r\n");
  ASSERT_TRUE(list);
  EXPECT_EQ(list->tagName, "resourcelist");
  EXPECT_EQ(ChildNames(*list), (std::vector<std::string>{"globalvalue:$a", "globalvalue:$b", "class:Hero"}));
  // A leaf has no children value at all, which differs from an empty list.
  EXPECT_FALSE((*list->children)[0]->children.has_value());
}

// "</wrong>" closes the resourcelist although its name differs. Only param p is inside, and q is
// left for the next read.
TEST(TagReader, ClosingTagWithAnyNameClosesTheList) {
  size_t position = 0;
  std::string text = "<resourcelist name=\"a\"><param name=\"p\" value=\"1\"/></wrong><param name=\"q\"/>";
  // ReadTagElement advances position past what it consumed, so a second call continues from there.
  auto list = ReadTagElement(text, position);
  ASSERT_TRUE(list);
  EXPECT_EQ(ChildNames(*list), std::vector<std::string>{"param:p"});
  auto next = ReadTagElement(text, position);  // reading goes on after the list
  ASSERT_TRUE(next);
  EXPECT_EQ(next->Attribute("name"), "q");
}

// Attributes are stored as "name=value" strings in source order, with the value's escapes already
// undone.
TEST(TagReader, AttributeValuesAndNames) {
  struct Case {
    std::string text;
    std::string attribute;  // the first attribute entry
  };
  // In this reader "%" takes two hex digits of either case as one byte, so "%41" gives "A".
  // Non-hex digits such as "%zz" give a zero byte, which is why that expected string is built with
  // an explicit length of 3. Blanks, tabs and line breaks around "=" are dropped, and the name
  // keeps its case.
  const Case cases[] = {
      {"<p v=\"a%3eb\"/>", "v=a>b"},
      {"<p v=\"a%3Eb\"/>", "v=a>b"},
      {"<p v=\"%41%22\"/>", "v=A\""},
      {std::string("<p v=\"%zz\"/>"), std::string("v=\0", 3)},
      {"<p name = \"spaced\"/>", "name=spaced"},
      {"<p\tname\r\n=\"x\"/>", "name=x"},
      {"<p \x82\x22name=\"sjis\"/>", "\x82\x22name=sjis"},  // the trail byte is taken whatever it is
      {"<p NAME=\"upper\"/>", "NAME=upper"},
  };
  for (const auto& c : cases) {
    auto node = ReadFirstTagElement(c.text);
    ASSERT_TRUE(node) << c.text;
    ASSERT_FALSE(node->attributes.empty()) << c.text;
    EXPECT_EQ(node->attributes[0], c.attribute) << c.text;
  }
  // Attribute looks names up regardless of case, so "name" finds "NAME".
  EXPECT_EQ(ReadFirstTagElement("<p NAME=\"upper\"/>")->Attribute("name"), "upper");
  // A missing attribute reads as an empty string.
  EXPECT_EQ(ReadFirstTagElement("<p/>")->Attribute("missing"), "");
}

TEST(TagReader, TextsWithoutElementsAndTruncatedTexts) {
  EXPECT_FALSE(ReadFirstTagElement(""));
  EXPECT_FALSE(ReadFirstTagElement("no tags here"));
  // A closing tag on its own starts no element.
  EXPECT_FALSE(ReadFirstTagElement("</closing>"));

  auto selfClosed = ReadFirstTagElement("<resourcelist name=\"empty\"/>");
  ASSERT_TRUE(selfClosed);
  // A self-closed list is a leaf and has no children value.
  EXPECT_FALSE(selfClosed->children.has_value());

  // Truncated in an attribute, in a "%" escape, after "/": what was read stays.
  for (std::string text : {"<resourcelist name=\"a\"><param name=\"p", "<p a=\"1\" b=\"%4", "<p a=\"1\" /", "<"}) {
    // Each truncated text still yields the node read so far, instead of nothing.
    auto node = ReadFirstTagElement(text);
    ASSERT_TRUE(node) << text;
  }
  auto truncated = ReadFirstTagElement("<resourcelist name=\"a\"><param name=\"p\" value=\"1\"/><param na");
  ASSERT_TRUE(truncated);
  EXPECT_EQ(truncated->Attribute("name"), "a");
  ASSERT_TRUE(truncated->children.has_value());
  // The half-written "<param na" still counts as a second child.
  EXPECT_EQ(truncated->children->size(), 2u);

  // A zero byte ends the text.
  auto cut = ReadFirstTagElement(std::string("<p a=\"1\"\0 b=\"2\"/>", 17));
  ASSERT_TRUE(cut);
  // The length 17 keeps the zero byte and everything after it in the string. Only attribute a
  // being read shows that the reader stopped at the zero, not at the string's end.
  EXPECT_EQ(cut->attributes.size(), 1u);
}

// 100000 nested opening tags that are never closed.
TEST(TagReader, DeepNestingEndsReadingInsteadOfTheHost) {
  std::string text;
  for (int i = 0; i < 100000; ++i) text += "<resourcelist name=\"n\">";
  auto node = ReadFirstTagElement(text);
  ASSERT_TRUE(node);
  int depth = 0;
  // Follows the first-child chain down, counting levels until a node has no children or an empty
  // list.
  for (const TSGML* n = node.get(); n->children && !n->children->empty(); n = (*n->children)[0].get()) ++depth;
  EXPECT_LE(depth, kMaxTagNesting);
}

TEST(TagEscapes, EscapeAndUnescapeInTheirOrder) {
  // Escaping turns "%", quote, "<" and ">" into "%25", "%22", "%3c" and "%3e" in lower case, and
  // unescaping gives back the original.
  EXPECT_EQ(EscapeTagValue("100% \"<b>\""), "100%25 %22%3cb%3e%22");
  EXPECT_EQ(UnescapeTagText("100%25 %22%3cb%3e%22"), "100% \"<b>\"");
  // Undoing twice turns a doubly escaped quote back into a quote.
  EXPECT_EQ(UnescapeTagText(UnescapeTagText(EscapeTagValue(EscapeTagValue("\"")))), "\"");
  // Only lower-case hexadecimal is undone.
  EXPECT_EQ(UnescapeTagText("%3C"), "%3C");
}

// Attributes with an empty value are left out and values are escaped. Each child is written after
// a single-space indent with no line break between siblings. A node with a children value gets an
// open and a close tag.
TEST(TSGMLWriter, LeavesOutEmptyValuesAndNestsChildren) {
  TSGML root;
  root.tagName = "page";
  root.attributes = {"name=main", "empty=", "note=a<b"};
  // emplace makes the children value present, so the node is written with open and close tags
  // rather than self-closed.
  root.children.emplace();
  for (const char* n : {"x", "y"}) {
    auto child = std::make_unique<TSGML>();
    child->tagName = "resinst";
    child->attributes = {std::string("name=") + n};
    root.children->push_back(std::move(child));
  }
  EXPECT_EQ(WriteSGML(root, ""),
            "<page name=\"main\" note=\"a%3cb\">\r\n <resinst name=\"x\"/> <resinst name=\"y\"/></page>");
  TSGML leaf;
  leaf.tagName = "a";
  // A node with no children value is self-closed, and the indent argument is written before it.
  EXPECT_EQ(WriteSGML(leaf, "  "), "  <a/>");
}

TEST(TSGML, SetAttributeReplacesTheExactName) {
  TSGML node;
  node.attributes = {"Name=a", "name=b"};
  node.SetAttribute("name", "c");
  // SetAttribute matches the name exactly, so it replaces "name=b" and leaves "Name=a".
  EXPECT_EQ(node.attributes, (std::vector<std::string>{"Name=a", "name=c"}));
  // Lookup by Attribute ignores case and returns the first match, "a".
  EXPECT_EQ(node.Attribute("NAME"), "a");
}

}  // namespace
}  // namespace vorda
