// The kernel's path form: the operations on it and the crossings to and from
// the file system's form.
#include "platform/kernel_path.h"

#include <algorithm>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/file_system.h"

namespace vorda::platform {
namespace {

bool IsAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

std::string WithSeparator(std::string_view path, char from, char to) {
  std::string out(path);
  std::replace(out.begin(), out.end(), from, to);
  return out;
}

std::string StripSlash(const std::string& path) {
  if (!path.empty() && path.back() == '\\') return path.substr(0, path.size() - 1);
  return path;
}

std::string ParentOf(const std::string& path) {
  std::string stripped = StripSlash(path);
  size_t slash = stripped.rfind('\\');
  return slash == std::string::npos ? std::string() : StripSlash(stripped.substr(0, slash + 1));
}

// The backslash-separated components; trailing empty ones are dropped.
std::vector<std::string_view> Components(std::string_view path) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  // The <= adds an empty last part after a trailing backslash, and the pop below removes it. An
  // empty inner part from a doubled backslash stays.
  while (start <= path.size()) {
    size_t end = path.find('\\', start);
    if (end == std::string_view::npos) end = path.size();
    parts.push_back(path.substr(start, end - start));
    start = end + 1;
  }
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  return parts;
}

bool Contains(const std::string& path, const std::string& folder) {
  std::string p = LowerAscii(StripSlash(path));
  std::string f = LowerAscii(StripSlash(folder));
  if (f.empty()) return false;
  // The backslash test keeps C:\game from containing C:\games.
  return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == '\\');
}

}  // namespace

KernelPath KernelPath::FromKernel(std::string kernelText) { return KernelPath(std::move(kernelText)); }

KernelPath KernelPath::Named(std::string_view path) { return KernelPath(WithSeparator(path, '/', '\\')); }

KernelPath KernelPath::FromNative(std::string_view nativePath) {
  return KernelPath(WithSeparator(nativePath, '/', '\\'));
}

bool KernelPath::IsAbsolute() const {
  if (!text_.empty() && text_[0] == '\\') return true;
  return text_.size() >= 3 && IsAsciiLetter(text_[0]) && text_[1] == ':' && text_[2] == '\\';
}

KernelPath KernelPath::WithoutTrailingSlash() const { return KernelPath(StripSlash(text_)); }

KernelPath KernelPath::Parent() const { return KernelPath(ParentOf(text_)); }

// With no backslash, rfind gives npos and npos + 1 wraps to 0, so the whole text is the name.
std::string KernelPath::FileName() const { return text_.substr(text_.rfind('\\') + 1); }

std::string KernelPath::BaseName() const {
  std::string name = FileName();
  size_t dot = name.rfind('.');
  return dot == std::string::npos ? name : name.substr(0, dot);
}

KernelPath KernelPath::ResolvedAgainst(const KernelPath& base) const {
  if (text_.empty() || IsAbsolute()) return *this;
  if (base.text_.empty()) return KernelPath();
  std::string result = StripSlash(base.text_);
  // Dots are applied to the text alone: ..\b\.\c against C:\a gives C:\b\c.
  for (std::string_view part : Components(text_)) {
    if (part == "..")
      result = ParentOf(result);
    else if (part != ".")
      result.append("\\").append(part);
  }
  return KernelPath(std::move(result));
}

KernelPath KernelPath::RelativeTo(const KernelPath& base) const {
  if (!IsAbsolute()) return *this;
  std::string p = StripSlash(text_);
  std::string b = StripSlash(base.text_);
  if (b.empty()) return KernelPath(p);
  std::string result;
  // Moves the base up one folder at a time, adding "..\" for each step: C:\g\x\f relative to
  // C:\g\y gives ..\x\f.
  while (!Contains(p, b)) {
    b = ParentOf(b);
    // An empty base means there is no shared folder, so the whole path is answered and the dots
    // gathered so far are dropped.
    if (b.empty()) return KernelPath(p);
    result += "..\\";
  }
  // The rest is cut from p, so it keeps its own case even though the comparison ignored case;
  // equal paths give the empty path.
  if (p.size() > b.size() + 1) result += p.substr(b.size() + 1);
  return KernelPath(std::move(result));
}

bool KernelPath::IsInside(const KernelPath& folder) const { return Contains(text_, folder.text_); }

KernelPath KernelPath::CommonFolder(const KernelPath& other) const {
  // Shortens this path one folder at a time. If the candidate lies in other, other is the answer;
  // if other lies in the candidate, the candidate is.
  for (std::string candidate = text_; !candidate.empty() && !other.text_.empty(); candidate = ParentOf(candidate)) {
    if (Contains(candidate, other.text_)) return other;
    if (Contains(other.text_, candidate)) return KernelPath(candidate);
  }
  return KernelPath();
}

KernelPath KernelPath::Child(std::string_view name) const {
  // Exactly one backslash joins the two. An empty folder therefore gives a leading backslash,
  // which makes the path absolute.
  return KernelPath(StripSlash(text_) + "\\" + std::string(name));
}

bool KernelPath::operator==(const KernelPath& other) const {
  return EqualIgnoringAsciiCase(StripSlash(text_), StripSlash(other.text_));
}

std::string KernelPath::Native() const {
  if (text_.empty()) return "";
  // Uses the creating form of the lookup, so a missing file still gets a path with its existing
  // folders resolved.
  return ResolvePathIgnoringCase(WithSeparator(text_, '\\', '/'));
}

std::string KernelPath::Shown() const { return WithSeparator(text_, '\\', '/'); }

}  // namespace vorda::platform
