// The collector on a running page with the kernel's own library: cycles that
// only the collector can free, what it must keep, the check mode, the "GC"
// button and the automatic collection between frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "kernel/collection.h"
#include "kernel_fixture.h"
#include "resources/resource_tree.h"
#include "runtime/collection_policy.h"
#include "runtime/collector.h"
#include "runtime/globals.h"
#include "runtime/interpreter.h"
#include "runtime/classes/class_record.h"
#include "runtime/objects.h"
#include "runtime/process.h"
#include "resources/settings.h"

namespace vorda::test {
namespace {

// A node of a graph: prints when its destructor runs. Its tag is a String
// that only the node holds, so a destructor that reads it shows whether the
// members of condemned objects were still whole.
const char* const kNode =
    "Node=extends classes.lang.Object;\n"
    "constructor init(t) { tag = t; }\n"
    "function link(o) { other = o; }\n"
    "function linked() { return other; }\n"
    "destructor free() { print(\"freed \" + tag); }";

class CollectionTest : public KernelTest {
 protected:

  // A page whose one character runs `body` as its story.
  void StartWithStory(const std::string& body, const std::vector<std::string>& more = {}) {
    std::vector<std::string> classes{kNode, "Maker=extends classes.game.Char;\nfunction main() {\n" + body + "\n}"};
    classes.insert(classes.end(), more.begin(), more.end());
    WritePage("a.cmml", classes, {"<generator className=\"Maker\" name=\"$maker\"/>"});
    WriteProject({"$page_a=a.cmml"}, {});
    ASSERT_TRUE(Start());
  }

  // The lines scripts printed that begin with "freed ", sorted.
  std::vector<std::string> Freed() const {
    std::vector<std::string> freed;
    for (const std::string& line : printed)
      if (line.rfind("freed ", 0) == 0) freed.push_back(line);
    std::sort(freed.begin(), freed.end());
    return freed;
  }

  bool Printed(const std::string& line) const {
    return std::find(printed.begin(), printed.end(), line) != printed.end();
  }
};

TEST_F(CollectionTest, CyclesNobodyReachesAreFreedOnceWithTheirDestructors) {
  StartWithStory(
      "var a, b, c, s, l, h;\n"
      "a = new Node(\"ring a\"); b = new Node(\"ring b\"); c = new Node(\"ring c\");\n"
      "a.link(b); b.link(c); c.link(a);\n"
      "s = new Node(\"self\"); s.link(s);\n"
      "l = new Node(\"array owner\"); l.link(new Array()); l.linked().add(l);\n"
      "h = new Node(\"table owner\"); h.link(new HashTable()); h.linked().put(\"me\", h);\n"
      "print(\"made\");");
  Frames(3);
  ASSERT_TRUE(Printed("made"));
  // Reference counts alone free none of them.
  EXPECT_TRUE(Freed().empty());

  ASSERT_TRUE(PressGcButton());
  EXPECT_EQ(Freed(), (std::vector<std::string>{"freed array owner", "freed ring a", "freed ring b", "freed ring c",
                                               "freed self", "freed table owner"}));
  EXPECT_TRUE(reported.empty()) << reported.front();
  for (const std::string& line : printed) EXPECT_EQ(line.find("Decref failed"), std::string::npos) << line;

  // A second collection finds nothing more, and runs no destructor again.
  printed.clear();
  ASSERT_TRUE(PressGcButton());
  EXPECT_TRUE(Freed().empty());
}

TEST_F(CollectionTest, WhatAGlobalAResourceOrASuspendedProcessReachesIsKept) {
  StartWithStory(
      "var mine;\n"
      "$kept = new Node(\"global\"); $kept.link(new Node(\"global's partner\")); $kept.linked().link($kept);\n"
      "ring = new Node(\"member of the page's character\"); ring.link(ring);\n"
      "mine = new Node(\"local of a waiting story\"); mine.link(mine);\n"
      "print(\"made\");\n"
      "while (1) frame();");
  Frames(3);
  ASSERT_TRUE(Printed("made"));
  ASSERT_TRUE(PressGcButton());
  Frames(2);
  ASSERT_TRUE(PressGcButton());
  EXPECT_TRUE(Freed().empty()) << Freed().front();

  // Once the global lets go, its cycle goes too; the rest stays.
  EvaluateSource("extends Object; $kept = null;");
  ASSERT_TRUE(PressGcButton());
  EXPECT_EQ(Freed(), (std::vector<std::string>{"freed global", "freed global's partner"}));
}

TEST_F(CollectionTest, AContainerChainFarDeeperThanNestedRunsAreAllowedIsKeptWhole) {
  // Each Array's mark method marks the next: run one inside the other they
  // would stop at the nesting bound, and the end of the chain would be lost.
  StartWithStory(
      "var a, b, i, last;\n"
      "last = new Node(\"end of the chain\"); last.link(last);\n"
      "a = new Array(); a.add(last);\n"
      "for (i = 0; i < 2000; i++) { b = new Array(); b.add(a); a = b; }\n"
      "$chain = a;\n"
      "print(\"made\");");
  Frames(2);
  ASSERT_TRUE(Printed("made"));
  ASSERT_TRUE(PressGcButton());
  EXPECT_TRUE(Freed().empty()) << Freed().front();
  EXPECT_TRUE(reported.empty()) << reported.front();

  ASSERT_TRUE(EvaluateSource("extends Object; $chain = null;"));
  ASSERT_TRUE(PressGcButton());
  EXPECT_EQ(Freed(), std::vector<std::string>{"freed end of the chain"});
}

TEST_F(CollectionTest, AnArrayTooLargeToMarkInOneSliceIsMarkedWhole) {
  StartWithStory(
      "var a, b, i, big;\n"
      "big = new Array(); for (i = 0; i < 60000; i++) big.add(i);\n"
      "last = new Node(\"last element\"); last.link(last); big.add(last); $big = big;\n"
      "a = new Node(\"ring a\"); b = new Node(\"ring b\"); a.link(b); b.link(a);\n"
      "print(\"made\");");
  Frames(30);
  ASSERT_TRUE(Printed("made"));
  CollectionResult result = Collect(RootResource(), PageRun().root, false);
  EXPECT_FALSE(result.incomplete);
  EXPECT_EQ(Freed(), (std::vector<std::string>{"freed ring a", "freed ring b"}));
}

TEST_F(CollectionTest, WhenAMarkMethodFailsTheCollectionDestroysNothing) {
  StartWithStory(
      "var a, b;\n"
      "a = new Node(\"ring a\"); b = new Node(\"ring b\"); a.link(b); b.link(a);\n"
      "$box = new Faulty(); $box.keep(new Node(\"only in the box\"));\n"
      "print(\"made\");",
      {"Faulty=extends classes.lang.Object;\n"
       "function keep(o) { held = new Array(); held.add(o); }\n"
       "function gc_mark() { var x; x = 1 / 0; }"});
  Frames(2);
  ASSERT_TRUE(Printed("made"));
  CollectionResult result = Collect(RootResource(), PageRun().root, false);
  EXPECT_TRUE(result.incomplete);
  EXPECT_EQ(result.freed, 0);
  EXPECT_TRUE(Freed().empty()) << Freed().front();
}

TEST_F(CollectionTest, TheRootProcessStackIsARoot) {
  StartWithStory("print(\"made\");",
                 {"Keeper=extends classes.lang.Object;\n"
                  "function hold() { var n; n = new Node(\"on the root stack\"); n.link(n); suspend();\n"
                  "  print(\"still \" + n.linked().tag); }"});
  Frames(2);
  ASSERT_TRUE(EvaluateSource("extends Object; $keeper = new Keeper();"));
  TProcess* holder = TProcess::Create(*GlobalSlot("$keeper"), {}, "hold");
  vorda::Run(holder, kDefaultSliceSteps);  // waits with the cycle in its local
  ASSERT_FALSE(holder->Halted);
  ASSERT_TRUE(EvaluateSource("extends Object; $keeper = null;"));

  Collect(RootResource(), holder, false);
  EXPECT_TRUE(Freed().empty()) << Freed().front();
  vorda::Run(holder, kDefaultSliceSteps);
  EXPECT_TRUE(Printed("still on the root stack"));
  TProcess::Free(holder);
}

TEST_F(CollectionTest, AMarkMethodRunsOncePerCollectionHoweverOftenItsObjectIsReached) {
  StartWithStory(
      "var shared;\n"
      "shared = new Counted();\n"
      "$one = shared; $two = shared; $three = new Node(\"holder\"); $three.link(shared);\n"
      "print(\"made\");",
      {"Counted=extends classes.lang.Object;\nfunction gc_mark() { $marks = $marks + 1; }"});
  Frames(2);
  ASSERT_TRUE(Printed("made"));
  SetGlobal("$marks", TValue::Int(0));
  Collect(RootResource(), PageRun().root, false);
  EXPECT_EQ(ToInt(*GlobalSlot("$marks")), 1);
  Collect(RootResource(), PageRun().root, false);
  EXPECT_EQ(ToInt(*GlobalSlot("$marks")), 2);
}

TEST_F(CollectionTest, CheckModeListsAnObjectWhoseCountIsTooLowAndDestroysNothing) {
  StartWithStory(
      "$held = new Node(\"held twice\"); $other = new Node(\"holder\"); $other.link($held);\n"
      "print(\"made\");");
  Frames(2);
  ASSERT_TRUE(Printed("made"));
  TfObject* held = ObjectOf(*GlobalSlot("$held"));
  ASSERT_NE(held, nullptr);
  ASSERT_EQ(held->refCount, 2);  // the global and the holder's member

  std::vector<std::string> lines;
  SetCheckReporter([&](const std::string& line) { lines.push_back(line); });
  Collect(RootResource(), PageRun().root, true);
  EXPECT_TRUE(lines.empty()) << lines.front();

  held->refCount = 1;  // one reference too few
  Collect(RootResource(), PageRun().root, true);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0], held->Class()->DisplayName() + ":r=2,f=1," + std::to_string(ObjectHandle(held)));
  EXPECT_TRUE(Freed().empty());
  held->refCount = 2;
}

TEST_F(CollectionTest, TheGcButtonDoesNothingWithoutARootProcess) {
  StartWithStory("print(\"made\");");
  TProcess* root = PageRun().root;
  PageRun().root = nullptr;
  EXPECT_FALSE(PressGcButton());
  PageRun().root = root;
}

TEST_F(CollectionTest, ADestructorThatStoresItsObjectAwayKeepsItAndWhatItReaches) {
  StartWithStory(
      "var a;\n"
      "a = new Clinger(); a.link(a); a.hold(new Node(\"held by the clinger\"));\n"
      "print(\"made\");",
      {"Clinger=extends Node;\nconstructor init() { tag = \"clinger\"; }\n"
       "function hold(o) { kept = o; }\nfunction held() { return kept; }\n"
       "destructor free() { print(\"clinging\"); if ($clung == null) { $clung = 1; $saved = this; } }"});
  Frames(2);
  ASSERT_TRUE(Printed("made"));
  ASSERT_TRUE(PressGcButton());
  // The clinger's destructor ran once and kept it; what it holds was never
  // destroyed: its destructor did not run and its text is whole.
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "clinging"), 1);
  TfObject* saved = ObjectOf(*GlobalSlot("$saved"));
  ASSERT_NE(saved, nullptr);
  EXPECT_GT(saved->refCount, 0);
  EXPECT_TRUE(Freed().empty()) << Freed().front();
  ASSERT_TRUE(EvaluateSource("extends Object; print(\"still \" + $saved.held().tag);"));
  EXPECT_TRUE(Printed("still held by the clinger"));

  // Let go again, and clinging no more, it goes with what it holds.
  ASSERT_TRUE(EvaluateSource("extends Object; $saved = null;"));
  ASSERT_TRUE(PressGcButton());
  EXPECT_EQ(Freed(), std::vector<std::string>{"freed held by the clinger"});
  EXPECT_EQ(std::count(printed.begin(), printed.end(), "clinging"), 2);
}

TEST_F(CollectionTest, TheAutomaticCollectionRunsBetweenFramesOnceAllocationsPassTheThreshold) {
  StartWithStory(
      "var a, b, i;\n"
      "for (i = 0; i < 40; i++) { a = new Node(\"ring\"); b = new Node(\"ring\"); a.link(b); b.link(a); }\n"
      "print(\"made\");");
  AutomaticCollection().minimumAllocations = 1000000;
  Frames(3);
  ASSERT_TRUE(Printed("made"));
  EXPECT_TRUE(Freed().empty());  // far below the threshold

  uint32_t before = Totals().collections;
  AutomaticCollection().minimumAllocations = 1;
  Frames(1);
  EXPECT_EQ(Totals().collections, before + 1);
  EXPECT_EQ(Freed().size(), 80u);
  // Quiet: an automatic collection writes no "sweeping" lines.
  for (const std::string& line : printed) EXPECT_EQ(line.rfind("sweeping ", 0), std::string::npos) << line;
}

TEST_F(CollectionTest, GarbageThatCountsReclaimBringsNoCollection) {
  StartWithStory(
      "var s, n, i;\n"
      "while ($go == null) frame();\n"
      "for (i = 0; i < 5000; i++) { s = \"text \" + i; n = new Array(); n.add(s); }\n"
      "print(\"made\");");
  Frames(2);
  Collect(RootResource(), PageRun().root, false);  // counting starts afresh
  uint32_t before = Totals().collections;
  AutomaticCollection().minimumAllocations = 1000;
  SetGlobal("$go", TValue::Int(1));
  Frames(10);
  ASSERT_TRUE(Printed("made"));
  // Each new String and Array takes the block of the one just dropped.
  EXPECT_EQ(Totals().collections, before);
  EXPECT_LT(AllocationsSinceCollection(), 1000u);
}

TEST_F(CollectionTest, TheSettingTurnsTheAutomaticCollectionOff) {
  struct Case {
    const char* value;
    bool enabled;
  };
  for (Case c : {Case{"0", false}, Case{"off", false}, Case{"No", false}, Case{"FALSE", false}, Case{"1", true},
                 Case{"", true}, Case{"on", true}}) {
    LoadSettingsFromText(std::string("env:autoCollect=") + c.value + "\r\n");
    ApplyCollectionSetting();
    EXPECT_EQ(AutomaticCollection().enabled, c.enabled) << c.value;
  }
  LoadSettingsFromText("");
  ApplyCollectionSetting();
  EXPECT_TRUE(AutomaticCollection().enabled);
}

}  // namespace
}  // namespace vorda::test
