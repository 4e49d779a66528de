// Writing a whole file without ever losing the one it replaces: the new text
// goes into a file beside the old one, which is renamed over the old one only
// once every byte was written. A write that fails (a full disk, a folder
// that cannot be written) leaves the old file exactly as it was.
#pragma once

#include <string>
#include <string_view>

namespace vorda {

// Replaces (or creates) the file at a kernel path with `content`. Answers
// false when it could not, with the reason (the native path and what went
// wrong) in `failure` when given.
bool ReplaceFileContent(const std::string& kernelPath, std::string_view content, std::string* failure = nullptr);
// The same for a native path already resolved (no letter-case search).
bool ReplaceNativeFileContent(const std::string& nativePath, std::string_view content,
                              std::string* failure = nullptr);

}  // namespace vorda
