// Generators: the page-reconstruction script a page's generators become,
// running it, reusing it, writing generator attributes back, the natives
// that change them, and bringing objects up in the initialisation passes.
#include "resources/generator.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "resources/page_fixture.h"
#include "resources/page_reconstruction.h"
#include "runtime/runtime_error.h"

namespace vorda::test {
namespace {

const char* const kHero =
    "extends Object;\r\n"
    "function label() { return \"hero \" + title + \" \" + hp; }\r\n"
    "function onGenerate() { print(\"generated \" + label()); }\r\n"
    "function onSaveToGen() { _n_setGenAttr(_generator, \"title\", title + \"!\"); }\r\n";

std::string Page(const std::string& generators, const std::string& score = "7") {
  return "<resourcelist name=\"usr\">\r\n"
         " <resourcelist name=\"classes\">\r\n"
         "  <class name=\"Hero\" src=\"Hero.vorda\"/>\r\n"
         " </resourcelist>\r\n"
         " <resourcelist name=\"global\">\r\n"
         "  <globalvalue name=\"$score\" value=\"" + score + "\"/>\r\n"
         " </resourcelist>\r\n"
         " <resourcelist name=\"gen\">\r\n" +
         generators +
         " </resourcelist>\r\n"
         "</resourcelist>\r\n";
}

const char* const kHeroGenerator =
    "  <generator className=\"Hero\" name=\"$hero\" inst_hp=\"10\" inst_title=\"%22Sir%22\" inst_mana=\"3\""
    " const_x=\"1\"/>\r\n";
const char* const kGhostGenerator = "  <generator className=\"Ghost\" name=\"$ghost\"/>\r\n";

class GeneratorTest : public PageTest {
 protected:
  void SetUp() override {
    PageTest::SetUp();
    Write("game/Hero.vorda", kHero);
    page = Write("game/stage.cmml", Page(std::string(kHeroGenerator) + kGhostGenerator));
  }

  // As a page load does: the page becomes "usr" and its classes are compiled.
  void LoadPage() {
    root->ReleaseValues();
    SetCurrentPagePath(page);
    SetBaseDirectory(ParentDir(page));
    DetachResource("usr");
    ASSERT_TRUE(AddResourceFile(page, "usr", ResourceFileKind::Link));
    ASSERT_TRUE(FindList("usr.classes")->Initialize());
    ASSERT_EQ(Eval("extends Object; $_design_mode = 1; $chars = new CharList();"), 0);
  }

  TGenerator* Generator(const std::string& dottedName) {
    return dynamic_cast<TGenerator*>(root->Lookup(dottedName));
  }
  std::string FieldValue(const std::string& generator, const std::string& field) {
    for (const GeneratorEntry& entry : Generator(generator)->fieldValues)
      if (entry.name == field) return entry.value;
    return "<absent>";
  }
  // The text of a script the evaluation builder makes of these statements.
  static std::string Script(const std::vector<std::string>& statements) {
    std::string text = "extends Object; $_exec_checkPoint=-1;\r\n";
    int checkpoint = 1;
    for (const std::string& statement : statements)
      text += statement + "\r\n$_exec_checkPoint=" + std::to_string(checkpoint++) + ";\r\n";
    return text;
  }

  std::string page;
};

TEST_F(GeneratorTest, APagesGeneratorsBecomeOneScriptThatBuildsItsObjects) {
  LoadPage();
  GeneratePage();

  std::string file = ToKernelPath(folder.Path()) + "\\Temp\\i127_gamestagecmml.vorda";
  EXPECT_EQ(PageScriptFile(), file);
  std::string hash = std::to_string(static_cast<int32_t>(PageHash(page)));
  // Globals first, then every object, then the fields that name fields of
  // the class ("mana" does not), the generator and the showing.
  EXPECT_EQ(ReadFile(file), Script({
                                "$_hashCode=getPageHashCode()-(" + hash + ");",
                                "if (!$_design_mode) { for (p in $procs) p.kill();} $chars.clear();",
                                "$score=7;",
                                "$hero=new Hero();",
                                "$hero.hp=10;",
                                "$hero.title=\"Sir\";",
                                "$hero.setGenerator( getResource(\"usr.gen.$hero\").getTObject() );",
                                "$hero.onGenerate();",
                                "if ($_design_mode==0) { appear($hero); }else $chars.add($hero);",
                                "_n_refresh();",
                            }));
  // The missing class is reported; the other objects are made all the same.
  EXPECT_NE(Reports().find("$ghost: ClassGhost does not exist. Cannot create."), std::string::npos) << Reports();
  EXPECT_EQ(printed, (std::vector<std::string>{"clear", "generated hero Sir 10", "add hero Sir 10"}));
  EXPECT_EQ(Global("$score"), "7");
  EXPECT_EQ(Global("$_hashCode"), "0");
  TValue* generatorField = MemberSlot(ObjectOf(*root->Lookup("$hero")->ValueRef()), "_generator");
  ASSERT_TRUE(generatorField);
  EXPECT_EQ(NativeOf(*generatorField), Generator("usr.gen.$hero"));
}

// The kept script is reused while the page file is unchanged; a page edited
// since gets a new one (its old objects never come back).
TEST_F(GeneratorTest, AKeptScriptServesOnlyThePageItWasMadeFrom) {
  LoadPage();
  GeneratePage();
  std::string script = ReadFile(PageScriptFile());

  LoadPage();
  printed.clear();
  logged.clear();
  GeneratePage();
  EXPECT_EQ(ReadFile(PageScriptFile()), script);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "Page Reconstruction"), 0);
  EXPECT_EQ(printed, (std::vector<std::string>{"clear", "generated hero Sir 10", "add hero Sir 10"}));

  Write("game/stage.cmml", Page("  <generator className=\"Hero\" name=\"$hero\" inst_hp=\"99\"/>\r\n"));
  LoadPage();
  printed.clear();
  logged.clear();
  GeneratePage();
  EXPECT_NE(ReadFile(PageScriptFile()), script);
  EXPECT_EQ(std::count(logged.begin(), logged.end(), "Page Reconstruction"), 1);
  EXPECT_EQ(printed, (std::vector<std::string>{"clear", "generated hero  99", "add hero  99"}));
  EXPECT_EQ(Global("$_hashCode"), "0");
}

// The script is made from the page and its classes every time: a class
// edited since the last run gets the page's value for its new field.
TEST_F(GeneratorTest, AClassEditedSinceTheLastRunGetsTheValuesOfItsNewFields) {
  LoadPage();
  GeneratePage();
  EXPECT_EQ(ReadFile(PageScriptFile()).find("$hero.mana="), std::string::npos);
  Write("game/Hero.vorda", std::string(kHero) + "function magic() { return mana; }\r\n");
  FindClass("usr.classes.Hero")->Reset();
  LoadPage();
  GeneratePage();
  EXPECT_NE(ReadFile(PageScriptFile()).find("\r\n$hero.mana=3;\r\n"), std::string::npos) << ReadFile(PageScriptFile());
}

// A value that does not compile is put on its generator and field (or on
// the saved global), at its place in the page; the page then makes none of
// its objects, and "generate" answers that it failed.
TEST_F(GeneratorTest, AValueThatDoesNotCompileIsReportedWithItsGeneratorFieldAndPlace) {
  struct Case {
    const char* what;
    std::string generator;   // the generator line, or "" for the Hero one
    std::string score;       // the saved global's value
    std::string placeText;   // where the report points: the line holds this text there
    std::string expected;    // the report's first line, after its place
  };
  const std::string hero = kHeroGenerator;
  const Case cases[] = {
      {"an expression cut short", "  <generator className=\"Hero\" name=\"$hero\" inst_hp=\"1+\"/>\r\n", "7", "inst_hp",
       "stage.cmml: generator $hero, field hp (\"1+\"): Syntax Error: expected an expression before \";\""},
      {"a markup escape", "  <generator className=\"Hero\" name=\"$hero\" inst_title=\"&quot;Sir&quot;\"/>\r\n", "7",
       "inst_title",
       "stage.cmml: generator $hero, field title (\"&quot;Sir&quot;\"): Syntax Error: expected an expression "
       "before \"&\" (a page writes a double quote inside a value as %22, < as %3c, > as %3e, % as %25)"},
      {"a saved global", hero, "7+", "<globalvalue",
       "stage.cmml: global $score (\"7+\"): Syntax Error: expected an expression before \";\""},
      {"a global name that is no name", "  <generator className=\"Hero\" name=\"$he ro\"/>\r\n", "7", "<generator",
       "stage.cmml: generator $he ro of class Hero: Syntax Error: expected \";\", \"(\" or an operator before \"ro\""},
  };
  for (const Case& c : cases) {
    std::string text = Page(c.generator, c.score);
    page = Write("game/stage.cmml", text);
    LoadPage();
    printed.clear();
    reported.clear();
    boxes.clear();
    EXPECT_FALSE(GeneratePage()) << c.what;
    EXPECT_TRUE(printed.empty()) << c.what << ": " << printed.front();
    ASSERT_EQ(reported.size(), 1u) << c.what << "\n" << Reports();
    EXPECT_EQ(boxes.size(), 1u) << c.what;
    // The report starts at the attribute (or tag) in the page file.
    size_t at = text.find(c.placeText);
    size_t lineStart = text.rfind('\n', at) + 1;
    int line = static_cast<int>(std::count(text.begin(), text.begin() + lineStart, '\n')) + 1;
    std::string place = "stage.cmml:" + std::to_string(line) + ":" + std::to_string(at - lineStart + 1);
    std::string firstLine = reported[0].substr(0, reported[0].find('\n'));
    EXPECT_TRUE(firstLine.ends_with("/" + place + ": " + c.expected)) << c.what << ": " << place << "\n" << firstLine;
  }
}

TEST_F(GeneratorTest, SavingWritesTheObjectsStateBackAndReadsBackUnchanged) {
  LoadPage();
  GeneratePage();
  ASSERT_TRUE(SaveResource("usr"));
  std::string saved = ReadFile(page);
  // "onSaveToGen" changed the title; the attribute naming no field stays.
  EXPECT_NE(saved.find("<generator className=\"Hero\" name=\"$hero\" inst_hp=\"10\" inst_mana=\"3\""
                       " inst_title=\"%22Sir!%22\" const_x=\"1\"/>\r\n"),
            std::string::npos)
      << saved;
  LoadPage();
  EXPECT_EQ(FieldValue("usr.gen.$hero", "title"), "\"Sir!\"");
  EXPECT_EQ(FieldValue("usr.gen.$hero", "mana"), "3");
  ASSERT_EQ(Generator("usr.gen.$hero")->constructorArguments.size(), 1u);
  EXPECT_EQ(Generator("usr.gen.$hero")->constructorArguments[0].value, "1");
}

TEST_F(GeneratorTest, SetGenAttrWritesAValueAsSourceText) {
  LoadPage();
  ASSERT_EQ(Eval("extends Object; $obj = new CharList();"), 0);
  std::string handle = std::to_string(ObjectHandle(ObjectOf(*root->Lookup("$obj")->ValueRef())));
  struct Case {
    const char* value;
    std::string source;
  };
  const Case cases[] = {
      {"\"Sir\"", "\"Sir\""},   {"12", "12"}, {"1.5", "1.5"}, {"null", "null"},
      {"$obj", "objectFromID(" + handle + ")"},
      {"$neverAssigned", "<absent>"},  // no source text: the entry goes
  };
  for (const Case& c : cases) {
    Generator("usr.gen.$hero")->SetFieldValue("f", "old");
    ASSERT_EQ(Eval(std::string("extends Object; _n_setGenAttr(getResource(\"usr.gen.$hero\").getTObject(), \"f\", ") +
                   c.value + ");"),
              0)
        << c.value;
    EXPECT_EQ(FieldValue("usr.gen.$hero", "f"), c.source) << c.value;
    EXPECT_EQ(Generator("usr.gen.$hero")->fieldValues.back().name, c.source == "<absent>" ? "mana" : "f");
  }
}

TEST_F(GeneratorTest, ChangeAttrWritesPlainTextAndNeedsAGenerator) {
  LoadPage();
  const char* call = "extends classes.game.Char; _changeAttr(getResource(\"usr.gen.$hero\").getTObject(), \"title\", \"a b\");";
  ASSERT_EQ(Eval(call), 0);
  EXPECT_EQ(FieldValue("usr.gen.$hero", "title"), "a b");
  EXPECT_EQ(Eval("extends classes.game.Char; _changeAttr(1, \"title\", 2);"), 2);
  EXPECT_NE(Reports().find("invalid generator at chattr"), std::string::npos) << Reports();
}

TEST_F(GeneratorTest, DestroyingAGeneratorLetsGoOfItsObject) {
  struct Case {
    const char* setUp;     // evaluated before the generators go
    const char* expected;  // the line printed, or nullptr
  };
  const Case cases[] = {
      {"extends Object;", "TGenerator.Destroy :$hero matched."},
      {"extends Object; $hero._generator = 5;", "TGenerator.Destroy : $hero UNmatched."},
      {"extends Object; $hero = 3;", nullptr},
  };
  for (const Case& c : cases) {
    LoadPage();
    GeneratePage();
    ASSERT_EQ(Eval(c.setUp), 0);
    TfObject* hero = ObjectOf(*root->Lookup("$hero")->ValueRef());
    logged.clear();
    DetachResource("usr.gen");
    std::vector<std::string> said;
    for (const std::string& line : logged)
      if (line.rfind("TGenerator.Destroy", 0) == 0) said.push_back(line);
    EXPECT_EQ(said, c.expected ? std::vector<std::string>{c.expected} : std::vector<std::string>{}) << c.setUp;
    if (hero) {
      EXPECT_EQ(MemberSlot(hero, "_generator")->tag, c.expected == cases[0].expected ? vtNull : vtInt);
    }
  }
}

TEST_F(GeneratorTest, InitialisationPassesCreateAndSetUpTheObject) {
  Write("game/Knight.vorda",
        "extends Object; constructor init(a, b) { hp = a; title = b; }\r\n"
        "function onGenerate() { print(\"knight \" + title + \" \" + hp + \" \" + armour); }\r\n"
        "function show() { armour = 0; }\r\n");
  page = Write("game/knight.cmml",
               "<resourcelist name=\"usr\"><resourcelist name=\"classes\"><class name=\"Knight\" src=\"Knight.vorda\"/>"
               "</resourcelist><resourcelist name=\"gen\">"
               "<generator className=\"Knight\" name=\"$k\" const_b=\"%22Ann%22\" const_z=\"9\" inst_armour=\"4\"/>"
               "</resourcelist></resourcelist>");
  LoadPage();
  // Created in the first pass (pending), set up in the second (done).
  EXPECT_TRUE(root->Lookup("usr.gen")->Initialize());
  EXPECT_EQ(printed, (std::vector<std::string>{"knight Ann  4"}));
  EXPECT_EQ(Generator("usr.gen.$k")->state, TGenerator::State::NotCreated);
  EXPECT_EQ(NativeOf(*MemberSlot(ObjectOf(*root->Lookup("$k")->ValueRef()), "_generator")), Generator("usr.gen.$k"));

  // A class that does not exist fails the initialisation.
  Generator("usr.gen.$k")->className = "Nobody";
  EXPECT_THROW(root->Lookup("usr.gen")->Initialize(), ERuntimeError);
  EXPECT_NE(Reports().find("ClassNobody does not exist. Cannot create."), std::string::npos) << Reports();
}

}  // namespace
}  // namespace vorda::test
