/*
 * Binds each group of built-in routines to the library class it names, in a fixed order that ends
 * with the page generation. Each group goes through Bind, which skips a class the library lacks.
 * The three sound groups go through BindRequired instead, which raises a runtime error when their
 * class is missing.
 */
#include "kernel/native_registration.h"

#include "kernel/game_test.h"

#include "kernel/page_natives.h"
#include "kernel/ranking_natives.h"
#include "screen/main_screen.h"
#include "screen/screen_natives.h"
#include "sound/sound_natives.h"
#include "resources/cmml_natives.h"
#include "resources/file_natives.h"
#include "resources/resource_natives.h"
#include "resources/resource_tree.h"
#include "kernel/system_natives.h"
#include "runtime/classes/class_directory.h"
#include "runtime/classes/class_record.h"
#include "runtime/natives/native_groups.h"
#include "runtime/runtime_error.h"

namespace vorda {
namespace {

// Looks the class up with FindClassByName first and tries FindClass only when that finds nothing;
// when neither finds it, the group is dropped without any report.
void Bind(const NativeGroup& group) {
  TRTTI* cls = FindClassByName(group.className);
  if (!cls) cls = FindClass(group.className);
  if (cls) BindNativeGroup(*cls, group);
}

// The sound classes must be there: the library is broken without them.
void BindRequired(const NativeGroup& group) {
  TRTTI* cls = FindClassByName(group.className);
  if (!cls) cls = FindClass(group.className);
  // Unlike Bind, a missing class here is raised as an error rather than skipped.
  if (!cls) RaiseRuntimeError("?");
  BindNativeGroup(*cls, group);
}

}  // namespace

void RegisterAllNatives() {
  // The core classes and the window's, in start-up's first round.
  for (const NativeGroup* group :
       {&ArrayNatives(), &ObjectNatives(), &ResourceObjectNatives(), &FileObjectNatives(), &ScreenObjectNatives(), &StringNatives(),
        &ProcessNatives(), &vorda::SpriteNatives(), &CharNatives(), &PageNatives(), &ProjectManagerNatives(),
        &vorda::WindowNatives()})
    Bind(*group);
  // The further groups, in their order.
  for (const NativeGroup* group :
       {&vorda::CmmlNatives(), &CustomResourceNatives(), &BuiltInResourceNatives(), &ResourceReaderNatives(),
        &ResourceWriterNatives()})
    Bind(*group);
  for (const NativeGroup* group : {&SoundEffectNatives(), &BgmNatives(), &MediaPlayerNatives()}) BindRequired(*group);
  for (const NativeGroup* group :
       {&vorda::JoyStickNatives(), &PanelNatives(), &AbstractHashtableNatives(), &HashtableNatives(),
        &LightHashtableNatives(), &vorda::InputBoxNatives(), &vorda::SelectBoxNatives(), &vorda::TextEditorNatives(), &vorda::RankingNatives(),
        &SystemNatives(), &FileReaderNatives(), &FileWriterNatives(), &vorda::MouseManagerNatives()})
    Bind(*group);
  // The test group is bound in every run; Bind leaves it out when the library has no such class.
  Bind(GameTestNatives());
  // There is no root process yet: the page generation comes last.
  Bind(BootNatives());
}

}  // namespace vorda
