// Rebuilding a page's objects when it starts: the generators of the page
// become one script (the page-reconstruction script) that creates every
// object, assigns the saved globals and fields, ties each object to its
// generator and shows it. The script is built afresh from the page and the
// classes each time and kept in the temporary folder under a name derived
// from the page's path (written again only when it changed), so that a
// report of the running script can point into it.
//
// The script holds what game makers wrote in the page (global names, class
// names, field values as script source): each statement remembers the
// generator or global it came from, so that a script that does not compile
// is reported as the fault of that generator's field, in the page file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "compiler/source_evaluation.h"
#include "resources/placed_error.h"
#include "runtime/resource.h"

namespace vorda {

// The part of a page a statement of its script comes from.
struct StatementOrigin {
  bool generator = true;   // a generator's statement; otherwise a saved global's
  std::string global;      // the global the generator fills, or the saved global
  std::string className;   // the generator's class ("" for a global)
  std::string field;       // the field the statement sets, "" for the others
  std::string value;       // the value as written (a field's or global's), or ""
  bool hasValue = false;   // the statement assigns `value`
  std::string file;        // the tag file the generator or global stands in
  int32_t offset = -1;     // where in it: the field's attribute, else the tag
};

// Collects the statements of the page-reconstruction script from a subtree.
// Pass 0 creates the objects and assigns the saved globals; pass 1 sets the
// fields and ties, starts and shows the objects.
class TGenIterator : public TResourceIterator {
 public:
  compiler::TMultiEvaluator collector;
  int pass = 0;
  // One entry per collected statement, in order: where it comes from, or
  // nothing for the kernel's own statements.
  std::vector<std::optional<StatementOrigin>> origins;

  // Generators whose class does not exist: no statement is collected for
  // them, and the page goes on without their objects.
  std::vector<PlacedError> missingClasses;

  void Visit(TResource* resource) override;
  // Adds a statement with where it comes from.
  void Collect(const std::string& statement, std::optional<StatementOrigin> origin);
};

// The script file of the current page: "i127_" and the page's path reduced
// to a name, in the temporary folder, with the extension ".vorda".
std::string PageScriptFile();

// Builds the current page's script and compiles it without running it;
// answers every fault found (nothing when it compiles): generators of
// classes that do not exist, and statements that do not compile, each put on
// the generator or global it comes from ("generator $ball, field y ("1+"):
// Syntax Error", at the attribute in the page file). The same check
// "generate" makes, for `vorda check`.
std::vector<PlacedError> CheckPageScript();

// Reports, as "generate" would, each statement of the script made from
// `page` that does not compile (a page read on the side before it replaces
// the running one); generators of classes that do not exist yet are not
// counted. Answers how many faults were reported.
int32_t ReportPageScriptFaults(TResource& page);

// What "generate" of the class Boot does: builds the current page's script
// (writing it to its file when it changed), compiles it and runs its body
// once to its end. A script that does not compile runs nothing: each fault
// is reported with the page file, the generator and its field, and the
// answer is false.
bool GeneratePage();

}  // namespace vorda
