// String natives: a String object keeps its bytes in a native string in its
// member `_body`. Substrings and lengths by bytes and by characters, where a
// byte from 0x80 to 0x9F or from 0xE0 to 0xFF starts a two-byte character
// and every other byte (ASCII, single-byte katakana) is one; splitting at a
// literal separator into a new Array.
#include <algorithm>
#include <string>
#include <string_view>

#include "runtime/classes/class_record.h"
#include "runtime/natives/core_natives.h"
#include "runtime/element_list.h"
#include "runtime/globals.h"
#include "runtime/native_interface.h"
#include "runtime/native_string.h"
#include "runtime/objects.h"
#include "runtime/natives/text_split.h"

namespace vorda::natives {
namespace {

bool StartsDoubleByte(unsigned char byte) { return (byte >= 0x80 && byte <= 0x9F) || byte >= 0xE0; }

// The byte index reached after `characters` characters, stopping at the end.
int64_t ByteIndexOfCharacter(std::string_view text, int64_t characters) {
  size_t at = 0;
  for (int64_t n = 0; n < characters && at < text.size(); ++n)
    at += StartsDoubleByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
  return static_cast<int64_t>(std::min(at, text.size()));
}

int32_t CharacterCount(std::string_view text) {
  int32_t count = 0;
  for (size_t at = 0; at < text.size(); ++count)
    at += StartsDoubleByte(static_cast<unsigned char>(text[at])) ? 2 : 1;
  return count;
}

// Bytes from `from` up to, not including, `to`: a negative from counts as 0
// while the count stays to - from.
std::string_view ByteSubstring(std::string_view text, int64_t from, int64_t to) {
  int64_t count = to - from;
  if (from < 0) from = 0;
  auto length = static_cast<int64_t>(text.size());
  if (count < 0 || from >= length) return {};
  return text.substr(static_cast<size_t>(from), static_cast<size_t>(std::min(count, length - from)));
}

// The `_body` slot of a String object, found with a kept hint.
TValue* BodySlot(TfObject* object) {
  static int32_t hint = 0;
  int32_t index = object->Class()->Members().FindSymbol(Symbols().body, hint);
  return index >= 0 ? &object->Member(index) : nullptr;
}

}  // namespace

void FreeBody(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  const TValue& body = Arg(p, 1);
  if (body.tag == vtNative) delete ResolveHandleAs<TfString>(body.payload);
}

void StringInit(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  TfObject* self = ObjectOf(*p);
  TValue* body = self ? BodySlot(self) : nullptr;
  if (!body) return;
  std::string text(1, static_cast<char>(static_cast<uint32_t>(AsInt(Arg(p, 1))) & 0xFF));
  // A body the string holds already is reused: a second native string would
  // never be freed.
  if (TfString* held = body->tag == vtNative ? ResolveHandleAs<TfString>(body->payload) : nullptr) {
    held->text = std::move(text);
    NoteStringTextsChanged();
  } else
    SetNative(*body, new TfString(std::move(text)));
}

void StringConcat(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  SetText(p, ToText(*p) + ToText(Arg(p, 1)));
}

void Substring(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  std::string s = ToText(*p);
  int64_t from = AsInt(Arg(p, 1));
  int64_t to = argc >= 2 ? AsInt(Arg(p, 2)) : static_cast<int64_t>(s.size());
  SetText(p, ByteSubstring(s, from, to));
}

void WideSubstring(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  std::string s = ToText(*p);
  int64_t from = ByteIndexOfCharacter(s, AsInt(Arg(p, 1)));
  int64_t to = ByteIndexOfCharacter(s, argc >= 2 ? AsInt(Arg(p, 2)) : static_cast<int64_t>(s.size()));
  SetText(p, ByteSubstring(s, from, to));
}

void Length(TValue* p, int32_t, int32_t) { SetInt(*p, static_cast<int32_t>(ToText(*p).size())); }

void WideLength(TValue* p, int32_t, int32_t) { SetInt(*p, CharacterCount(ToText(*p))); }

void CharAt(TValue* p, int32_t argc, int32_t) {
  if (argc < 1) return;
  std::string s = ToText(*p);
  int32_t index = AsInt(Arg(p, 1));
  if (index >= 0 && index < static_cast<int32_t>(s.size())) SetInt(*p, static_cast<unsigned char>(s[index]));
}

void Split(TValue* p, int32_t argc, int32_t) {
  std::string separator = ",";
  if (argc >= 1 && Arg(p, 1).tag != vtNull) {
    separator = ToText(Arg(p, 1));
    if (separator.empty()) separator = ",";
  }
  int32_t limit = argc >= 2 ? AsInt(Arg(p, 2)) : 0;

  auto* list = new TList();
  for (const std::string& piece : SplitText(ToText(*p), separator, limit)) {
    TValue text = TValue::Make(vtObject, RefOfObject(NewString(piece)));
    list->Add(text);  // the box holds the new string's one count
  }
  vorda::SetGlobal("$_1", TValue::Native(list->GetHandle()));
  if (!EvaluateSource("$_2=new Array();$_2._setBody($_1);")) {
    // Nobody took the list: it must not outlive the call.
    vorda::SetGlobal("$_1", TValue{});
    list->ReleaseAll();
    delete list;
    SetResultNull(p);
    return;
  }
  if (TValue* made = GlobalSlot("$_2"))
    Assign(*p, made);
  else
    SetResultNull(p);
}

}  // namespace vorda::natives
