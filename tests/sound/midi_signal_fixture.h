// A temporary folder made the kernel's writable folder for the duration of a
// test, so the signal file lands at FOLDER/kernel/sig.
#pragma once

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "resources/paths.h"
#include "support/temp_dir.h"

namespace vorda::test {

class SignalFolderTest : public ::testing::Test {
 protected:
  void SetUp() override { SetWritableFolder(ToKernelPath(dir.Path())); }

  std::string SignalPath() const { return dir.Path() + "/kernel/sig"; }
  // The signal file's bytes; "<missing>" when there is none.
  std::string SignalBytes() const { return ReadBytes(SignalPath()); }
  // A file's bytes; "<missing>" when it cannot be read.
  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return "<missing>";
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
  }

  TempDir dir;

 private:
};

}  // namespace vorda::test
