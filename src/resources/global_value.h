// Global variables of the script world (`TGlobalValue`), one resource each:
// the variable's storage slot, and the script source of its initial value,
// assigned again at every initialisation pass.
#pragma once

#include <string>

#include "runtime/resource.h"

namespace vorda {

class TGlobalValue : public TResource {
 public:
  TGlobalValue(std::string globalName, std::string valueText);
  ~TGlobalValue() override;

  const char* KindName() const override { return "TGlobalValue"; }

  TValue& Storage() { return *storage_; }
  std::string valueText;  // script source of the initial value; may be empty

  TValue* ValueRef() override { return storage_; }
  // Counts as done, and evaluates `name = value text;` when there is one.
  void InitPass(TInitContext& context) override;
  // <globalvalue name="..." value="current"/> with the current value.
  void WriteTags(std::vector<std::string>& lines, const std::string& indent) override;
  void ReleaseValues() override;
  void Mark() override;

 private:
  TValue* storage_;
};

// A hash of what the game keeps in its globals ("usrglobal"): each
// global's name with its number or text (an object or a resource counts by
// its kind only: its address or handle depends on what else the program
// made, a window's fonts for one). The order the globals were
// first named in does not count. Left out: the window's place on the
// desktop ($windowX, $windowY) and the evaluation scratch ($_tmp...), which
// say where and how the game was watched, not what it did. 0 without a tree.
uint32_t GlobalsHash();

// A project or page parameter (`TfParam`): a name and a text.
class TfParam : public TResource {
 public:
  TfParam(std::string paramName, std::string value);
  const char* KindName() const override { return "TfParam"; }

  std::string valueText;

  void WriteTags(std::vector<std::string>& lines, const std::string& indent) override;
};

}  // namespace vorda
