// STAND-IN native groups: the natives of subsystems that are not built yet
// (the window's, sprites, input devices, dialogs, files, sound, ranking).
// Each group names its class; the routines it holds do nothing and answer
// their receiver, so a library class may already declare them. Every group
// here is replaced by the subsystem that owns it.
#pragma once

#include "runtime/natives/native_groups.h"

namespace vorda::stand_ins {

const NativeGroup& SpriteNatives();        // "classes.scr.Sprite"
const NativeGroup& WindowNatives();        // "Window": _n_setSize, _n_setPos, _n_setDrawMode
const NativeGroup& CmmlNatives();          // "classes.lang.CMML"
const NativeGroup& ResourceStreamNatives();  // "ResourceReader", "ResourceWriter"
const NativeGroup& SoundNatives();         // the sound classes
const NativeGroup& JoyStickNatives();      // "JoyStick"
const NativeGroup& PanelNatives();         // "Panel"
const NativeGroup& InputBoxNatives();      // "InputBox"
const NativeGroup& SelectBoxNatives();     // "SelectBox"
const NativeGroup& TextEditorNatives();    // "classes.util.TextEditor"
const NativeGroup& RankingNatives();       // "Ranking"
const NativeGroup& FileStreamNatives();    // "FileReader", "FileWriter"
const NativeGroup& MouseManagerNatives();  // "MouseManager"

}  // namespace vorda::stand_ins
