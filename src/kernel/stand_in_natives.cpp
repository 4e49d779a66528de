#include "kernel/stand_in_natives.h"

namespace vorda::stand_ins {
namespace {

// STAND-IN: does nothing; the call answers its receiver.
void Nothing(TValue*, int32_t, int32_t) {}

constexpr NativeEntry kWindow[] = {{"_n_setSize", Nothing}, {"_n_setPos", Nothing}, {"_n_setDrawMode", Nothing}};

constexpr NativeGroup kSprite{"classes.scr.Sprite", {}};
constexpr NativeGroup kWindowGroup{"Window", kWindow};
constexpr NativeGroup kCmml{"classes.lang.CMML", {}};
constexpr NativeGroup kResourceStream{"ResourceReader", {}};
constexpr NativeGroup kSound{"Sound", {}};
constexpr NativeGroup kJoyStick{"JoyStick", {}};
constexpr NativeGroup kPanel{"Panel", {}};
constexpr NativeGroup kInputBox{"InputBox", {}};
constexpr NativeGroup kSelectBox{"SelectBox", {}};
constexpr NativeGroup kTextEditor{"classes.util.TextEditor", {}};
constexpr NativeGroup kRanking{"Ranking", {}};
constexpr NativeGroup kFileStream{"FileReader", {}};
constexpr NativeGroup kMouseManager{"MouseManager", {}};

}  // namespace

const NativeGroup& SpriteNatives() { return kSprite; }
const NativeGroup& WindowNatives() { return kWindowGroup; }
const NativeGroup& CmmlNatives() { return kCmml; }
const NativeGroup& ResourceStreamNatives() { return kResourceStream; }
const NativeGroup& SoundNatives() { return kSound; }
const NativeGroup& JoyStickNatives() { return kJoyStick; }
const NativeGroup& PanelNatives() { return kPanel; }
const NativeGroup& InputBoxNatives() { return kInputBox; }
const NativeGroup& SelectBoxNatives() { return kSelectBox; }
const NativeGroup& TextEditorNatives() { return kTextEditor; }
const NativeGroup& RankingNatives() { return kRanking; }
const NativeGroup& FileStreamNatives() { return kFileStream; }
const NativeGroup& MouseManagerNatives() { return kMouseManager; }

}  // namespace vorda::stand_ins
