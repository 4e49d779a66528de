// Generators (`TGenerator`): the stored form of one object placed on a page.
// A "generator" tag names the class to instantiate, the "$" global that will
// hold the object, the constructor arguments ("const_" attributes) and the
// field values ("inst_" attributes), all as script source text. Saving a
// page first lets the object write its state back into the field values
// ("onSaveToGen", through "_n_setGenAttr"). A generator can also bring its
// object up by itself in the initialisation passes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "runtime/resource.h"

namespace vorda {

class TSGML;
class TRTTI;

// One "name=value" attribute of a generator; the value is script source.
struct GeneratorEntry {
  std::string name;
  std::string value;
  int32_t offset = -1;  // where the attribute stands in the page file, or -1
};

class TGenerator : public TResource {
 public:
  // The state of the initialisation passes.
  enum class State : uint8_t { NotCreated = 0, Created = 1, ClassMissing = 2, Failed = 3 };

  explicit TGenerator(const TSGML& node);
  // Clears the "_generator" field of the object its global holds when that
  // names this generator, saying so in the log.
  ~TGenerator() override;

  const char* KindName() const override { return "TGenerator"; }

  std::string className;
  std::vector<GeneratorEntry> constructorArguments;
  std::vector<GeneratorEntry> fieldValues;
  State state = State::NotCreated;

  // The class named by `className` (looked up from the root), or nullptr.
  TRTTI* Class() const;
  // Removes the field-value entry of that name, then appends name=source
  // when the source is not empty.
  void SetFieldValue(const std::string& fieldName, const std::string& source);

  // Creates the object (state 0), then sets it up (state 1). Counts pending
  // between the two, done once set up (a later pass creates it again),
  // failed when the class is missing or an evaluation failed.
  void InitPass(TInitContext& context) override;
  // Lets the object save its state through "onSaveToGen", then writes one
  // "generator" line (without indent).
  void WriteTags(std::vector<std::string>& lines, const std::string& indent) override;

 private:
  void Create();
  void SetUp();
};

// Makes "generator" tags into generators (called when the resource services
// are installed).
void RegisterGeneratorTag();

}  // namespace vorda
