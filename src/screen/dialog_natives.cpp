// The natives of the dialogs scripts open and poll: "InputBox",
// "SelectBox" and "classes.util.TextEditor". Opening never blocks; the
// answers arrive between frames (screen/dialogs.h).
#include <array>
#include <optional>
#include <string>

#include "runtime/native_interface.h"
#include "screen/screen_context.h"
#include "screen/screen_natives.h"

namespace vorda {
namespace {

// Every native reaches the same three dialogs through the current screen context, so what one call
// opens or sets is what a later poll reads.
Dialogs& Current() { return Screen().dialogs; }

// An argument's text, or nothing when it is null (the text then stays).
std::optional<std::string> TextUnlessNull(const TValue& value) {
  // For example, open(null, "Name:", null) yields text only for the label, so Open keeps the
  // caption and edit text from the last opening.
  if (value.tag == vtNull) return std::nullopt;
  return ToText(value);
}

// open(title, prompt, text)
void InputOpen(TValue* p, int32_t argc, int32_t) {
  // With fewer than three arguments nothing opens and the status stays as it was; arguments are
  // read from index 1.
  if (argc < 3) return;
  std::optional<std::string> caption = TextUnlessNull(Arg(p, 1));
  std::optional<std::string> label = TextUnlessNull(Arg(p, 2));
  std::optional<std::string> text = TextUnlessNull(Arg(p, 3));
  // The pointers point into the optionals, which live until Open returns; an argument that was
  // null passes nullptr.
  Current().input.Open(caption ? &*caption : nullptr, label ? &*label : nullptr, text ? &*text : nullptr);
}

void InputStatus(TValue* p, int32_t, int32_t) { SetInt(*p, Current().input.Status()); }

void InputText(TValue* p, int32_t, int32_t) { SetText(p, Current().input.Text()); }

// open(message, title, button1, button2, button3, button4)
void SelectOpen(TValue* p, int32_t argc, int32_t) {
  // All six arguments are needed; with fewer, the dialog is not opened.
  if (argc < 6) return;
  std::array<std::string, SelectDialog::kButtons> buttons;
  // Button texts come from arguments 3 onward, one per button slot of the dialog.
  for (int32_t i = 0; i < SelectDialog::kButtons; ++i) buttons[static_cast<size_t>(i)] = ToText(Arg(p, 3 + i));
  Current().select.Open(ToText(Arg(p, 1)), ToText(Arg(p, 2)), buttons);
}

void SelectStatus(TValue* p, int32_t, int32_t) { SetInt(*p, Current().select.Status()); }

// edit(x, y, width, height, fontName, fontSize, singleLine)
void EditorEdit(TValue* p, int32_t argc, int32_t) {
  if (argc < 7) return;
  EditorPlacement placement;
  placement.x = AsInt(Arg(p, 1));
  placement.y = AsInt(Arg(p, 2));
  placement.width = AsInt(Arg(p, 3));
  placement.height = AsInt(Arg(p, 4));
  placement.fontName = ToText(Arg(p, 5));
  placement.fontSize = AsInt(Arg(p, 6));
  // Only exactly 1 selects a single-line editor; 0, 2 or any other value gives a multi-line one.
  placement.singleLine = AsInt(Arg(p, 7)) == 1;
  Current().editor.Edit(placement);
}

void EditorIsEditing(TValue* p, int32_t, int32_t) { SetInt(*p, Current().editor.Editing() ? 1 : 0); }

void EditorGetText(TValue* p, int32_t, int32_t) { SetText(p, Current().editor.Text()); }

void EditorSetText(TValue* p, int32_t argc, int32_t) {
  // Without an argument the editor's text is left unchanged.
  if (argc >= 1) Current().editor.SetText(ToText(Arg(p, 1)));
}

// Each table maps the member names a script calls to their handlers; the group string pairs the
// table with the script class of that name.
constexpr NativeEntry kInputBox[] = {
    {"_n_open", InputOpen},
    {"_n_getStatus", InputStatus},
    {"_n_getText", InputText},
};
constexpr NativeEntry kSelectBox[] = {
    {"_n_open", SelectOpen},
    {"_n_getStatus", SelectStatus},
};
constexpr NativeEntry kTextEditor[] = {
    {"_n_edit", EditorEdit},
    {"_n_isEditing", EditorIsEditing},
    {"_n_getText", EditorGetText},
    {"_n_setText", EditorSetText},
};
constexpr NativeGroup kInputBoxGroup{"InputBox", kInputBox};
constexpr NativeGroup kSelectBoxGroup{"SelectBox", kSelectBox};
constexpr NativeGroup kTextEditorGroup{"classes.util.TextEditor", kTextEditor};

}  // namespace

// These return references to namespace-scope constants, so the references stay valid for the whole
// run.
const NativeGroup& InputBoxNatives() { return kInputBoxGroup; }
const NativeGroup& SelectBoxNatives() { return kSelectBoxGroup; }
const NativeGroup& TextEditorNatives() { return kTextEditorGroup; }

}  // namespace vorda
