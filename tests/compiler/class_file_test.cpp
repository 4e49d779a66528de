// Compiled class files: a class read back from its file is the class the
// compiler made (members, method slots, code, link records, positions) and
// behaves the same; a file that is stale, from another build or damaged is
// never used; through the compile hook, an unchanged source is read from its
// class file and a changed one is compiled again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "compiler/class_file.h"
#include "resources/class_file_cache.h"
#include "resources/paths.h"
#include "runtime/bytecode/listing.h"
#include "runtime/bytecode/opcodes.h"
#include "runtime/runtime_error.h"
#include "script_fixture.h"
#include "support/temp_dir.h"

namespace vorda::test {
namespace {

using compiler::ClassFileKey;
using compiler::ClassFileUse;

const char* const kBase =
    "extends classes.lang.Object;\n"
    "constructor init(n) { name = n; count = 0; }\n"
    "function describe() { return \"base \" + name; }\n"
    "function bump() { count += 1; return count; }";

// Every kind of reference a class can hold: its own members and methods,
// members and methods of other objects, the superclass, natives, classes,
// globals, strings, jumps, locals, arguments and for-in.
const char* const kDerived =
    "extends Base;\n"
    "native spare;\n"
    "constructor init(n) { super.init(n); items = makeList(1, 2, 3); }\n"
    "function describe() { return \"derived \" + super.describe(); }\n"
    "function total() { var sum, x; sum = 0; for (x in items) sum = sum + x; return sum; }\n"
    "function twice(o) { var a; a = o.bump(); a = o.bump(); return a; }\n"
    "function check(o) { if (o is Base && !(o is Derived)) return \"plain\"; else return \"other\"; }\n"
    "function run() {\n"
    "  var other, i;\n"
    "  other = new Base(\"b\");\n"
    "  $runs = $runs + 1;\n"
    "  print(describe() + \"/\" + total() + \"/\" + twice(other) + \"/\" + check(other) + \"/\" + check(this));\n"
    "  for (i = 0; i < 3 && i != 5; i++) { if (i != 1) print(\"i\" + i); }\n"
    "  print(other.name + \" \" + $runs);\n"
    "}\n"
    "destructor gone() { print(\"gone \" + name); }";

// What a compiled class is made of, as texts to compare.
std::vector<std::string> Anatomy(const TRTTI& cls) {
  std::vector<std::string> lines;
  for (int32_t i = 0; i < cls.Members().NameCount(); ++i) lines.push_back("member " + cls.Members().NameAt(i));
  auto code = [&](const std::string& title, const TCompiledInfo& info) {
    lines.push_back(title);
    for (const std::string& line : ListCode({info.Code(), info.SizeInBytes() / 4}).lines) lines.push_back(line);
    for (const std::string& line : info.LinkListing()) lines.push_back(line);
    for (const auto& [text, offset] : info.Symbols().positions)
      lines.push_back("position " + text + " " + std::to_string(offset));
  };
  for (const TFunction* method : cls.Methods()) {
    lines.push_back(std::string("method ") + method->KindName() + " " + method->NameText() +
                    (method->Owner() == &cls ? " own" : " inherited"));
    if (method->Owner() != &cls || method->IsNative()) continue;
    const auto* normal = static_cast<const TNormalFunction*>(method);
    for (const std::string& name : normal->parameterNames) lines.push_back("parameter " + name);
    for (const std::string& name : normal->localNames) lines.push_back("local " + name);
    code("code of " + method->NameText(), *normal->Code());
  }
  code("body", *cls.BodyCode());
  return lines;
}

// Where two anatomies part, for the failure message.
std::string FirstDifference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
  for (size_t i = 0; i < std::min(a.size(), b.size()); ++i)
    if (a[i] != b[i]) return "line " + std::to_string(i) + ": '" + a[i] + "' / '" + b[i] + "'";
  return "lengths " + std::to_string(a.size()) + " / " + std::to_string(b.size());
}

// The trailer's checksum made right again after a change, so that the check
// behind it is reached.
void Reseal(std::string& file) {
  uint64_t hash = 14695981039346656037ull;
  for (size_t i = 0; i + 8 < file.size(); ++i) {
    hash ^= static_cast<unsigned char>(file[i]);
    hash *= 1099511628211ull;
  }
  for (int i = 0; i < 8; ++i) file[file.size() - 8 + i] = static_cast<char>(hash >> (8 * i));
}

void PutInt(std::string& file, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) file[at + i] = static_cast<char>(value >> (8 * i));
}

class ClassFileTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    base = Compile("Base", kBase);
    derived = Compile("Derived", kDerived);
  }

  std::vector<std::string> RunDerived() {
    printed.clear();
    EXPECT_EQ(Eval("extends Object; $runs = 0; $d = new Derived(\"d\"); $d.run(); $d = null;"), 0) << Reports();
    return printed;
  }

  ClassFileKey key{1234, 99};
  TRTTI* base = nullptr;
  TRTTI* derived = nullptr;
};

TEST_F(ClassFileTest, ARoundTripGivesTheSameClassAndTheSameBehaviour) {
  std::vector<std::string> ran = RunDerived();
  ASSERT_FALSE(ran.empty());
  // (The listing shows the values of globals: taken after the run, as below.)
  std::vector<std::string> before = Anatomy(*derived);

  std::string file = compiler::WriteClassFile(*derived, key);
  derived->Reset();
  ASSERT_EQ(compiler::ReadClassFile(*derived, file, key), ClassFileUse::Usable);
  EXPECT_TRUE(derived->compiled);
  std::vector<std::string> after = Anatomy(*derived);
  EXPECT_EQ(after, before) << FirstDifference(after, before);
  EXPECT_EQ(RunDerived(), ran);
  // The file of the class read back is the file it came from.
  EXPECT_EQ(compiler::WriteClassFile(*derived, key), file);
}

// A native declared after a method of the same name takes a slot of its
// own, and a call by name reaches the method: read back from its file, the
// class keeps both slots and the call still reaches the method.
TEST_F(ClassFileTest, AMethodFollowedByANativeOfTheSameNameKeepsBothSlots) {
  TRTTI* twice = Compile("Twice",
                         "extends Object;\n"
                         "function twice() { return \"function\"; }\n"
                         "native twice;\n"
                         "function call() { return twice(); }");
  auto run = [&] {
    EXPECT_EQ(Eval("extends Object; $t = new Twice(); $called = $t.call(); $t = null;"), 0) << Reports();
    return Global("$called");
  };
  const std::string compiled = run();
  EXPECT_EQ(compiled, "function");
  std::vector<std::string> before = Anatomy(*twice);

  std::string file = compiler::WriteClassFile(*twice, key);
  twice->Reset();
  ASSERT_EQ(compiler::ReadClassFile(*twice, file, key), ClassFileUse::Usable);
  std::vector<std::string> after = Anatomy(*twice);
  EXPECT_EQ(after, before) << FirstDifference(after, before);
  EXPECT_EQ(run(), compiled) << Reports();
}

// A file (made by hand: the compiler never writes one) naming two methods
// alike is read as the compiler reads two such declarations: the later one
// takes the earlier one's slot, and only the methods the class still holds
// are relinked.
TEST_F(ClassFileTest, AFileNamingTwoMethodsAlikeKeepsTheLaterOne) {
  TRTTI* pair = Compile("Pair", "extends Object; function aa() { return 1; } function bb() { return 2; }");
  std::string file = compiler::WriteClassFile(*pair, key);
  const size_t at = file.find(std::string("bb\0", 3));
  ASSERT_NE(at, std::string::npos);
  file.replace(at, 2, "aa");
  Reseal(file);
  pair->Reset();
  ASSERT_EQ(compiler::ReadClassFile(*pair, file, key), ClassFileUse::Usable);
  EXPECT_EQ(std::count_if(pair->Methods().begin(), pair->Methods().end(),
                          [&](const TFunction* method) { return method->Owner() == pair; }),
            1);
  EXPECT_EQ(Eval("extends Object; $p = new Pair(); $said = $p.aa(); $p = null;"), 0) << Reports();
  EXPECT_EQ(Global("$said"), "2");
}

TEST_F(ClassFileTest, RelinkingCodeJustCompiledChangesNoWord) {
  for (TFunction* method : derived->Methods()) {
    if (method->Owner() != derived || method->IsNative()) continue;
    TCompiledInfo& info = *static_cast<TNormalFunction*>(method)->Code();
    std::vector<uint32_t> words(info.Code(), info.Code() + info.SizeInBytes() / 4);
    compiler::Relink(info, *derived);
    EXPECT_EQ(std::vector<uint32_t>(info.Code(), info.Code() + info.SizeInBytes() / 4), words) << method->NameText();
  }
}

TEST_F(ClassFileTest, AFileForAnotherSourceOrAnotherBuildIsNotUsed) {
  std::string file = compiler::WriteClassFile(*derived, key);
  struct Case {
    const char* what;
    std::string contents;
    ClassFileKey key;
  };
  std::string otherFormat = file;
  PutInt(otherFormat, 0, 12701);
  Reseal(otherFormat);
  std::string otherCompiler = file;
  otherCompiler[file.size() - 16] ^= 1;  // the instruction set's hash
  Reseal(otherCompiler);
  for (const Case& c : {Case{"source age", file, {key.sourceAge + 2, key.sourceHash}},
                        Case{"source text", file, {key.sourceAge, key.sourceHash + 1}},
                        Case{"format", otherFormat, key}, Case{"compiler", otherCompiler, key}}) {
    derived->Reset();
    EXPECT_EQ(compiler::ReadClassFile(*derived, c.contents, c.key), ClassFileUse::NotUsable) << c.what;
    EXPECT_FALSE(derived->compiled) << c.what;
  }
}

TEST_F(ClassFileTest, ADamagedFileRaisesAndTheClassStillCompilesFromSource) {
  std::string file = compiler::WriteClassFile(*derived, key);
  std::vector<std::pair<std::string, std::string>> damaged;
  for (size_t cut : {size_t{0}, size_t{3}, size_t{8}, size_t{20}, file.size() / 3, file.size() / 2, file.size() - 25,
                     file.size() - 1})
    damaged.emplace_back("cut at " + std::to_string(cut), file.substr(0, cut));
  for (size_t at : {size_t{0}, size_t{9}, file.size() / 4, file.size() / 2, file.size() * 3 / 4, file.size() - 1}) {
    std::string flipped = file;
    flipped[at] ^= 0x40;
    damaged.emplace_back("flipped at " + std::to_string(at), flipped);
  }
  // Damage behind a right checksum: the reader's own checks must catch it.
  std::string hugeCount = file;
  size_t superName = 8;  // after the format and the age
  PutInt(hugeCount, superName, 0x7FFFFFFF);
  Reseal(hugeCount);
  damaged.emplace_back("string longer than the file", hugeCount);
  std::string badOpcode = file;
  // The body's code ends the items: its last word is Op_Halt; make it unknown.
  PutInt(badOpcode, file.size() - 28, 9999);
  Reseal(badOpcode);
  damaged.emplace_back("unknown opcode", badOpcode);
  std::string noHalt = file;
  PutInt(noHalt, file.size() - 28, Op_Pop);
  Reseal(noHalt);
  damaged.emplace_back("code without its Op_Halt", noHalt);
  std::string kind = file;
  size_t at = kind.find("TDestructor");
  ASSERT_NE(at, std::string::npos);
  kind[at + 1] = 'X';
  Reseal(kind);
  damaged.emplace_back("unknown method kind", kind);

  std::vector<std::string> ran = RunDerived();
  for (const auto& [what, contents] : damaged) {
    derived->Reset();
    EXPECT_THROW(compiler::ReadClassFile(*derived, contents, key), ERuntimeError) << what;
    derived->Reset();
    Compile("Derived", kDerived);
    EXPECT_EQ(RunDerived(), ran) << what;
  }
}

TEST_F(ClassFileTest, ASuperclassThatIsGoneRaisesAndOneNotYetCompiledMakesTheFileWait) {
  std::string file = compiler::WriteClassFile(*derived, key);
  base->Reset();
  derived->Reset();
  EXPECT_EQ(compiler::ReadClassFile(*derived, file, key), ClassFileUse::NotUsable);

  base->Rename("Renamed");
  derived->Reset();
  try {
    compiler::ReadClassFile(*derived, file, key);
    ADD_FAILURE() << "no exception";
  } catch (const ERuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find("usr.Base"), std::string::npos) << error.what();
  }
}

TEST(ClassFileName, KeepsLettersDigitsUnderscoresAndTurnsParentFoldersIntoAts) {
  struct Case {
    const char* path;
    const char* name;
  };
  for (Case c : {Case{"kernel\\lang\\Object.vorda", "c127_kernellangObjectvorda"},
                 Case{"..\\games\\my-game\\Player_1.vorda", "c127_@gamesmygamePlayer_1vorda"},
                 Case{"..\\..\\tmp\\a.b.vorda", "c127_@@tmpabvorda"}, Case{"", "c127_"}}) {
    EXPECT_EQ(compiler::ClassFileName(c.path), c.name) << c.path;
  }
}

// Through the compile hook, with source files on disk and the temporary
// folder in a folder of the test's own.
class ClassFileCacheTest : public ScriptTest {
 protected:
  void SetUp() override {
    ScriptTest::SetUp();
    savedWritable = WritableFolder();
    SetWritableFolder(ToKernelPath(dir.Path()));
  }
  void TearDown() override {
    SetWritableFolder(savedWritable);
    ScriptTest::TearDown();
  }

  // Compiles the class of that source file through the hook (as start-up
  // and page loading do); answers whether it was compiled from source,
  // which writes its class file anew (a new file renamed over the old).
  bool Load(TRTTI* cls) {
    logged.clear();
    cls->Reset();
    ino_t before = FileNumber(ClassFilePath(*cls));
    TInitContext context;
    cls->InitPass(context);
    EXPECT_TRUE(cls->compiled) << Reports();
    // Either way the log says the class is being compiled.
    EXPECT_EQ(std::count_if(logged.begin(), logged.end(),
                            [](const std::string& line) { return line.rfind("Compiling ", 0) == 0; }),
              1);
    return FileNumber(ClassFilePath(*cls)) != before;
  }

  static ino_t FileNumber(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
  }

  TRTTI* MakeClass(const std::string& name, const std::string& source) {
    std::string path = dir.Write(name + ".vorda", source);
    auto* cls = static_cast<TRTTI*>(ParseTagText("<class name=\"" + name + "\"/>"));
    cls->sourcePath = ToKernelPath(path);
    FindList("usr")->Add(cls);
    return cls;
  }

  TempDir dir;
  std::string savedWritable;
};

TEST_F(ClassFileCacheTest, AnUnchangedSourceIsReadFromItsClassFileAndAChangedOneCompiled) {
  TRTTI* cls = MakeClass("Greeter", "extends Object; function greet() { print(\"hello\"); }");
  EXPECT_TRUE(Load(cls));
  EXPECT_TRUE(std::filesystem::exists(ClassFilePath(*cls)));
  EXPECT_FALSE(Load(cls));
  EXPECT_EQ(Eval("extends Object; $g = new Greeter(); $g.greet(); $g = null;"), 0) << Reports();
  EXPECT_EQ(printed, std::vector<std::string>{"hello"});

  dir.Write("Greeter.vorda", "extends Object; function greet() { print(\"bye\"); }");
  EXPECT_TRUE(Load(cls));
  printed.clear();
  EXPECT_EQ(Eval("extends Object; $g = new Greeter(); $g.greet(); $g = null;"), 0) << Reports();
  EXPECT_EQ(printed, std::vector<std::string>{"bye"});
  EXPECT_FALSE(Load(cls));
}

TEST_F(ClassFileCacheTest, ADamagedClassFileIsReportedAndTheClassCompiled) {
  TRTTI* cls = MakeClass("Greeter", "extends Object; function greet() { print(\"hello\"); }");
  EXPECT_TRUE(Load(cls));
  std::string path = ClassFilePath(*cls);
  std::filesystem::resize_file(path, std::filesystem::file_size(path) / 2);
  EXPECT_TRUE(Load(cls));
  EXPECT_NE(std::find(logged.begin(), logged.end(), "not a valid Class File"), logged.end());
  // The compile wrote the file again.
  EXPECT_FALSE(Load(cls));
}

TEST_F(ClassFileCacheTest, AnErrorInAClassReadFromItsFileIsReportedAtItsSourcePosition) {
  TRTTI* cls = MakeClass("Faulty", "extends Object;\nfunction fail() {\n  var x;\n  x = 1;\n  x = x / 0;\n}");
  std::vector<std::string> reports;
  for (int run = 0; run < 2; ++run) {
    EXPECT_EQ(Load(cls), run == 0);
    reported.clear();
    Eval("extends Object; $f = new Faulty(); $f.fail(); $f = null;");
    ASSERT_FALSE(reported.empty());
    reports.push_back(reported.front());
  }
  EXPECT_EQ(reports[0], reports[1]);
  EXPECT_NE(reports[1].find("Faulty.vorda:5:"), std::string::npos) << reports[1];
}

}  // namespace
}  // namespace vorda::test
