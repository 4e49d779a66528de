// Custom resources (`TCustomResource`): resource kinds the kernel library
// adds in script. A tag T for which the class "classes.customres." + T
// exists is read as one: an object of the class named T is made for it
// (without running a constructor), told its resource through "_generator",
// and given the string fields its "resinst" child tags hold. The object
// takes part in initialisation through "onInit" and is written back with
// its string fields when the resource is saved. The project's "page"
// entries are such resources.
#pragma once

#include <string>

#include "runtime/resource.h"

namespace vorda {

class TSGML;

class TCustomResource : public TResource {
 public:
  // Makes the object for a node of tag T (see the header comment); a node
  // of an older page's net ranking gets no object, after a message.
  explicit TCustomResource(const TSGML& node);

  const char* KindName() const override { return "TCustomResource"; }

  // The tag the resource was read from ("page" for a project's page entry).
  const std::string& TagName() const { return tagName_; }
  // Whether an object was made for the resource.
  bool HasObject();

  // Asks the object's "onInit": 0 or 1 pending, 2 done, 3 failed. A
  // resource without an object has nothing to initialise and counts done;
  // an "onInit" that fails counts failed.
  void InitPass(TInitContext& context) override;
  // The object's class name as the tag, with name, src and a "resinst"
  // child for every field holding a string, as one entry of `lines`.
  void WriteTags(std::vector<std::string>& lines, const std::string& indent) override;

 private:
  // Set when the script value holds the object made for the resource (and
  // not the stand-in object any resource gets when a script asks for it).
  bool madeObject_ = false;
  std::string tagName_;
};

// The prefix of the classes that make tags custom resources.
inline constexpr const char* kCustomResourceClassPrefix = "classes.customres.";

// A custom resource for the node when its tag has a class, else nullptr.
TResource* MakeCustomResource(const TSGML& node);

}  // namespace vorda
