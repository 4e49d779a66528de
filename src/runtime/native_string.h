// Native strings (`TfString`): the byte text a String object keeps in its
// member `_body`. Made by NewString and the String natives, freed only by
// the String class's own destructor code.
#pragma once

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

}  // namespace vorda
