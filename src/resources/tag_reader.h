// The resource-file reader: a byte scanner for the tag files the kernel
// reads (resource files, pages, projects) and for tag texts the kernel builds
// itself. It never fails: malformed text yields whatever was read before the
// text ended.
#pragma once

#include <memory>
#include <string_view>

#include "resources/sgml.h"

namespace vorda {

// Nesting deeper than this ends reading, as the end of the text would: a
// hostile file cannot exhaust the host's stack. `tooDeep`, when given, tells
// the caller that this happened, so that a file can be refused rather than
// loaded in part.
constexpr int kMaxTagNesting = 1000;

// Reads one element starting at `position` (moved past what was read).
// Answers nothing at the end of the text or at a closing tag, onto whose
// "<" the position is left. `ended`, when given, tells whether the text
// ended before the element did (a file cut short answers the element as far
// as it was read, which a caller may refuse).
std::unique_ptr<TSGML> ReadTagElement(std::string_view text, size_t& position, bool* tooDeep = nullptr,
                                      bool* ended = nullptr);

// The first element of a text, or nothing.
std::unique_ptr<TSGML> ReadFirstTagElement(std::string_view text, bool* tooDeep = nullptr, bool* ended = nullptr);

}  // namespace vorda
