// Files scripts touch, played in a kernel on the repository's library: the
// streams of the page's "files" folder, the names that try to leave it,
// memory cards and their header, saves that are interrupted, and SaveData
// kept from one run to the next.
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "kernel/kernel_fixture.h"

namespace vorda {
namespace {

namespace fs = std::filesystem;

// Fixture for script file access: each test writes a one-character page and its project, starts
// the kernel, plays a few frames and then reads back the files, the log and the reported errors.
// Tests that play more than once call NewKernel before each Run.
class FilesTest : public test::KernelTest {
 protected:
  // Plays a page whose one character runs `body` in its main(), for a few
  // frames; answers what was printed.
  // `beforeStart` is called once the page is written.
  std::vector<std::string> Run(const std::string& body, const std::string& classes = "",
                               const std::function<void()>& beforeStart = {}) {
    // The body becomes Main's main(). `classes` is appended after main's closing brace, so
    // functions passed there (such as makeNames) become members of Main.
    WritePage("main.cmml", {"Main=extends classes.game.Char;\nfunction main() {\n" + body + "\n}\n" + classes},
              {"<generator className=\"Main\" name=\"$main\"/>"});
    WriteProject({"$page_main=main.cmml"}, {});
    // Called after the page and project are on disk but before Start, so a test can record the
    // folder exactly as the game will first see it.
    if (beforeStart) beforeStart();
    // EXPECT rather than ASSERT, because gtest's ASSERT macros only compile in functions returning
    // void.
    EXPECT_TRUE(Start());
    Frames(3);
    // `printed` accumulates over the whole kernel, so this holds every line printed since it was
    // created, not just lines from these three frames.
    return printed;
  }

  // A file below the page's "files" folder.
  std::string InFiles(const std::string& relative) const { return At("game/files/" + relative); }
  // Uses the same test-folder base as At(), so InFiles(x) names the file that WriteInFiles(x, ...)
  // wrote.
  std::string WriteInFiles(const std::string& relative, const std::string& content) {
    return dir.Write("game/files/" + relative, content);
  }

  // Binary mode keeps "\r\n" and high bytes exactly as written, which the byte-exact comparisons
  // below rely on.
  static std::string Content(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }

  // The lines of the system log since the kernel started.
  std::string Logged() const { return Content(At("vorda.log")); }
  // Removing the log lets Logged() show only what the next kernel writes, so one case's warning
  // cannot satisfy the next case's check.
  void NewLog() { fs::remove(At("vorda.log")); }

  std::string Reports() const {
    std::string all;
    for (const std::string& report : reported) all += report + "\n";
    return all;
  }
};

// Three lines of 30 characters plus "\r\n", 96 bytes in all; the tests use 96 as the header length
// (substr(0, 96), size() >= 96).
const std::string kHeader =
    "VORDA_ACCESSIBLE_FILE_0001____\r\nREADABLE_WRITEABLE____________\r\nMEMORYCARD_0001_______________\r\n";

// ---- FileReader and FileWriter ----

TEST_F(FilesTest, ReadLnDropsLineEndsAndAnswersTheLastLineWithoutOne) {
  // Mixes "\r\n" endings, an empty line, bare "\n" endings and a last line with no ending.
  // Expected: both endings are stripped, the empty line reads as "", the unterminated line is
  // still returned, then readLn answers null and eof() answers 1.
  WriteInFiles("lines.txt", "first\r\n\r\nmid\ndle\nlast");
  EXPECT_EQ(Run(R"($r = new FileReader("lines.txt");
                   print($r.isOpen());
                   while (($line = $r.readLn()) != null) print("[" + $line + "]");
                   print($r.readLn());
                   print($r.eof());
                   $r.close();)"),
            (std::vector<std::string>{"1", "[first]", "[]", "[mid]", "[dle]", "[last]", "null", "1"}))
      << Reports();
}

TEST_F(FilesTest, AFileOfOneWholeBufferIsReadByteByByteToItsEnd) {
  // 4095, 4096 and 4097 straddle a 4096-byte boundary, and 10000 crosses it twice; a read loop
  // that mishandled a refill would miscount $n or $sum.
  for (size_t size : {size_t(4095), size_t(4096), size_t(4097), size_t(10000)}) {
    NewKernel();
    std::string bytes;
    // 7 is odd, so i * 7 % 256 runs through all 256 byte values, including 0 and bytes above 127.
    // The sum is taken over unsigned chars, so it only matches if read() answers 0..255.
    for (size_t i = 0; i < size; ++i) bytes += static_cast<char>(i * 7 % 256);
    WriteInFiles("bytes.bin", bytes);
    uint32_t sum = 0;
    for (unsigned char byte : bytes) sum += byte;
    EXPECT_EQ(Run(R"($r = new FileReader("bytes.bin"); $n = 0; $sum = 0;
                     while (($b = $r.read()) != null) { $n++; $sum += $b; }
                     print($n); print($sum); print($r.read()); print($r.eof());)"),
              (std::vector<std::string>{std::to_string(size), std::to_string(sum), "null", "1"}))
        << size;
  }
}

TEST_F(FilesTest, WriterWritesTextAndLowBytesIntoFoldersItMakes) {
  // fileExists is 0 before close(), so the written content only appears once the writer closes.
  // write keeps the low byte (321 = 0x141 gives 'A', -1 gives 0xff). The "../" name answers 1
  // because parent steps are cleaned away.
  EXPECT_EQ(Run(R"($w = new FileWriter("deep/er/out.txt");
                   $w.writeLn("abc"); $w.write(321); $w.write(-1); $w.writeLn(12);
                   print(fileExists("deep/er/out.txt"));
                   print($w.close());
                   print(fileExists("deep/er/out.txt"));
                   print(fileExists("../deep/er/out.txt"));)"),
            (std::vector<std::string>{"0", "1", "1", "1"}))
      << Reports();
  // The literal is split after \xff so that "12" is not absorbed into the hex escape. No line end
  // follows "abc", so writeLn here adds none.
  EXPECT_EQ(Content(InFiles("deep/er/out.txt")), "abcA\xff" "12");
}

TEST_F(FilesTest, AnEmptyNameIsUntitledAndAMissingFileIsNotOpened) {
  // An empty name resolves to "untitled" for both writer and reader, so the reader created from ""
  // reads back the "x" just written.
  EXPECT_EQ(Run(R"($w = new FileWriter(""); $w.writeLn("x"); $w.close();
                   print(fileExists("untitled"));
                   $r = new FileReader("missing.txt"); print($r.isOpen());
                   $r = new FileReader(""); print($r.readLn());)"),
            (std::vector<std::string>{"1", "0", "x"}));
}

TEST_F(FilesTest, MoveAndDeleteWorkOnCleanedNames) {
  WriteInFiles("a.txt", "A");
  // "..\\b.txt" loses its parent step and lands as b.txt inside files. Moving the now-missing
  // a.txt answers 0, and the second delete answers 0.
  EXPECT_EQ(Run(R"(print(moveFile("a.txt", "..\\b.txt")); print(fileExists("a.txt")); print(fileExists("b.txt"));
                   print(moveFile("a.txt", "c.txt"));
                   print(deleteFile("b.txt")); print(deleteFile("b.txt")); print(fileExists("b.txt"));)"),
            (std::vector<std::string>{"1", "0", "1", "0", "1", "0", "0"}));
  EXPECT_TRUE(fs::is_directory(At("game/files")));
}

// Ending the kernel with the writer still open must leave the old content in place and no extra
// file in the folder.
TEST_F(FilesTest, AWriterNeverClosedLeavesTheOldFile) {
  WriteInFiles("keep.txt", "old");
  Run(R"($w = new FileWriter("keep.txt"); $w.writeLn("new and longer");)");
  kernel.reset();  // the game ends with the writer open
  EXPECT_EQ(Content(InFiles("keep.txt")), "old");
  for (const auto& entry : fs::directory_iterator(At("game/files")))
    EXPECT_EQ(entry.path().filename(), "keep.txt") << "left behind";
}

// ---- names that try to leave "files" ----

// Every file below `root` (links not followed) with its content, leaving out
// the page's "files" folder.
std::map<std::string, std::string> Snapshot(const std::string& root, const std::string& skip) {
  // Keys are full paths; links are recorded by their target text and are never followed.
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator(); ++it) {
    // The skipped folder is neither recorded nor descended into.
    if (it->path() == skip) {
      it.disable_recursion_pending();
      continue;
    }
    std::error_code ec;
    // The error_code overloads keep a dangling link or a vanished entry from throwing. Anything
    // that is neither a link nor a regular file is recorded as "<folder>".
    std::string content = it->is_symlink() ? "-> " + fs::read_symlink(it->path(), ec).string()
                          : it->is_regular_file(ec) ? [&] {
                              std::ifstream in(it->path(), std::ios::binary);
                              std::stringstream text;
                              text << in.rdbuf();
                              return text.str();
                            }()
                                                    : "<folder>";
    files[it->path().string()] = content;
  }
  return files;
}

TEST_F(FilesTest, NoHostileNameReachesOutsideTheFilesFolder) {
  dir.Write("outside/secret.txt", "secret");
  dir.Write("game/x", "page folder");
  WriteInFiles("seed.txt", "seed");
  // Links inside files point to an outside folder, to an outside file, and to an outside target
  // that does not exist yet.
  fs::create_symlink(At("outside"), InFiles("link"));
  fs::create_symlink(At("outside/secret.txt"), InFiles("linkfile"));
  fs::create_symlink(At("outside/new.txt"), InFiles("dangling"));
  // Names cover parent steps, both slash styles, absolute and drive-letter paths, the links above,
  // empty and bare-dot names, and over-long names; each "\\\\" reaches the script as an escaped
  // backslash.
  const std::vector<std::string> names = {
      "../../x", "..\\\\x", "a/../../x", "/tmp/vorda-abs", "\\\\tmp\\\\vorda-abs", "C:\\\\x", "C:/x", "c:x",
      "files/../../x", "link/x", "link/secret.txt", "linkfile", "dangling", "./../x", "....//....//x", "", ":", "..",
      "/", "link", std::string(5000, 'n'), std::string(300, 'd') + "/" + std::string(300, 'e')};
  std::string adds;
  for (const std::string& name : names) adds += "a.add(\"" + name + "\"); ";
  // Each name goes through every file operation. A reader that opens prints the name and its first
  // line, so any "secret" in the output means a link was followed.
  const std::string script = "$names = makeNames(); for ($n in $names) {\n"
                             "  $w = new FileWriter($n); $w.writeLn(\"pwned\"); $w.close();\n"
                             "  $r = new FileReader($n); if ($r.isOpen()) print($n + \" read \" + $r.readLn());\n"
                             "  fileExists($n); moveFile(\"seed.txt\", $n); moveFile($n, \"seed.txt\");\n"
                             "  deleteFile($n);\n"
                             "}\nprint(\"done\");";
  std::map<std::string, std::string> before;
  std::vector<std::string> out =
      Run(script, "function makeNames() { var a; a = new Array(); " + adds + "return a; }",
          [&] { before = Snapshot(dir.Path(), At("game/files")); });
  ASSERT_FALSE(out.empty()) << Reports();
  EXPECT_EQ(out.back(), "done") << Reports();
  for (const std::string& line : out) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
  // Start-up writes its own files (the log, "Temp") beside the game.
  auto outsideGame = [&](std::map<std::string, std::string> files) {
    // Keeps only entries under outside/ and game/; the log and "Temp" lie beside these and would
    // differ between the two snapshots.
    std::erase_if(files, [&](const auto& entry) { return entry.first.rfind(At("outside"), 0) != 0 && entry.first.rfind(At("game"), 0) != 0; });
    return files;
  };
  EXPECT_EQ(outsideGame(Snapshot(dir.Path(), At("game/files"))), outsideGame(before));
  EXPECT_FALSE(fs::exists("/tmp/vorda-abs"));
  EXPECT_EQ(Content(At("outside/secret.txt")), "secret");
  // A write through the dangling link must not create its target.
  EXPECT_FALSE(fs::exists(At("outside/new.txt")));
  EXPECT_FALSE(fs::exists(At("outside/x")));
}

// ---- memory cards ----

TEST_F(FilesTest, TheHeaderDecidesWhetherACardIsRead) {
  struct Case {
    std::string header;
    bool accepted;
  };
  const std::vector<Case> cases = {
      {kHeader, true},
      {"VORDA_ACCESSIBLE_FILE" + std::string(75, 'x'), true},  // only the beginning matters
      {"VORDA_ACCESSIBLE_FILE", true},                          // shorter than a header
      {"VORDA_ACCESSIBLE_FIL" + std::string(76, '_'), false},
      {std::string("VORDA_ACCESSIBLE\0FILE", 21) + std::string(75, '_'), false},  // ends at the zero byte
      {"vorda_accessible_file" + std::string(75, '_'), false},
      {"", false},
  };
  for (const Case& c : cases) {
    NewKernel();
    NewLog();
    // Headers of 96 bytes or more get byte 7 appended, so the first read() after the header
    // answers 7; shorter texts have nothing after them, so read() answers null.
    dir.Write("game/card.dat", c.header.size() >= 96 ? c.header + "\x07" : c.header);
    std::vector<std::string> expected =
        c.accepted ? std::vector<std::string>{"1", c.header.size() >= 96 ? "7" : "null"} : std::vector<std::string>{"0"};
    EXPECT_EQ(Run(R"($r = new ResourceReader("card.dat"); print($r.isOpen()); if ($r.isOpen()) print($r.read());)"),
              expected)
        << c.header;
    // Only rejected cards log the warning followed by the abort line.
    EXPECT_EQ(Logged().find("warning: not a vorda accessible\nnot a valid file. read aborted\n") != std::string::npos,
              !c.accepted)
        << c.header;
  }
}

TEST_F(FilesTest, ACardReadsBytesAndLittleEndianIntegers) {
  // readInt is little-endian: 01 02 03 04 gives 0x04030201 = 67305985, and ff ff ff ff gives -1.
  // Only 3 bytes remain after that, so the next readInt answers null, and read() after it also
  // answers null.
  dir.Write("game/card.dat", kHeader + std::string("\x01\x02\x03\x04\xff\xff\xff\xff\x09\x0a\x0b", 11));
  EXPECT_EQ(Run(R"($r = new ResourceReader("card.dat");
                   print($r.readInt()); print($r.readInt());
                   print($r.readInt());
                   print($r.read());
                   $r.close();)"),
            (std::vector<std::string>{"67305985", "-1", "null", "null"}))
      << Reports();
}

TEST_F(FilesTest, AMapFileWithoutTheHeaderIsReadFromItsFirstByte) {
  // A .map file without a header is still read from byte 0 ('A' = 65, 'B' = 66); the warning is
  // logged but the read is not aborted.
  dir.Write("game/level.map", "AB");
  EXPECT_EQ(Run(R"($r = new ResourceReader("level.map"); print($r.read()); print($r.read()); print($r.read());)"),
            (std::vector<std::string>{"65", "66", "null"}));
  EXPECT_NE(Logged().find("warning: not a vorda accessible\n"), std::string::npos);
  EXPECT_EQ(Logged().find("aborted"), std::string::npos);
}

TEST_F(FilesTest, AWriterReplacesTheCardWithTheHeaderFirst) {
  // writeInt(-2) is stored as fe ff ff ff. write(321) answers 65 and stores 0x41. The longer old
  // data is gone, and the raw level.map gains the header before its one byte.
  dir.Write("game/card.dat", kHeader + "old data that is longer");
  dir.Write("game/level.map", "raw");
  EXPECT_EQ(Run(R"($w = new ResourceWriter("card.dat");
                   print($w.writeInt(-2)); print($w.write(321)); $w.writeText("ok");
                   print($w.close());
                   $w = new ResourceWriter("level.map"); $w.write(1); print($w.close());)"),
            (std::vector<std::string>{"-2", "65", "1", "1"}))
      << Reports();
  EXPECT_EQ(Content(At("game/card.dat")), kHeader + std::string("\xfe\xff\xff\xff" "Aok", 7));
  EXPECT_EQ(Content(At("game/level.map")), kHeader + "\x01");
}

TEST_F(FilesTest, AWriterLeavesAFileThatIsNoCardAsItWas) {
  // An existing file without a header is refused: isOpen and close answer 0, a warning is logged,
  // and the content is untouched.
  dir.Write("game/notes.txt", "not a card");
  EXPECT_EQ(Run(R"($w = new ResourceWriter("notes.txt"); print($w.isOpen()); $w.write(1); print($w.close());)"),
            (std::vector<std::string>{"0", "0"}));
  EXPECT_NE(Logged().find("warning: not a vorda accessible\nnot a valid file. not wrote\n"), std::string::npos);
  EXPECT_EQ(Content(At("game/notes.txt")), "not a card");
}

TEST_F(FilesTest, AMissingCardIsARunTimeError) {
  // Opening a missing card stops the process, so "never" is not printed.
  Run(R"(print("before"); $r = new ResourceReader("missing.dat"); print("never");)");
  EXPECT_EQ(printed, std::vector<std::string>{"before"});
  EXPECT_NE(Reports().find("cannot be opened: No such file"), std::string::npos) << Reports();
  EXPECT_NE(Reports().find("missing.dat"), std::string::npos) << Reports();
}

TEST_F(FilesTest, CardsOutsideTheGameAreRefusedAndNothingIsWritten) {
  dir.Write("outside/card.dat", kHeader + "secret");
  dir.Write("game/page-folder.txt", "");
  fs::create_symlink(At("outside"), At("game/link"));
  // A parent-relative name, an absolute path, and a path through a link that leaves the game
  // folder. Both writer and reader must stop the process before anything is read or written.
  for (const std::string& name : {std::string("../outside/card.dat"), At("outside/card.dat"), std::string("link/card.dat")}) {
    NewKernel();
    Run("print(\"before\"); $w = new ResourceWriter(\"" + name + "\"); $w.writeInt(1); $w.close(); print(\"never\");");
    EXPECT_EQ(printed, std::vector<std::string>{"before"}) << name;
    EXPECT_NE(Reports().find("lies outside the project's folder and the page's folder."), std::string::npos) << name << ": " << Reports();
    NewKernel();
    Run("print(\"before\"); $r = new ResourceReader(\"" + name + "\"); print($r.readInt());");
    EXPECT_EQ(printed, std::vector<std::string>{"before"}) << name;
  }
  EXPECT_EQ(Content(At("outside/card.dat")), kHeader + "secret");
  // outside/ must still hold only card.dat, so no temporary file was created there either.
  EXPECT_EQ(std::distance(fs::directory_iterator(At("outside")), fs::directory_iterator()), 1);
}

// A save interrupted between writing and putting the card in place: by a
// run-time error in the middle, and by the game ending before close().
TEST_F(FilesTest, AnInterruptedSaveKeepsTheOldCard) {
  const std::string old = kHeader + "previous save";
  // A division by zero in mid-save, and no interruption at all, where close() is simply never
  // reached before the kernel ends.
  for (const std::string& interruption : {std::string("$w.writeInt(1 / 0);"), std::string("")}) {
    NewKernel();
    dir.Write("game/card.dat", old);
    Run("$w = new ResourceWriter(\"card.dat\"); $w.writeText(\"half of a new save \"); " + interruption +
        " print(\"written\");");
    EXPECT_EQ(Content(At("game/card.dat")), old) << interruption;
    kernel.reset();
    EXPECT_EQ(Content(At("game/card.dat")), old) << interruption;
    std::vector<std::string> left;
    // No file whose name begins with "card.dat." may remain in the game folder.
    for (const auto& entry : fs::directory_iterator(At("game")))
      if (entry.path().filename().string().find("card.dat.") == 0) left.push_back(entry.path().string());
    EXPECT_TRUE(left.empty()) << left.front();
  }
}

// ---- SaveData ----

TEST_F(FilesTest, SaveDataKeepsNumbersAndTextsFromOneRunToTheNext) {
  // The same script runs twice: the first run sees the defaults (speed 1 + 1 = 2); the second sees
  // 1200, the text with its tab, backslash, "\r\n" and quotes intact, and speed 0.5 + 1 = 1.5.
  const std::string game = R"($save = new SaveData("save.dat");
    print($save.get("hiscore", 0)); print($save.get("name", "nobody")); print($save.get("speed", 1) + 1);
    $save.set("hiscore", $save.get("hiscore", 0) + 1200);
    $save.set("name", "A\tB\\C\r\nD \"E\"");
    $save.set("speed", 0.5);
    $save.set("gone", 1); $save.set("gone", null);
    print($save.write());)";
  EXPECT_EQ(Run(game), (std::vector<std::string>{"0", "nobody", "2", "1"})) << Reports();
  ASSERT_TRUE(fs::exists(InFiles("save.dat")));
  EXPECT_EQ(Content(InFiles("save.dat")).substr(0, 96), kHeader);
  NewKernel();
  EXPECT_EQ(Run(game), (std::vector<std::string>{"1200", "A\tB\\C\r\nD \"E\"", "1.5", "1"})) << Reports();
  NewKernel();
  // After two runs hiscore is 2400. set("gone", null) removed that key, leaving three keys:
  // hiscore, name and speed.
  EXPECT_EQ(Run(R"($save = new SaveData("save.dat"); print($save.get("hiscore", 0)); print($save.has("gone"));
                   print($save.keys().size());)"),
            (std::vector<std::string>{"2400", "0", "3"}));
}

TEST_F(FilesTest, SaveDataKeepsItsCardInsideTheFilesFolder) {
  // The parent steps, slashes, colon and backslash are dropped, leaving abcd.dat directly inside
  // files.
  EXPECT_EQ(Run(R"($save = new SaveData("../../a/b:c\\d.dat"); $save.set("x", 1); print($save.write());)"),
            std::vector<std::string>{"1"})
      << Reports();
  EXPECT_TRUE(fs::exists(InFiles("abcd.dat")));
}

}  // namespace
}  // namespace vorda
