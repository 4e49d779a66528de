// Tag nodes as scripts hold them (`TCmmlNode`): the native object a CMML
// object keeps in "_node". It shares the ownership of the whole tree its
// node stands in (an aliasing pointer to the tree's root), so a node stays
// alive while any script object still holds it, even after the object that
// held its parent or its root was freed. The CMML natives only ever add
// nodes to a tree, never take one out, so a node never leaves the tree
// that keeps it alive.
#pragma once

#include <memory>

#include "resources/sgml.h"
#include "runtime/native_object.h"

namespace vorda {

class TCmmlNode : public NativeObject {
 public:
  explicit TCmmlNode(std::shared_ptr<TSGML> node) : node_(std::move(node)) {}
  const char* KindName() const override { return "TCmmlNode"; }

  TSGML& Node() const { return *node_; }
  // The same tree's share for a node below this one.
  std::shared_ptr<TSGML> ShareFor(TSGML& descendant) const { return {node_, &descendant}; }
  const std::shared_ptr<TSGML>& Share() const { return node_; }

 private:
  std::shared_ptr<TSGML> node_;
};

}  // namespace vorda
