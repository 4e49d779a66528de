// Custom resources: tags the kernel library gives a class in script become
// resources with an object of that class, initialised through "onInit" and
// saved with their string fields; and the script view of resources.
#include "resources/custom_resource.h"

#include <gtest/gtest.h>

#include "resources/page_fixture.h"

namespace vorda::test {
namespace {

class CustomResourceTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Compile("classes.customres.note",
            "extends classes.customres.CustomResource;"
            " function text() { return body; } function number() { return title; }"
            " function onInit() { if ($fail) $nothing.fail(); return $answer; }");
  }

  // A resource made from tag text and hung under "usr".
  TCustomResource* Make(const std::string& tagText) {
    auto* resource = dynamic_cast<TCustomResource*>(ParseTagText(tagText));
    if (resource) root->Find("usr")->Add(resource);
    return resource;
  }

  std::string Text(TCustomResource* resource) {
    SetGlobal("$_probe", resource->ScriptValue());
    EXPECT_EQ(Eval("extends Object; $said = $_probe.text();"), 0);
    return Global("$said");
  }
};

TEST_F(CustomResourceTest, StringFieldsAreSavedAndReadBackWithTheSameText) {
  TCustomResource* note = Make(
      "<note name=\"n1\">"
      "<resinst type=\"string\" name=\"body\" value=\"say %22hi%22 & 100%25\"/>"
      "<resinst type=\"string\" name=\"missing\" value=\"x\"/>"
      "<resinst type=\"number\" name=\"title\" value=\"7\"/>"
      "</note>");
  ASSERT_TRUE(note);
  EXPECT_EQ(Text(note), "say \"hi\" & 100%");
  EXPECT_EQ(NativeOf(*MemberSlot(ObjectOf(note->ScriptValue()), "_generator")), note);

  std::vector<std::string> lines;
  note->WriteTags(lines, "");
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], "<note name=\"n1\">\r\n <resinst type=\"string\" name=\"body\" value=\"say %22hi%22 & 100%25\"/></note>");
  TCustomResource* copy = Make(lines[0]);
  ASSERT_TRUE(copy);
  EXPECT_EQ(Text(copy), "say \"hi\" & 100%");
}

TEST_F(CustomResourceTest, OnInitCountsTheResource) {
  TCustomResource* note = Make("<note name=\"n\"/>");
  ASSERT_TRUE(note);
  struct Case {
    int answer;
    bool fails;  // "onInit" raises: it assigns nothing
    TInitContext counted;
  };
  const Case cases[] = {
      {0, false, {1, 0, 0}}, {1, false, {1, 0, 0}}, {2, false, {0, 1, 0}},
      {3, false, {0, 0, 1}}, {7, false, {0, 0, 0}}, {2, true, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    // The previous answer left in place must not count for a failed one.
    ASSERT_EQ(Eval("extends Object; $_tmp_val2 = 2; $answer = " + std::to_string(c.answer) +
                   "; $fail = " + (c.fails ? "1" : "0") + ";"),
              0);
    TInitContext context;
    note->InitPass(context);
    EXPECT_EQ(context.Pending, c.counted.Pending) << c.answer << c.fails;
    EXPECT_EQ(context.Done, c.counted.Done) << c.answer << c.fails;
    EXPECT_EQ(context.Failed, c.counted.Failed) << c.answer << c.fails;
  }
}

TEST_F(CustomResourceTest, ScriptsSeeResourcesThroughTheirObjects) {
  TCustomResource* note = Make("<note name=\"n\" src=\"notes.txt\"/>");
  ASSERT_TRUE(note);
  root->Find("usr")->Add(ParseTagText("<resourcelist name=\"list\"><param name=\"a\"/><param name=\"b\"/></resourcelist>"));
  ASSERT_EQ(Eval("extends Object;"
                 " $leaf = getResource(\"usr.list.a\"); $list = getResource(\"usr.list\");"
                 " $sub = $leaf.subResources(); $subs = $list.subResources();"
                 " $view = new BuiltInResource(getResource(\"usr.n\")._generator);"
                 " $custom = $view.customObject(); $notCustom = $list.customObject();"
                 " $name = $custom.getName(); $path = $custom.getFullPath(); $url = $custom.getURL();"
                 " $noName = $custom.nameOf(5);"),
            0)
      << Reports();
  EXPECT_EQ(Global("$sub"), "null");
  EXPECT_EQ(Global("$notCustom"), "null");
  EXPECT_EQ(ObjectOf(*root->Lookup("$custom")->ValueRef()), ObjectOf(note->ScriptValue()));
  EXPECT_EQ(Global("$name"), "n");
  EXPECT_EQ(Global("$path"), "usr.n");
  EXPECT_EQ(Global("$url"), note->sourcePath);
  EXPECT_EQ(Global("$noName"), "0");
  // The list's children, in order, as native values.
  TfObject* subs = ObjectOf(*root->Lookup("$subs")->ValueRef());
  ASSERT_TRUE(subs);
  TList* children = ResolveHandleAs<TList>(subs->Member(CoreClasses().arrayListIndex).payload);
  ASSERT_TRUE(children);
  ASSERT_EQ(children->Count(), 2);
  EXPECT_EQ(NativeOf(children->Box(0)), root->Lookup("usr.list.a"));
  EXPECT_EQ(NativeOf(children->Box(1)), root->Lookup("usr.list.b"));
}

}  // namespace
}  // namespace vorda::test
