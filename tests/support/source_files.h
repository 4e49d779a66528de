// Reading a file of the repository (the kernel library, the docs, the
// examples) in a test: the path is relative to the source tree, which the
// test target names in VORDA_SOURCE_DIR.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace vorda::test {

// The file's bytes; a missing or empty file fails the test that asked.
inline std::string ReadSourceFile(const std::string& relativePath) {
  std::ifstream file(std::string(VORDA_SOURCE_DIR) + "/" + relativePath, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_FALSE(text.str().empty()) << relativePath << " is missing or empty";
  return text.str();
}

}  // namespace vorda::test
