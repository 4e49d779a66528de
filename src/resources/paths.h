// Kernel paths as the strings resources and script values store: thin
// helpers over platform::KernelPath (platform/kernel_path.h), which holds the
// kernel's form (backslash separators, ASCII case ignored in comparisons,
// absolute when it starts with "X:\" or a backslash). A native path enters
// through ToKernelPath and leaves through ToNativePath, which finds each
// component that does not exist as spelled ignoring case; NamedPath takes a
// path a user or a page wrote with either separator. Also the program
// folder, the current base directory and the temporary folder.
#pragma once

#include <string>
#include <string_view>

#include "platform/kernel_path.h"

namespace vorda {

using platform::KernelPath;

// True for "X:\..." (X an ASCII letter) and for a leading backslash.
bool IsAbsolute(const std::string& path);
// Removes one trailing backslash.
std::string StripSlash(const std::string& path);
// The path without its last component and without a trailing backslash:
// C:\a\b gives C:\a, C:\a gives C:, and C: gives "".
std::string ParentDir(const std::string& path);
// The file name without its folder and without its last extension.
std::string BaseName(const std::string& path);
// The file name without its folder ("stage.cmml" of "C:\game\stage.cmml").
std::string FileNameOf(const std::string& path);
// An absolute path as it is; a relative one taken from `base`, ".." going up
// a folder and "." staying; "" for a relative path and an empty base.
std::string Resolve(const std::string& path, const std::string& base);
// `path` relative to `base`, with "..\" for every folder the base is left
// upwards; a relative path as it is; the whole path when they share nothing.
std::string MakeRelative(const std::string& path, const std::string& base);
// True when `path` is `folder` or lies below it (ignoring case and a
// trailing backslash). An empty folder contains nothing.
bool IsInside(const std::string& path, const std::string& folder);
// IsInside, and also on disk: where the path really leads, symbolic links
// followed, lies inside where the folder really is. The check for paths that
// files from other people's games name.
bool LiesWithin(const std::string& path, const std::string& folder);
// True when both name the same path ignoring case and a trailing backslash.
bool SamePath(const std::string& a, const std::string& b);
// True when `text` begins with `prefix`, ignoring ASCII case.
bool StartsWith(const std::string& text, const std::string& prefix);
// The deepest folder containing both paths; "" when either is empty or
// they share nothing.
std::string CommonDir(const std::string& a, const std::string& b);

// Creates the folder and every missing folder above it; true when it exists
// afterwards.
bool MakeDirs(const std::string& folder);
// The file in the temporary folder that caches something derived from
// `path`: its path relative to the program folder reduced to letters,
// digits, "_" and "@" (for ".."), behind `prefix`. Creates the temporary
// folder when missing.
std::string TempFileFor(const std::string& path, const std::string& prefix);

// Kernel path to native path: '\' becomes '/', and components that do not
// exist as spelled are found ignoring case.
std::string ToNativePath(const std::string& kernelPath);
// Native path to kernel path: '/' becomes '\' (so /home/u is \home\u).
std::string ToKernelPath(const std::string& nativePath);
// A path as a user or a page wrote it, '/' or '\' separating, in kernel form.
std::string NamedPath(std::string_view path);

// The folder of the program (kernel form); by default the executable's.
const std::string& ProgramFolder();
void SetProgramFolder(const std::string& kernelPath);
// The folder that relative paths of tag files are resolved against: the
// program folder until set, later the folder of the page that was opened.
const std::string& BaseDirectory();
void SetBaseDirectory(const std::string& kernelPath);
// The folder the kernel writes into (its log, "Temp"): the program folder
// unless start-up chose another because that one cannot be written.
const std::string& WritableFolder();
void SetWritableFolder(const std::string& kernelPath);
// "Temp" in the writable folder, created when missing.
std::string TempFolder();

}  // namespace vorda
