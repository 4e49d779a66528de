/*
 * Counts live native strings in the statistics, and keeps the String text epoch together with the
 * escape and unstable flags.
 */
#include "runtime/native_string.h"

#include "runtime/statistics.h"

namespace vorda {

TfString::TfString(std::string text) : NativeObject(NativeKind::String), text(std::move(text)) { ++Stats().nativeStrings; }

TfString::~TfString() { --Stats().nativeStrings; }

namespace {
uint64_t g_textEpoch = 0;
bool g_textsUnstable = false;
bool g_bodiesEscaped = false;
}  // namespace

void NoteStringTextsChanged() { ++g_textEpoch; }
void NoteStringTextsUnstable() {
  g_textsUnstable = true;
  g_bodiesEscaped = true;
}
void NoteStringBodyEscaped() { g_bodiesEscaped = true; }
bool StringBodiesEscaped() { return g_bodiesEscaped; }
// Once texts are unstable, each call bumps the epoch, so every table sees a newer epoch and
// refiles.
uint64_t StringTextEpoch() { return g_textsUnstable ? ++g_textEpoch : g_textEpoch; }

}  // namespace vorda
