// Rebuilding a page's objects when it starts: the generators of the page
// become one script (the page-reconstruction script) that creates every
// object, assigns the saved globals and fields, ties each object to its
// generator and shows it. The script is kept in the temporary folder under a
// name derived from the page's path, and reused while the page file is the
// one it was made from (its first statement holds the page's hash code).
#pragma once

#include <string>

#include "compiler/source_evaluation.h"
#include "runtime/resource.h"

namespace vorda {

// Collects the statements of the page-reconstruction script from a subtree.
// Pass 0 creates the objects and assigns the saved globals; pass 1 sets the
// fields and ties, starts and shows the objects.
class TGenIterator : public TResourceIterator {
 public:
  compiler::TMultiEvaluator collector;
  int pass = 0;

  void Visit(TResource* resource) override;
};

// The script file of the current page: "i127_" and the page's path reduced
// to a name, in the temporary folder, with the extension ".vorda".
std::string PageScriptFile();

// What "generate" of the class Boot does: writes the current page's script
// when it does not exist yet, then compiles it (without error reports) as a
// class "eval" and runs its body once to its end.
void GeneratePage();

}  // namespace vorda
