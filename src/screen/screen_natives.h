// The natives of the screen: drawing ("classes.scr.Sprite"), the root
// class's screen and key natives, joysticks ("JoyStick") and the mouse
// ("MouseManager"), off-screen panels ("Panel"), and the dialogs scripts open and poll ("InputBox",
// "SelectBox", "classes.util.TextEditor"). Start-up binds each group to
// the class it names.
#pragma once

#include "runtime/natives/native_groups.h"

namespace vorda {

// "classes.scr.Sprite": native_init, native_set, native_setText, _n_setFont,
// native_textExtent, native_drawLine, native_fillRect, _n_setPolygon,
// _n_fillPolygon, _n_drawDxSprite, _n_drawMapSprite, _n_drawChip,
// native_getPWidth, native_getPHeight, native_free.
const NativeGroup& SpriteNatives();
// "classes.lang.Object": getkey, setAdjust, pset, setMapPat.
const NativeGroup& ScreenObjectNatives();
// "Panel": _n_init, _n_free, _n_resize, _n_regetWidth, _n_regetHeight,
// _n_setTransparentColor, _n_drawSprite, _n_drawDxSprite, _n_drawLine,
// _n_fillRect, _n_fillPolygon, _n_drawText, _n_getPixel, _n_copyRect,
// _n_draw, _n_save, _n_load.
const NativeGroup& PanelNatives();
// "JoyStick": _n_getX, _n_getY, _n_left, _n_right, _n_up, _n_down,
// _n_getButtons.
const NativeGroup& JoyStickNatives();
// "MouseManager": _n_moveCursor, _n_showCursor, _n_refreshXY.
const NativeGroup& MouseManagerNatives();
// "InputBox": _n_open, _n_getStatus, _n_getText.
const NativeGroup& InputBoxNatives();
// "SelectBox": _n_open, _n_getStatus.
const NativeGroup& SelectBoxNatives();
// "classes.util.TextEditor": _n_edit, _n_isEditing, _n_getText, _n_setText.
const NativeGroup& TextEditorNatives();

}  // namespace vorda
