#include "resources/resource_list.h"

#include "platform/ascii_case.h"

namespace vorda {

TResourceList::~TResourceList() {
  std::vector<TResource*> children;
  children.swap(children_);
  for (TResource* child : children) delete child;
}

std::unique_ptr<TIterator> TResourceList::Iterator() { return std::make_unique<TResListIterator>(this); }

void TResourceList::Add(TResource* child) {
  children_.push_back(child);
  child->parent = this;
  child->Attached(this);
}

TResource* TResourceList::Find(std::string_view childName) {
  for (TResource* child : children_)
    if (platform::EqualIgnoringAsciiCase(child->name, childName)) return child;
  return nullptr;
}

void TResourceList::Remove(TResource* child) {
  for (size_t i = 0; i < children_.size(); ++i) {
    if (children_[i] == child) {
      child->CheckRemovable();
      children_.erase(children_.begin() + static_cast<ptrdiff_t>(i));
      delete child;
      return;
    }
  }
}

TResource* TResourceList::Detach(int32_t index) {
  TResource* child = children_[index];
  children_.erase(children_.begin() + index);
  return child;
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
  lines.push_back(fullName.empty() ? "<root>" : fullName);
  for (TResource* child : children_) child->ListNames(lines, fullName.empty() ? child->name : fullName + "." + child->name);
}

void TResourceList::ForEach(TResourceIterator& visitor) {
  TResource::ForEach(visitor);
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->ForEach(visitor);
}

void TResListIterator::DeleteCurrent() {
  if (index_ <= 0) return;
  --index_;
  TResource* child = list_->ChildAt(index_);
  list_->Remove(child);
}

}  // namespace vorda
