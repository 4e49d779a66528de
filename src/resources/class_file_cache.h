// Compiled class files kept in the temporary folder ("Temp" in the writable
// folder): after a class compiles from its source file its class file is
// written, and the next start reads it instead of compiling while the source
// is unchanged. A class file that cannot be used is passed over, and one
// that is damaged is reported in the log as "not a valid Class File"; the
// class is then compiled from source as if there were none.
#pragma once

#include <string>
#include <string_view>

namespace vorda {

class TRTTI;

// Whether class files are read and written (on unless switched off, for
// example to measure compiling).
bool& ClassFilesEnabled();

// Fills a reset class from its class file when one matches the source file
// (found at `nativeSourcePath`, whose text is `sourceText`). Answers whether
// the class is now compiled from it; when not, the class is reset again.
bool LoadClassFile(TRTTI& cls, const std::string& nativeSourcePath, std::string_view sourceText);

// Writes the class file of a class just compiled from that source. The file
// is replaced whole (written beside and renamed over the old one), so that
// another program starting at the same time reads the old file or the new
// one, never half of one. A write that fails is logged; the class stays
// compiled.
void StoreClassFile(const TRTTI& cls, const std::string& nativeSourcePath, std::string_view sourceText);

// The path (native) of the class file of a class.
std::string ClassFilePath(const TRTTI& cls);

}  // namespace vorda
