// Where classes get their source text: a class made from a tag names its
// source file in "src"; this module reads that file (letter case matched
// loosely, as on the file systems games are written on; UTF-8 converted to
// the kernel's Shift-JIS) and hands the text to the compiler. It also lets the runtime evaluate script text through the
// compiler. Start-up, the script runner and tests install both hooks.
#pragma once

#include <vector>

#include "resources/placed_error.h"

namespace vorda {

class TRTTI;

// Makes the runtime's initialisation passes compile each class from its
// source file, and its source evaluator compile and run script text.
void InstallCompiler();

// Whether the class's source file now holds another text than the one the
// class was last compiled from (a file that cannot be read any more counts
// as changed).
bool SourceChangedSinceCompile(const TRTTI& cls);

// Compiles the class's source text as it is now into a class of its own,
// beside the tree, reporting every error; the class itself is untouched.
// Answers false when the text does not compile (a class that waits for its
// superclass counts as compiling).
bool CheckClassSource(const TRTTI& cls);
// What the installed compiler does for one class: reads its source file,
// then takes its class file when that matches the source, else compiles the
// text and writes the class file. A source that cannot be read or does not
// compile is reported, or, when `errors` is given, added there instead.
void CompileClassFromSource(TRTTI& cls, std::vector<PlacedError>* errors = nullptr);

}  // namespace vorda
