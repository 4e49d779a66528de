// The message tables the kernel ships (kernel/message.ini, English, and
// kernel/message.ja.ini, Japanese): every message the kernel joins from
// translated pieces and names must read as a whole sentence, with the
// spaces between the pieces and the names. A text that lost the space at
// its end in an editor shows here as two words run together.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text_encoding.h"
#include "tools/report/messages.h"

namespace vorda::tools {
namespace {

// One piece of a message: a text the kernel translates (written as the
// program writes it; `japaneseKey` for the few keys written in Japanese)
// or a name it puts in as it is.
struct Piece {
  // The key or the name. A translated piece is looked up; an untranslated one is put in as
  // written. japaneseKey marks a UTF-8 key that must be converted with Native before lookup,
  // because table keys are compared in the converted form.
  std::string text;
  bool translated = true;
  bool japaneseKey = false;
};
// Short builders for the three kinds: K is a key written in English, JK a key written in Japanese,
// and N a name put in as it is.
Piece K(const char* key) { return {key}; }
Piece JK(const char* utf8Key) { return {utf8Key, true, true}; }
Piece N(const char* name) { return {name, false}; }

// The pieces are joined in order with nothing added. Each expectation is the whole sentence in
// UTF-8, so every space must come from a translated text or a name.
struct Sentence {
  std::vector<Piece> pieces;
  const char* english;
  const char* japanese;  // UTF-8
};

// Each join of the kernel, with names put in as the program does.
const std::vector<Sentence>& Sentences() {
  // Built once, on the first call. English expectations often differ from the keys, so the English
  // table rewrites keys too. For example, K("Runtim Error:") followed by K("Division by zero")
  // must read "Run-time error: Division by zero". Likewise "Variable ad is not defined." only
  // comes out if the text for "Variable" ends in a space, because the name "ad" carries none.
  static const std::vector<Sentence> sentences = {
      // Running scripts.
      {{K("Variable"), N("ad"), K(" is not defined.")}, "Variable ad is not defined.", "変数 ad は定義されていません。"},
      {{K("Variable"), N("nothing"), K(" is not initialized."), K(" Field"), N("x"), K(" cannot be read.")},
       "Variable nothing is not initialized. Field x cannot be read.",
       "変数 nothing は初期化されていません。 フィールド x は読めません。"},
      {{K("Variable"), N("nothing"), K(" is not initialized."), K(" Method"), N("explode"), K(" cannot be called.")},
       "Variable nothing is not initialized. Method explode cannot be called.",
       "変数 nothing は初期化されていません。 メソッド explode は呼び出せません。"},
      {{N("null"), K(" is not Object."), K(" Method"), N("go"), K(" cannot be called.")},
       "null is not an object. Method go cannot be called.",
       "null はオブジェクトではありません。 メソッド go は呼び出せません。"},
      {{K("Method"), N("ad"), K(" is not defined.")}, "Method ad is not defined.", "メソッド ad は定義されていません。"},
      {{K("Method"), N("main"), K(" is undefined.")}, "Method main is undefined.", "メソッド main は定義されていません。"},
      {{JK("Native関数"), N("_n_locale"), K(" cannot be invoked.")},
       "Native function _n_locale cannot be called by name.", "ネイティブ関数 _n_locale は名前では呼び出せません。"},
      {{K("Invalid Instruction"), N("99")}, "Invalid instruction 99", "不正な命令 99"},
      {{K("Class"), N("Ball"), JK("はコンパイルが完了していないため、インスタンスを生成できません")},
       "Class Ball has not finished compiling, so no object of it can be made.",
       "クラス Ball はコンパイルが完了していないため、インスタンスを生成できません"},
      {{K("Class"), N("classes.lang.String"), K(" is not found.")}, "Class classes.lang.String is not found.",
       "クラス classes.lang.String が見つかりません。"},
      {{N("sqrt"), K(" is out of range.")}, "sqrt is out of range.", "sqrt は範囲外です。"},
      {{K("List index out of bounds ("), N("5)")}, "List index out of bounds (5)", "リストの添字が範囲外です (5)"},
      {{N("Ball"), K(": Object still remaining")}, "Ball: objects of this class still remain.",
       "Ball: このクラスのオブジェクトがまだ残っています。"},
      {{K("Class"), N("Ball"), K(": native function"), N("fly"), K(" is undefined.")},
       "Class Ball: native function fly is undefined.", "クラス Ball: ネイティブ関数 fly は定義されていません。"},
      {{N("Ball@3"), K(":negative reference count ")}, "Ball@3: negative reference count.",
       "Ball@3: 参照カウントが負になりました。"},
      {{K("Runtim Error:"), K("Division by zero")}, "Run-time error: Division by zero", "実行時エラー: ゼロで割りました"},
      // Compiling.
      {{K("Syntax Error"), N(": "), K("expected "), N("\";\""), K(" or "), K("an operator"), K(" before "), N("\"=\"")},
       "Syntax Error: expected \";\" or an operator before \"=\"",
       "構文エラー: 必要なもの: \";\" または 演算子 次の語の前で: \"=\""},
      {{K("Syntax Error"), N(": "), K("unexpected text"), K(" at the end of the text")},
       "Syntax Error: unexpected text at the end of the text", "構文エラー: 読めない語です テキストの終わりで"},
      {{N("usr.x(resourcelist)"), K(" is not a Class.")}, "usr.x(resourcelist) is not a class.",
       "usr.x(resourcelist) はクラスではありません。"},
      {{N("Ballz"), K(" is undefined.")}, "Ballz is undefined.", "Ballz は定義されていません。"},
      {{N("$scroe"), K(" is not defined.")}, "$scroe is not defined.", "$scroe は定義されていません。"},
      {{K("Method super."), N("constructor"), K(" is undefined.")}, "Method super.constructor is undefined.",
       "メソッド super.constructor は定義されていません。"},
      {{K("Method super."), N("print"), K(" is native method. Cannot invoke.")},
       "Method super.print is a native method and cannot be called.",
       "メソッド super.print はネイティブメソッドなので呼び出せません。"},
      {{N("super.x"), K("\": \"\"super\"\" must be followed by Method invocation.\"")},
       "super.x: \"super\" must be followed by a method call.", "super.x: \"super\" の後にはメソッド呼び出しが必要です。"},
      {{K("Class File"), N("Ball"), K(" is broken")}, "Class file Ball is broken.", "クラスファイル Ball は壊れています。"},
      {{K("SuperClass"), N("Thing"), JK("はありません。")}, "Superclass Thing does not exist.",
       "スーパークラス Thing はありません。"},
      {{K("Value"), N("$score"), K(" is not found.")}, "Value $score is not found.", "値 $score が見つかりません。"},
      {{K("Method"), N("fly"), K(" is not found.")}, "Method fly is not found.", "メソッド fly が見つかりません。"},
      {{K("Method super."), N("fly"), K(" is not found.")}, "Method super.fly is not found.",
       "メソッド super.fly が見つかりません。"},
      {{K("native Method"), N("fly"), K(" is not found.")}, "Native method fly is not found.",
       "ネイティブメソッド fly が見つかりません。"},
      {{JK("バグ発生:"), N("a range needs two bounds")}, "Internal error: a range needs two bounds",
       "バグ発生: a range needs two bounds"},
      {{K("Wanring: extra space in "), N("  rule ")}, "Warning: extra space at the end of   rule ",
       "警告: 行末に余分な空白があります:   rule "},
      // Files, pages and resources.
      {{N("/g/stage.cmml"), K(" does not exist.")}, "/g/stage.cmml does not exist.", "/g/stage.cmml は存在しません。"},
      {{N("/g/Ball.vorda"), K(" is not found.")}, "/g/Ball.vorda is not found.", "/g/Ball.vorda が見つかりません。"},
      {{N("/g/x"), K(" is not a file.")}, "/g/x is not a file.", "/g/x はファイルではありません。"},
      {{N("/g/x"), K(" is too large (more than 64 MiB).")}, "/g/x is too large (more than 64 MiB).",
       "/g/x は大きすぎます (64 MiB を超えています)。"},
      {{N("/g/x"), K(" cannot be read.")}, "/g/x cannot be read.", "/g/x は読めません。"},
      {{N("/g/a.cmml"), K(" holds no tags.")}, "/g/a.cmml holds no tags.", "/g/a.cmml にはタグがありません。"},
      {{N("/g/a.cmml"), K(": its tags nest too deep.")}, "/g/a.cmml: its tags nest too deep.",
       "/g/a.cmml: タグの入れ子が深すぎます。"},
      {{N("/g/a.cmml"), K(" ends before its tags are closed.")}, "/g/a.cmml ends before its tags are closed.",
       "/g/a.cmml はタグが閉じる前に終わっています。"},
      {{N("/g/a.cmml"), K(" is not a resource list.")}, "/g/a.cmml is not a resource list.",
       "/g/a.cmml はリソースリストではありません。"},
      {{N("/g/default.vordaprj"), K(" cannot be opened as a project.")},
       "/g/default.vordaprj cannot be opened as a project.", "/g/default.vordaprj はプロジェクトとして開けません。"},
      {{N("/g/a.cmml"), K(": cannot be written.")}, "/g/a.cmml: cannot be written.", "/g/a.cmml: 書き込めません。"},
      {{N("/g/a.cmml"), K(": the new text could not be written whole; the file is left as it was.")},
       "/g/a.cmml: the new text could not be written whole; the file is left as it was.",
       "/g/a.cmml: 新しい内容をすべては書き込めなかったので、ファイルは元のままです。"},
      {{N("/g/a.cmml"), K(": the new text could not replace the file; the file is left as it was.")},
       "/g/a.cmml: the new text could not replace the file; the file is left as it was.",
       "/g/a.cmml: 新しい内容でファイルを置き換えられなかったので、ファイルは元のままです。"},
      {{N("../x.vorda"), K(" lies outside the folder of the file that names it and the kernel folder.")},
       "../x.vorda lies outside the folder of the file that names it and outside the kernel folder.",
       "../x.vorda は、それを指定したファイルのフォルダーにもカーネルのフォルダーにもありません。"},
      {{N("sprite"), K(": Invalid Tag Name")}, "sprite: invalid tag name.", "sprite: 不正なタグ名です。"},
      {{N("/g/a.cmml"), K(": tags nest deeper than "), N("256"), K(" levels.")},
       "/g/a.cmml: tags nest deeper than 256 levels.", "/g/a.cmml: タグの入れ子が 256 段を超えています。"},
      {{K("invalid Tag : "), N("<x")}, "Invalid tag: <x", "不正なタグ: <x"},
      {{N("usr.gen"), K(" Cannot be saved.")}, "usr.gen cannot be saved: it has no file.",
       "usr.gen は保存できません (ファイルがありません)。"},
      {{N("pat"), K(": Invalid name.")}, "pat: invalid name.", "pat: 不正な名前です。"},
      {{N("/g/ball.bmp"), K(": No such bmp/png file.")}, "/g/ball.bmp: no such BMP or PNG file.",
       "/g/ball.bmp: その BMP/PNG ファイルはありません。"},
      {{K("Class"), N("Ball"), K(" does not exist. Cannot create.")},
       "Class Ball does not exist, so the object cannot be made.", "クラス Ball は存在しないので、オブジェクトを作れません。"},
      {{N("Ball"), K(" has not compiled yet. Cannot create Object.")},
       "Ball has not been compiled yet, so the object cannot be made.",
       "Ball はまだコンパイルされていないので、オブジェクトを作れません。"},
      {{N("$ball"), K(": Class"), N("Ball"), K(" does not exist. Cannot create.")},
       "$ball: class Ball does not exist, so the object cannot be made.",
       "$ball: クラス Ball は存在しないので、オブジェクトを作れません。"},
  };
  // Shared by both languages; only the expected column chosen differs.
  return sentences;
}

// Texts people see on their own: the ones written in Japanese in the
// program, and a few of every kind.
struct Single {
  // A key shown alone, with its expected reading in each language.
  Piece key;
  const char* english;
  const char* japanese;
};
// Some Japanese keys must read as different English text. "locale" must read as the language code
// itself, "en" or "ja".
const std::vector<Single>& Singles() {
  static const std::vector<Single> singles = {
      {JK("サウンド調整"), "Sound Calibration", "サウンド調整"},
      {JK("スライダーを動かして，音が最も大きくなる場所にあわせてください"),
       "Move the slider to where the sound is loudest.", "スライダーを動かして，音が最も大きくなる場所にあわせてください"},
      {JK("異常な命令が入っています"), "The code holds an invalid instruction.", "異常な命令が入っています"},
      {K("Stack Overflow."), "Stack overflow.", "スタックがあふれました。"},
      {K("\"Cannot apply \"\"for in ..\"\" to non-Array Value.\""), "\"for in\" needs an Array.",
       "\"for in\" には配列が必要です。"},
      {K("Loading Enviroment Values"), "Loading the settings...", "設定を読み込んでいます..."},
      {K("&File"), "&File", "ファイル(&F)"},
      {K("Language.."), "&Language", "言語(&L)"},
      {K("Sound Calibration"), "Sound Calibration...", "サウンド調整..."},
      {K("locale"), "en", "ja"},
  };
  return singles;
}

// Names come back untouched. Translated pieces go through Translate, with a Japanese key first
// converted by Native so it matches the table, and the result is in the table's encoding.
std::string Shown(const Piece& piece) {
  if (!piece.translated) return piece.text;
  return Translate(piece.japaneseKey ? Native(piece.text) : piece.text);
}

// Runs once per language code. SetUp points the kernel directory at the source tree, so the
// shipped tables under kernel/ are the ones read. TearDown restores the global defaults.
class ShippedMessagesTest : public ::testing::TestWithParam<const char*> {
 protected:
  void SetUp() override {
    SetKernelDirectory(VORDA_SOURCE_DIR);
    SetLanguage(GetParam());
  }
  void TearDown() override {
    SetLanguage("en");
    SetKernelDirectory("");
  }
  // Chooses which expected column a check compares against.
  bool English() const { return std::string(GetParam()) == "en"; }
};

// Joins each sentence's pieces exactly as the kernel would, then compares the whole result. A
// missing space at a piece's end shows up as two words run together.
TEST_P(ShippedMessagesTest, JoinedMessagesReadAsSentences) {
  for (const Sentence& sentence : Sentences()) {
    std::string joined;
    for (const Piece& piece : sentence.pieces) joined += Shown(piece);
    // Translate returns Shift JIS, while the expectations are UTF-8 literals, so the joined text
    // is converted before comparing.
    EXPECT_EQ(platform::SjisToUtf8(joined), English() ? sentence.english : sentence.japanese);
  }
}

// Each key alone must read as its expected text in the chosen language.
TEST_P(ShippedMessagesTest, TextsOnTheirOwn) {
  for (const Single& single : Singles())
    EXPECT_EQ(platform::SjisToUtf8(Shown(single.key)), English() ? single.english : single.japanese);
}

// Both tests run twice, with "en" and with "ja", each reading its own shipped table.
INSTANTIATE_TEST_SUITE_P(Languages, ShippedMessagesTest, ::testing::Values("en", "ja"));

}  // namespace
}  // namespace vorda::tools
