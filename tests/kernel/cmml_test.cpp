// Tag nodes in scripts (classes.lang.CMML) in a running kernel: reading a
// tag text, the attributes and the tag name, adding and listing children,
// a node that outlives the objects of its parent and root, and a tag text
// without any tag stopping the process with "Tag Error".
#include <string>
#include <vector>

#include "kernel/kernel_fixture.h"

namespace vorda {
namespace {

using test::KernelTest;

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

class CmmlTest : public KernelTest {
 protected:
  // A page of one character that runs `body` once.
  void Run(const std::string& body) {
    WritePage("a.cmml", {"Runner=extends classes.game.Char;\nfunction main() {\n" + body + "\n}\n"},
              {"<generator className=\"Runner\" name=\"$runner\"/>"});
    WriteProject({"$page_a=a.cmml"}, {});
    ASSERT_TRUE(Start());
    Frames(2);
  }
};

TEST_F(CmmlTest, ReadsAndChangesANode) {
  Run("var root, boss, items;\n"
      "root = new CMML(\"<stage name=\\\"one\\\" time=\\\"90\\\"><enemy x=\\\"3\\\"/></stage>\");\n"
      "print(root.getTagName() + \" \" + root.getAttr(\"name\") + \" \" + root.getAttr(\"TIME\") + \" [\" + root.getAttr(\"none\") + \"]\");\n"
      "root.setAttr(\"name\", \"two\").setTagName(\"level\");\n"
      "boss = root.addSubItem(\"boss\");\n"
      "boss.setAttr(\"hp\", 10);\n"
      "items = root.getSubItems();\n"
      "print(items.size() + \" \" + items.get(0).getTagName() + \" \" + items.get(0).getAttr(\"x\") + \" \" +\n"
      "      items.get(1).getTagName() + \" \" + items.get(1).getAttr(\"hp\"));\n"
      "print(boss.getSubItems().size());\n"
      "print(root.toString());\n"
      "root = new CMML();\nprint(root.getTagName());\n");
  EXPECT_EQ(Joined(printed),
            "stage one 90 []\n"
            "2 enemy 3 boss 10\n"
            "0\n"
            // setAttr replaces the entry of that name and appends it.
            "<level time=\"90\" name=\"two\">\r\n <enemy x=\"3\"/> <boss hp=\"10\"/></level>\n"
            "cmml\n");
  EXPECT_TRUE(reported.empty()) << Joined(reported);
}

// The objects of the root and of the parent go first (their destructors
// run when their last reference goes); the child's object still reaches
// its node, and so does a new object for a node listed before.
TEST_F(CmmlTest, ANodeOutlivesTheObjectsAboveIt) {
  Run("var root, parent, child, listed;\n"
      "root = new CMML(\"<a><b/></a>\");\n"
      "parent = root.addSubItem(\"c\");\n"
      "child = parent.addSubItem(\"d\");\n"
      "listed = root.getSubItems();\n"
      "root = null; parent = null;\n"
      "child.setAttr(\"k\", \"v\");\n"
      "print(child.toString());\n"
      "listed = listed.get(1);\n"
      "print(listed.toString());\n");
  EXPECT_EQ(Joined(printed), "<d k=\"v\"/>\n<c>\r\n <d k=\"v\"/></c>\n");
  EXPECT_TRUE(reported.empty()) << Joined(reported);
}

TEST_F(CmmlTest, ATextWithoutATagIsARunTimeError) {
  Run("print(\"before\");\nnew CMML(\"no tag here\");\nprint(\"not reached\");");
  EXPECT_EQ(Joined(printed), "before\n");
  ASSERT_FALSE(reported.empty());
  EXPECT_NE(reported.front().find("Tag error."), std::string::npos) << reported.front();
}

}  // namespace
}  // namespace vorda
