// Tag nodes (`TSGML`): the tree that the tag readers build from resource
// files, pages, projects and script-made tag texts, and that the resource
// factory turns into resources. Also the four %-escapes of attribute values
// and the node writer.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vorda {

class TSGML {
 public:
  TSGML() = default;
  ~TSGML();  // children are destroyed last first
  TSGML(const TSGML&) = delete;
  TSGML& operator=(const TSGML&) = delete;

  std::string tagName;
  // Entries "name=value" in order; lookups take the first name that matches
  // ignoring case.
  std::vector<std::string> attributes;
  // Absent (not merely empty) when the tag has no child list.
  std::optional<std::vector<std::unique_ptr<TSGML>>> children;
  // Text found between child tags (the tag-text reader fills it).
  std::vector<std::string> texts;
  // Where the tag's "<" and each attribute's name stand: byte offsets in the
  // text the resource-file reader read (a loaded file's offsets are made
  // offsets in that file), for reports that point into a page. -1 when
  // unknown; the offsets are empty or one per attribute.
  int32_t offset = -1;
  std::vector<int32_t> attributeOffsets;

  // The value of the first attribute of that name, ignoring case; empty
  // when there is none.
  std::string Attribute(std::string_view attributeName) const;
  // Removes the first entry whose name equals exactly, then appends.
  void SetAttribute(std::string_view attributeName, std::string_view value);
};

// Tags that never have children, self-closed or not.
bool IsLeafTagName(std::string_view tagName);

// "%" -> "%25", '"' -> "%22", "<" -> "%3c", ">" -> "%3e", in that order.
std::string EscapeTagValue(std::string_view value);
// "%3c" -> "<", "%3e" -> ">", "%22" -> '"', "%25" -> "%" (lower case only).
std::string UnescapeTagText(std::string_view text);

// The node as tag text: attributes with empty values are left out, a node
// without children is self-closed, children are written with one more
// space of indent, one after another.
std::string WriteSGML(const TSGML& node, const std::string& indent);

}  // namespace vorda
