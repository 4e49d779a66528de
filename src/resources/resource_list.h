// Resource lists: the containers of the resource tree. A list owns its
// children, keeps them in the order they were added, and passes the tree
// operations (initialisation, marking, writing, naming) on to them.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ascii_case.h"
#include "runtime/resource.h"

namespace vorda {

class TResourceList : public TResource {
 public:
  TResourceList() = default;
  ~TResourceList() override;  // destroys the children, first to last

  const char* KindName() const override { return "TResourceList"; }

  int32_t ChildCount() const { return static_cast<int32_t>(children_.size()); }
  TResource* ChildAt(int32_t index) const { return children_[index]; }

  std::unique_ptr<TIterator> Iterator() override;
  void Add(TResource* child) override;
  TResource* Find(std::string_view childName) override;
  // Removes the child and frees it (a class with live objects refuses).
  void Remove(TResource* child) override;
  void InitPass(TInitContext& context) override;
  void CommonDir(std::string& directory) override;
  void Rebase(const std::string& oldBase, const std::string& newBase) override;
  void WriteTags(std::vector<std::string>& lines, const std::string& indent) override;
  void ReleaseValues() override;
  void Mark() override;
  void Sweep() override;
  void ListNames(std::vector<std::string>& lines, const std::string& fullName) override;
  void ForEach(TResourceIterator& visitor) override;

  // Takes the child out of the list without freeing it.
  TResource* Detach(int32_t index);

  void ChildRenamed(TResource* child, std::string_view oldName) override;

 private:
  // Points the index entry of `childName` at the first child of that name,
  // or drops it when no child has the name any more.
  void IndexFirstNamed(std::string_view childName);

  std::vector<TResource*> children_;
  // The first child of each name (ignoring case), which is what Find
  // answers: the root's lookup of every "$" global a program names goes
  // through "usrglobal", which a search of the children would make
  // quadratic in the number of globals.
  platform::MapIgnoringAsciiCase<TResource*> firstByName_;
};

// Walks a list's children; DeleteCurrent removes and frees the child last
// answered by Next.
class TResListIterator : public TIterator {
 public:
  explicit TResListIterator(TResourceList* list) : list_(list) {}
  bool HasNext() override { return index_ < list_->ChildCount(); }
  TResource* Next() override { return list_->ChildAt(index_++); }
  void DeleteCurrent() override;

 private:
  TResourceList* list_;
  int32_t index_ = 0;
};


}  // namespace vorda
