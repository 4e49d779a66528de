/*
 * Attribute handling for TSGML tag nodes, and the text helpers used to write tags. Attributes are
 * stored as "name=value" strings, optionally with a parallel list of offsets kept in step by
 * index. WriteSGML turns a node and its children into tag text with escaped values. Escaping and
 * unescaping undo each other because of the order of their replacements.
 */
#include "resources/sgml.h"

#include "platform/ascii_case.h"
#include "resources/resource_list.h"

namespace vorda {
namespace {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  size_t at = 0;
  while ((at = text.find(from, at)) != std::string::npos) {
    text.replace(at, from.size(), to);
    // Searching resumes past the inserted text, so a replacement that contains the searched text,
    // as "%" to "%25", does not loop.
    at += to.size();
  }
}

}  // namespace

TSGML::~TSGML() {
  // Nothing is done when the node has no child list.
  if (!children) return;
  while (!children->empty()) children->pop_back();
}

std::string TSGML::Attribute(std::string_view attributeName) const {
  for (const std::string& entry : attributes) {
    size_t eq = entry.find('=');
    // Names match ignoring ASCII case and the first match wins. Entries without "=" are skipped,
    // and "" answers both a missing and an empty attribute.
    if (eq != std::string::npos && platform::EqualIgnoringAsciiCase(std::string_view(entry).substr(0, eq), attributeName))
      return entry.substr(eq + 1);
  }
  return "";
}

void TSGML::SetAttribute(std::string_view attributeName, std::string_view value) {
  for (auto it = attributes.begin(); it != attributes.end(); ++it) {
    size_t eq = it->find('=');
    // Here the name must match with its case. The old entry is removed together with the offset at
    // the same index, and the new one goes to the end.
    if (eq != std::string::npos && std::string_view(*it).substr(0, eq) == attributeName) {
      if (!attributeOffsets.empty()) attributeOffsets.erase(attributeOffsets.begin() + (it - attributes.begin()));
      attributes.erase(it);
      break;
    }
  }
  attributes.push_back(std::string(attributeName) + "=" + std::string(value));
  // The offsets grow with the attributes only when that list is in use, with -1 for the appended
  // entry.
  if (!attributeOffsets.empty()) attributeOffsets.push_back(-1);
}

bool IsLeafTagName(std::string_view tagName) {
  for (std::string_view leaf : {"class", "globalvalue", "link", "generator", "cpattern"})
    if (tagName == leaf) return true;
  return false;
}

std::string EscapeTagValue(std::string_view value) {
  std::string out(value);
  // "%" goes first, or the "%" of "%22" would be escaped again into "%2522".
  ReplaceAll(out, "%", "%25");
  ReplaceAll(out, "\"", "%22");
  ReplaceAll(out, "<", "%3c");
  ReplaceAll(out, ">", "%3e");
  return out;
}

std::string UnescapeTagText(std::string_view text) {
  std::string out(text);
  ReplaceAll(out, "%3c", "<");
  ReplaceAll(out, "%3e", ">");
  ReplaceAll(out, "%22", "\"");
  // "%25" goes last, so an escaped literal "%3c", written "%253c", comes back as "%3c" and not as
  // "<".
  ReplaceAll(out, "%25", "%");
  return out;
}

std::string WriteSGML(const TSGML& node, const std::string& indent) {
  std::string out = indent + "<" + node.tagName;
  for (const std::string& entry : node.attributes) {
    size_t eq = entry.find('=');
    // Entries without "=" or with an empty value are not written.
    if (eq == std::string::npos || eq + 1 == entry.size()) continue;
    out += " " + entry.substr(0, eq) + "=\"" + EscapeTagValue(std::string_view(entry).substr(eq + 1)) + "\"";
  }
  // A node without children is written as a self-closing tag.
  if (!node.children || node.children->empty()) return out + "/>";
  out += ">\r\n";
  // Each nested level is indented one more space.
  for (const auto& child : *node.children) out += WriteSGML(*child, indent + " ");
  return out + indent + "</" + node.tagName + ">";
}

}  // namespace vorda
