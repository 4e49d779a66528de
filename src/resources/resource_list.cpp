/*
 * Children are kept in a vector in the order added, beside a case-ignoring index from each name to
 * its first child, so Find is one lookup. Add, Detach and ChildRenamed keep that index matching
 * the vector; the tree operations are passed to each child in order. The destructor and Remove
 * free children, while Detach hands one back unfreed.
 */
#include "resources/resource_list.h"

#include "platform/ascii_case.h"

namespace vorda {

TResourceList::~TResourceList() {
  std::vector<TResource*> children;
  children.swap(children_);
  firstByName_.clear();  // a child's last words find none of its siblings
  for (TResource* child : children) delete child;
}

std::unique_ptr<TIterator> TResourceList::Iterator() { return std::make_unique<TResListIterator>(this); }

void TResourceList::Add(TResource* child) {
  children_.push_back(child);
  firstByName_.try_emplace(child->name, child);  // an earlier child of the name stays first
  child->parent = this;
  // The parent is set before Attached runs, so the child can already reach its list there.
  child->Attached(this);
}

TResource* TResourceList::Find(std::string_view childName) {
  auto found = firstByName_.find(childName);
  return found != firstByName_.end() ? found->second : nullptr;
}

void TResourceList::Remove(TResource* child) {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i] == child) {
      // This check runs before the child is taken out, so a refusal leaves the list and its index
      // unchanged.
      child->CheckRemovable();
      Detach(static_cast<int32_t>(i));
      delete child;
      return;
    }
  }
}

TResource* TResourceList::Detach(int32_t index) {
  TResource* child = children_[index];
  children_.erase(children_.begin() + index);
  auto entry = firstByName_.find(child->name);
  // The index needs a rescan only when the leaving child was its entry. With children "a" then
  // "A", detaching "a" moves the entry to "A"; with no other holder of the name, the entry is
  // dropped.
  if (entry != firstByName_.end() && entry->second == child) IndexFirstNamed(child->name);
  return child;
}

void TResourceList::ChildRenamed(TResource* child, std::string_view oldName) {
  // The old name goes first: the entry may have pointed at this child and must move to the next
  // holder or go. Then the new name points at whichever child holds it earliest, which may be an
  // older sibling.
  IndexFirstNamed(oldName);
  IndexFirstNamed(child->name);
}

void TResourceList::IndexFirstNamed(std::string_view childName) {
  for (TResource* child : children_) {
    if (platform::EqualIgnoringAsciiCase(child->name, childName)) {
      firstByName_.insert_or_assign(child->name, child);
      return;
    }
  }
  auto entry = firstByName_.find(childName);
  if (entry != firstByName_.end()) firstByName_.erase(entry);
}

void TResourceList::InitPass(TInitContext& context) {
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->InitPass(context);
}

void TResourceList::CommonDir(std::string& directory) {
  TResource::CommonDir(directory);
  for (TResource* child : children_) child->CommonDir(directory);
}

void TResourceList::Rebase(const std::string& oldBase, const std::string& newBase) {
  for (TResource* child : children_) child->Rebase(oldBase, newBase);
}

void TResourceList::WriteTags(std::vector<std::string>& lines, const std::string& indent) {
  lines.push_back(indent + "<resourcelist name=\"" + name + "\">");
  for (TResource* child : children_) child->WriteTags(lines, indent + " ");
  lines.push_back(indent + "</resourcelist>");
}

void TResourceList::ReleaseValues() {
  TResource::ReleaseValues();
  for (TResource* child : children_) child->ReleaseValues();
}

void TResourceList::Mark() {
  TResource::Mark();
  for (TResource* child : children_) child->Mark();
}

void TResourceList::Sweep() {
  for (TResource* child : children_) child->Sweep();
}

void TResourceList::ListNames(std::vector<std::string>& lines, const std::string& fullName) {
  // The root has an empty full name, so it lists as "<root>" and its children get bare names;
  // deeper ones are dotted, as in "a.b".
  lines.push_back(fullName.empty() ? "<root>" : fullName);
  for (TResource* child : children_) child->ListNames(lines, fullName.empty() ? child->name : fullName + "." + child->name);
}

void TResourceList::ForEach(TResourceIterator& visitor) {
  TResource::ForEach(visitor);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEach(visitor);
}

void TResListIterator::DeleteCurrent() {
  // Next has already stepped past the child it answered, so that child sits at index_ - 1.
  // Stepping back makes the following Next answer the child that moves into its place. Before any
  // Next, nothing is removed.
  if (index_ <= 0) return;
  --index_;
  TResource* child = list_->ChildAt(index_);
  list_->Remove(child);
}

}  // namespace vorda
