// Custom resources: tags the kernel library gives a class in script become
// resources with an object of that class, initialised through "onInit" and
// saved with their string fields; and the script view of resources.
#include "resources/custom_resource.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "resources/resource_factory.h"
#include "resources/resource_list.h"

#include "resources/page_fixture.h"

namespace vorda::test {
namespace {

// Fixture whose class "note" extends classes.customres.CustomResource: text() returns its body
// field, number() its title field, and onInit() returns $answer unless $fail is set, when calling
// fail() on $nothing raises and onInit returns nothing.
class CustomResourceTest : public PageTest {
 protected:
  // The base SetUp runs first so the page fixture exists before the note class is compiled into
  // it.
  void SetUp() override {
    PageTest::SetUp();
    Compile("classes.customres.note",
            "extends classes.customres.CustomResource;"
            " function text() { return body; } function number() { return title; }"
            " function onInit() { if ($fail) $nothing.fail(); return $answer; }");
  }

  // A resource made from tag text and hung under "usr".
  TCustomResource* Make(const std::string& tagText) {
    // The cast gives null when the tag text makes no resource or another kind of resource; nothing
    // is added then, and callers assert on the null.
    auto* resource = dynamic_cast<TCustomResource*>(ParseTagText(tagText));
    // Hung under "usr" so scripts reach it as "usr.<name>" through getResource.
    if (resource) root->Find("usr")->Add(resource);
    return resource;
  }

  std::string Text(TCustomResource* resource) {
    // The object crosses into a separate Eval through a global, because each Eval is its own
    // script.
    SetGlobal("$_probe", resource->ScriptValue());
    EXPECT_EQ(Eval("extends Object; $said = $_probe.text();"), 0);
    return Global("$said");
  }
};

// The body value carries %22 and %25, which must decode to a quote and a percent sign yet be
// written back encoded.
TEST_F(CustomResourceTest, StringFieldsAreSavedAndReadBackWithTheSameText) {
  TCustomResource* note = Make(
      "<note name=\"n1\">"
      "<resinst type=\"string\" name=\"body\" value=\"say %22hi%22 & 100%25\"/>"
      "<resinst type=\"string\" name=\"missing\" value=\"x\"/>"
      "<resinst type=\"number\" name=\"title\" value=\"7\"/>"
      "</note>");
  ASSERT_TRUE(note);
  EXPECT_EQ(Text(note), "say \"hi\" & 100%");
  // The script object's _generator member holds the resource itself as a native value.
  EXPECT_EQ(NativeOf(*MemberSlot(ObjectOf(note->ScriptValue()), "_generator")), note);

  std::vector<std::string> lines;
  note->WriteTags(lines, "");
  ASSERT_EQ(lines.size(), 1u);
  // One line holds the whole tag: only the body field comes back, while "missing" (no field of the
  // class) and the number-typed title are dropped; the child follows a CRLF and a one-space
  // indent.
  EXPECT_EQ(lines[0], "<note name=\"n1\">\r\n <resinst type=\"string\" name=\"body\" value=\"say %22hi%22 & 100%25\"/></note>");
  // Parsing the written line again must give the same decoded text: a full round trip.
  TCustomResource* copy = Make(lines[0]);
  ASSERT_TRUE(copy);
  EXPECT_EQ(Text(copy), "say \"hi\" & 100%");
}

TEST_F(CustomResourceTest, OnInitCountsTheResource) {
  TCustomResource* note = Make("<note name=\"n\"/>");
  ASSERT_TRUE(note);
  // Each answer counts in at most one of the three members: 0 and 1 alike, 2 and 3 each in their
  // own, 7 in none, and a raising onInit like 3.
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
    // A fresh context per case, so counts do not pile up across passes on the same note.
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
  // A leaf has no sub-resources, and a plain list has no custom object, so both answer null.
  EXPECT_EQ(Global("$sub"), "null");
  EXPECT_EQ(Global("$notCustom"), "null");
  // customObject returns the very object the note holds, not a copy made for the view.
  EXPECT_EQ(ObjectOf(*root->Lookup("$custom")->ValueRef()), ObjectOf(note->ScriptValue()));
  EXPECT_EQ(Global("$name"), "n");
  EXPECT_EQ(Global("$path"), "usr.n");
  EXPECT_EQ(Global("$url"), note->sourcePath);
  // nameOf given a number answers 0.
  EXPECT_EQ(Global("$noName"), "0");
  // The list's children, in order, as native values.
  TfObject* subs = ObjectOf(*root->Lookup("$subs")->ValueRef());
  ASSERT_TRUE(subs);
  // The array list keeps its elements in a TList reached through the member at arrayListIndex;
  // each element is a boxed native resource.
  TList* children = ResolveHandleAs<TList>(subs->Member(CoreClasses().arrayListIndex).payload);
  ASSERT_TRUE(children);
  ASSERT_EQ(children->Count(), 2);
  EXPECT_EQ(NativeOf(children->Box(0)), root->Lookup("usr.list.a"));
  EXPECT_EQ(NativeOf(children->Box(1)), root->Lookup("usr.list.b"));
}

// Scripts change the tree through their BuiltInResource objects: adding a
// child from tag text, freeing one, initialising, saving a list to its file.
class ResourceEditingTest : public CustomResourceTest {
 protected:
  void SetUp() override {
    CustomResourceTest::SetUp();
    // Every editing test starts from a list holding one child "a", with $list and $leaf set for
    // its scripts.
    root->Find("usr")->Add(ParseTagText("<resourcelist name=\"list\"><param name=\"a\" value=\"1\"/></resourcelist>"));
    ASSERT_EQ(Eval("extends Object; $list = getResource(\"usr.list\"); $leaf = getResource(\"usr.list.a\");"), 0);
  }
  // Null when "usr.list" is not a list.
  TResourceList* List() { return dynamic_cast<TResourceList*>(root->Lookup("usr.list")); }
};

TEST_F(ResourceEditingTest, AddsAChildFromTagTextToAListOnly) {
  ASSERT_EQ(Eval("extends Object;"
                 " $added = $list.addTo($list._resource, \"<param name=\\\"b\\\" value=\\\"2\\\"/>\");"
                 " $toLeaf = $leaf.addTo($leaf._resource, \"<param name=\\\"c\\\"/>\");"
                 " $noTag = $list.addTo($list._resource, \"no tag\");"
                 " $unknown = $list.addTo($list._resource, \"<nosuchkind name=\\\"d\\\"/>\");"
                 " $number = $list.addTo($list._resource, 5);"
                 " $noList = $list.addTo(7, \"<param name=\\\"e\\\"/>\");"),
            0)
      << Reports();
  // Two children, "a" and "b": of the six calls only the first added anything.
  ASSERT_EQ(List()->ChildCount(), 2);
  EXPECT_EQ(List()->ChildAt(1)->name, "b");
  EXPECT_EQ(NativeOf(*root->Lookup("$added")->ValueRef()), List()->ChildAt(1));
  // Refused are a leaf as target, text without a tag, an unknown tag, a number as text and a
  // number as target.
  for (const char* refused : {"$toLeaf", "$noTag", "$unknown", "$number", "$noList"}) EXPECT_EQ(Global(refused), "null") << refused;
}

TEST_F(ResourceEditingTest, FreesAChildGivenByNameOrAsAResource) {
  List()->Add(ParseTagText("<param name=\"b\"/>"));
  List()->Add(ParseTagText("<param name=\"c\"/>"));
  root->Find("usr")->Add(ParseTagText("<param name=\"outside\"/>"));
  ASSERT_EQ(Eval("extends Object;"
                 " $byName = $list.deleteFrom($list._resource, \"b\");"
                 " $byResource = $list.deleteFrom($list._resource, $leaf._resource);"
                 " $byObject = $list.deleteFrom($list._resource, getResource(\"usr.list.c\"));"
                 " $notAChild = $list.deleteFrom($list._resource, getResource(\"usr.outside\")._resource);"
                 " $missing = $list.deleteFrom($list._resource, \"zz\");"
                 " $fromLeaf = $list.deleteFrom(3, \"b\");"),
            0)
      << Reports();
  EXPECT_EQ(List()->ChildCount(), 0);
  EXPECT_TRUE(root->Lookup("usr.outside"));
  // deleteFrom takes a child's name, its native resource or its script object, and answers 1 for
  // each removal.
  EXPECT_EQ(Global("$byName") + Global("$byResource") + Global("$byObject"), "111");
  // A resource elsewhere in the tree and an unknown name answer 0; "usr.outside" survives because
  // it is no child of the list.
  EXPECT_EQ(Global("$notAChild") + Global("$missing"), "00");
  EXPECT_EQ(Global("$fromLeaf"), "0");
}

// A class with objects, deep inside the list freed, keeps the list whole.
TEST_F(ResourceEditingTest, AClassWithObjectsIsNotFreed) {
  auto* inner = dynamic_cast<TResourceList*>(ParseTagText("<resourcelist name=\"inner\"></resourcelist>"));
  ASSERT_TRUE(inner);
  List()->Add(inner);
  TRTTI* cls = Compile("usr.list.inner.Kept", "extends Object;");
  ASSERT_TRUE(cls);
  ASSERT_EQ(Eval("extends Object; $kept = new Kept();"), 0) << Reports();
  // The class Kept lives inside "inner" and $kept is still an object of it, so freeing "inner"
  // raises and the script does not finish cleanly.
  EXPECT_NE(Eval("extends Object; $list.deleteFrom($list._resource, \"inner\");"), 0);
  EXPECT_NE(Reports().find("Object still remaining"), std::string::npos) << Reports();
  // The class is still found at its old path: the whole list stayed.
  EXPECT_EQ(root->Lookup("usr.list.inner.Kept"), cls);
}

TEST_F(ResourceEditingTest, InitialisesAResourceAndAnswersWhetherItWorked) {
  struct Case {
    const char* setup;
    const char* answer;
  };
  const Case cases[] = {
      {"$answer = 2; $fail = 0;", "1"},
      {"$answer = 3; $fail = 0;", "0"},  // "Initialization Failed"
      {"$answer = 1; $fail = 0;", "0"},  // never done: "Recursive Inheritance"
      {"$answer = 2; $fail = 1;", "0"},  // onInit itself fails
  };
  // One note serves all cases; each initialize call runs onInit on it again.
  TCustomResource* note = Make("<note name=\"n\"/>");
  ASSERT_TRUE(note);
  for (const Case& c : cases) {
    ASSERT_EQ(Eval(std::string("extends Object; ") + c.setup +
                   " $done = $list.initialize(getResource(\"usr.n\")._generator);"),
              0)
        << c.setup << Reports();
    // initialize answers 1 only when onInit returned 2; 3 fails, 1 leaves it pending, and a
    // raising onInit fails.
    EXPECT_EQ(Global("$done"), c.answer) << c.setup;
  }
  // A pending answer is reported as "Recursive Inheritance".
  EXPECT_NE(Reports().find("Recursive Inheritance"), std::string::npos) << Reports();
}

TEST_F(ResourceEditingTest, SavesAListIntoItsOwnFile) {
  // CRLF line ends and a one-space indent, the same layout WriteTags produces, so the saved file
  // can be compared byte for byte.
  std::string file = Write("saved.cmml", "<resourcelist name=\"saved\">\r\n <param name=\"a\" value=\"1\"/>\r\n</resourcelist>\r\n");
  TResource* saved = LoadResourceFile(file);
  ASSERT_TRUE(saved);
  root->Find("usr")->Add(saved);
  ASSERT_EQ(Eval("extends Object; $saved = getResource(\"usr.saved\");"
                 " $saved.addTo($saved._resource, \"<param name=\\\"b\\\" value=\\\"say %22hi%22\\\"/>\");"
                 " $written = $saved.saveOf($saved._resource);"
                 " $noFile = $list.saveOf($list._resource);"
                 " $leafSaved = $leaf.saveOf($leaf._resource);"),
            0)
      << Reports();
  EXPECT_EQ(Global("$written"), "1");
  // A list made from tag text has no file of its own and a leaf is no list, so both saves answer
  // 0.
  EXPECT_EQ(Global("$noFile") + Global("$leafSaved"), "00");
  EXPECT_EQ(ReadFile(file),
            "<resourcelist name=\"saved\">\r\n <param name=\"a\" value=\"1\"/>\r\n"
            " <param name=\"b\" value=\"say %22hi%22\"/>\r\n</resourcelist>\r\n");
  // Read again, it writes the same text.
  std::unique_ptr<TResource> again(LoadResourceFile(file));
  ASSERT_TRUE(again);
  std::vector<std::string> lines;
  again->WriteTags(lines, "");
  // Four lines: the opening tag, the two children and the closing tag.
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[2], " <param name=\"b\" value=\"say %22hi%22\"/>");
  // Nothing but the file itself is left in its folder.
  std::vector<std::string> names;
  // Log files are skipped; anything else beside saved.cmml would be left over from the save.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path()))
    if (entry.path().extension() != ".log") names.push_back(entry.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"saved.cmml"}));
}

}  // namespace
}  // namespace vorda::test
