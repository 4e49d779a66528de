// Native strings (`TfString`): the byte text a String object keeps in its
// member `_body`. Made by NewString and the String natives, freed only by
// the String class's own destructor code.
#pragma once

#include <cstdint>
#include <string>

#include "runtime/native_object.h"

namespace vorda {

class TfString : public NativeObject {
 public:
  explicit TfString(std::string text);
  ~TfString() override;
  const char* KindName() const override { return "TfString"; }
  static bool MatchesKind(NativeKind k) { return k == NativeKind::String; }

  std::string text;
};

// Hash tables file String keys by their text. A String's text can change in
// place (its `_body` member written, its body rewritten); whoever does that
// calls NoteStringTextsChanged, and a table whose epoch is older files its
// String keys again before its next lookup. Once a script holds a reference
// to a String's `_body` (it may write through it at any later time),
// NoteStringTextsUnstable makes every epoch new: from then on tables file
// their String keys again before each lookup.
void NoteStringTextsChanged();
void NoteStringTextsUnstable();
uint64_t StringTextEpoch();

// `+` may extend a String that only its operand slot holds in place, as no
// script can tell it from a new String. That holds while every native string
// belongs to one String object: once a script has reached a native body
// itself (a reference to `_body`, reflection, a handle lookup), two Strings
// may share one, and `+` makes new Strings again from then on.
void NoteStringBodyEscaped();
bool StringBodiesEscaped();

}  // namespace vorda
