// Where classes get their source text: a class made from a tag names its
// source file in "src"; this module reads that file (letter case matched
// loosely, as on the file systems games are written on; UTF-8 converted to
// the kernel's Shift-JIS) and hands the text to the compiler. It also lets the runtime evaluate script text through the
// compiler. Start-up, the script runner and tests install both hooks.
#pragma once

namespace vorda {

// Makes the runtime's initialisation passes compile each class from its
// source file, and its source evaluator compile and run script text.
void InstallCompiler();

}  // namespace vorda
