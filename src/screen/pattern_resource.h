// Sprite sheets in the resource tree: a "cpattern" tag (`TCPat`) names the
// global that receives the sheet's first pattern number and the sheet's
// image file. Initialising one appends its sheet to the pattern list. The
// kernel's sheets live in the list "patterns" under the root, a page's in
// "usr.patterns"; pattern numbers run through the kernel's first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/resource.h"

namespace vorda {

class TCPat : public TResource {
 public:
  const char* KindName() const override { return "TCPat"; }

  std::string writtenSource;  // the "src" attribute as the page writes it
  std::string pictureNames;   // the "names" attribute: the patterns' names, in order

  // Sets the global to the number the sheet's first pattern gets, then
  // appends the sheet (a missing or unreadable file is reported once in a
  // run, with the name as written and the page, and replaced by the
  // kernel's "404" picture, so later numbers stay where they were). Counts
  // as done; a name that is no global raises.
  void InitPass(TInitContext& context) override;
  // <cpattern name="$pat" src="file relative to the base directory"
  // names="ship rock"/> (names only when the sheet has them)
  void WriteTags(std::vector<std::string>& lines, const std::string& indent) override;
};

// Makes "cpattern" tags into patterns (called once at start-up, before
// the kernel's resource file is read).
void RegisterPatternTag();

// The kernel's picture for a missing sheet (kernel path).
std::string MissingSheetPath();

// Start-up, once the kernel is initialised: the pattern list becomes the
// kernel's sheets ("patterns") alone, and how many sheets that is is kept
// for pages to cut back to.
void MakeKernelPatternsReady();
// Page loading: the pattern list is cut back to the kernel's sheets and
// "usr.patterns" initialised; 1 when it was, 0 when the page has none.
int32_t LoadPagePatterns();
// After the page's sheets changed: when both "patterns" and "usr.patterns"
// exist, the list is made again from nothing, kernel sheets first.
void ReloadAllPatterns();

}  // namespace vorda
