// Compiled class files: a compiled class stored so that a later run can use
// it again instead of compiling its source. Compiled code refers to classes,
// methods, value cells and interned names that exist only in the running
// program; the link records kept beside the code name every such reference,
// so reading a class file patches the code by name (relinking) in the run
// that reads it.
//
// The file holds, in 32-bit little-endian integers and counted strings: the
// format 12700, the source's age, the superclass's full name, the member
// names the superclass does not have, the class's own methods (kind, name,
// parameter and local names, compiled information) and the body's compiled
// information. A trailer follows: the source text's hash, the hash of this
// compiler's instruction set and revision, and a checksum of everything
// before it. A file that is stale, from another build or damaged is never
// used, and code read from a file is checked instruction by instruction
// before it is relinked, so that a class file can never run wrong code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace vorda {
class TCompiledInfo;
class TRTTI;
}  // namespace vorda

namespace vorda::compiler {

// What ties a class file to its source: the source file's modification time
// (seconds, the low 32 bits) and a hash of its text.
struct ClassFileKey {
  uint32_t sourceAge = 0;
  uint64_t sourceHash = 0;
};
uint64_t HashSourceText(std::string_view text);

// The class file's name for a source path relative to the base directory:
// every ".." becomes "@", every character but "@", letters, digits and "_"
// is dropped, and "c127_" goes in front.
std::string ClassFileName(std::string_view relativeSourcePath);

// Sets the checksum at the end of class-file contents (of at least 8 bytes)
// to match the rest: for tools that change a file on purpose, such as the
// fuzz target, so that the reader's own checks are reached.
void SealClassFile(std::string& contents);

// The contents of the class file of a compiled class.
std::string WriteClassFile(const TRTTI& cls, const ClassFileKey& key);

enum class ClassFileUse {
  Usable,     // the class is compiled from the file
  NotUsable,  // stale, from another build, or its superclass is not compiled yet
};
// Fills a reset class from class-file contents. Raises ERuntimeError when
// the contents are damaged or a name does not resolve ("not a valid Class
// File" for the compile driver); the class may then hold part of the file
// and must be reset before it is compiled from source.
ClassFileUse ReadClassFile(TRTTI& cls, std::string_view contents, const ClassFileKey& key);

// Patches code by its link records: the words that hold a member slot, a
// symbol, a method, a class or a value cell are set from the names.
void Relink(TCompiledInfo& info, TRTTI& cls);

}  // namespace vorda::compiler
