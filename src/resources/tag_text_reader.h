// The tag-text reader: reads tag texts that come from scripts (the CMML
// natives and custom resources). Unlike the resource-file reader it keeps the
// text between child tags, undoes the %-escapes twice in attribute values,
// drops attributes written with blanks around "=", and fails on a text
// without any tag.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "resources/sgml.h"

namespace vorda {

// Raised when there is no tag where one must be ("Tag Error").
class ETagError : public std::runtime_error {
 public:
  explicit ETagError(const std::string& message) : std::runtime_error(message) {}
};

// Reads one node from `position` (moved past it). Raises "Tag Error" when
// no tag follows; contents without a closing tag show "invalid Tag : " and
// the rest of the text, and complete the node.
std::unique_ptr<TSGML> ReadTagText(std::string_view text, size_t& position);

}  // namespace vorda
