// A path as the kernel holds it. Games name their files the way their own
// platform did: a backslash separates components, a path is absolute when
// it starts with "X:\" (X an ASCII letter) or with a backslash, and names
// compare ignoring ASCII case. A KernelPath keeps that form; it is made once
// at an edge and turned back only where a file is opened or a path is shown:
//
//   FromNative  a path of the file system or the C library ('/' separates),
//               so /home/u/game becomes \home\u\game, absolute;
//   Named       a path a user or a page wrote, where '/' and '\' both
//               separate ("../far/far.cmml" and "..\far\far.cmml" alike);
//   FromKernel  a text already in kernel form (stored in a resource or a
//               script value), taken as it is;
//   Native()    the file system's path, each component that does not exist
//               as spelled found ignoring case: only to open a file;
//   Shown()     the path as messages show it, in the platform's form.
//
// Resources and script values keep paths as kernel-form strings; the string
// helpers of resources/paths.h wrap these operations for them.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace vorda::platform {

class KernelPath {
 public:
  KernelPath() = default;

  static KernelPath FromKernel(std::string kernelText);
  static KernelPath Named(std::string_view path);
  static KernelPath FromNative(std::string_view nativePath);

  // The kernel form, as resources and scripts store it.
  const std::string& Text() const { return text_; }
  bool Empty() const { return text_.empty(); }

  // "X:\..." or a leading backslash.
  bool IsAbsolute() const;
  // Without one trailing backslash.
  KernelPath WithoutTrailingSlash() const;
  // Without its last component and a trailing backslash: C:\a\b gives C:\a,
  // C:\a gives C:, and C: the empty path.
  KernelPath Parent() const;
  // The last component ("stage.cmml" of "C:\game\stage.cmml").
  std::string FileName() const;
  // The last component without its last extension ("stage").
  std::string BaseName() const;
  // An absolute path as it is; a relative one taken from `base`, each ".."
  // going up a folder and each "." staying; the empty path for a relative
  // path and an empty base.
  KernelPath ResolvedAgainst(const KernelPath& base) const;
  // This path relative to `base`, "..\" for every folder the base is left
  // upwards; a relative path as it is; the whole path when the two share no
  // folder. The components below the shared folder keep their case.
  KernelPath RelativeTo(const KernelPath& base) const;
  // True when this is `folder` or lies below it, ignoring case and a
  // trailing backslash. An empty folder contains nothing.
  bool IsInside(const KernelPath& folder) const;
  // The deepest folder holding both; the empty path when either is empty or
  // they share nothing.
  KernelPath CommonFolder(const KernelPath& other) const;
  // `name` (a component, or a relative path in kernel form) below this folder.
  KernelPath Child(std::string_view name) const;

  // The same path: ASCII case and one trailing backslash ignored.
  bool operator==(const KernelPath& other) const;

  // The file system's path for opening the file: '/' separators, and each
  // component that does not exist as spelled replaced by the directory
  // entry equal to it ignoring case. Empty for the empty path.
  std::string Native() const;
  // The path as a message shows it: the platform's separators, the
  // components as they are held (nothing looked up on disk).
  std::string Shown() const;

 private:
  explicit KernelPath(std::string text) : text_(std::move(text)) {}
  std::string text_;
};

}  // namespace vorda::platform
