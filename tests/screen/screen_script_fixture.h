// A small kernel for the screen's natives: the script fixture's root class
// with the screen's natives of the root class bound ("getkey",
// "setAdjust", ...), and helpers to compile a class and bind a group to it.
#pragma once

#include <string>

#include "compiler/script_fixture.h"
#include "runtime/natives/native_groups.h"
#include "screen/screen_natives.h"

namespace vorda::test {

class ScreenScriptTest : public ScriptTest {
 protected:
  void SetUp() override {
    objectSource = "native print; native makeList; native getkey; native setAdjust; native pset; native setMapPat;";
    ScriptTest::SetUp();
    BindNativeGroup(*object, ScreenObjectNatives());
  }

  // Compiles a class (in "usr") from its source and binds the group's
  // natives to it.
  void CompileWithNatives(const std::string& name, const std::string& source, const NativeGroup& natives) {
    BindNativeGroup(*Compile(name, source), natives);
  }
};

}  // namespace vorda::test
