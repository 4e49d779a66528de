// Finding a child of a resource list by name answers what a search of the
// children in order answers: the first child whose name equals the one asked
// for, ASCII letters compared without case, after any mix of adding,
// removing, detaching and renaming children.
#include "resources/resource_list.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/ascii_case.h"

namespace vorda {
namespace {

// How each step of a case changes the list under test.
enum class Change { Add, Remove, Detach, Rename };

// Children are numbered in the order they were added.
struct ListChange {
  Change change;
  // Index into the order of Add steps, counting removed children too.
  int child = 0;         // Remove, Detach, Rename: which child
  const char* name = ""; // Add, Rename: the name
};

struct FindCase {
  const char* what;
  std::vector<ListChange> changes;
  // Each name asked of Find, paired with the Add index of the child expected, or -1 for null.
  std::vector<std::pair<const char*, int>> answers;  // the child Find answers; -1: none
};

// Lets the test framework print a case by its description.
std::ostream& operator<<(std::ostream& out, const FindCase& c) { return out << c.what; }

ListChange Add(const char* name) { return {Change::Add, 0, name}; }
ListChange Remove(int child) { return {Change::Remove, child}; }
ListChange Detach(int child) { return {Change::Detach, child}; }
ListChange Rename(int child, const char* name) { return {Change::Rename, child, name}; }

// Gives the reference answer by a plain scan in child order with ASCII case-insensitive equality,
// so Find's answer is checked however Find reaches it.
TResource* FirstInOrder(const TResourceList& list, std::string_view name) {
  for (int32_t i = 0; i < list.ChildCount(); ++i)
    if (platform::EqualIgnoringAsciiCase(list.ChildAt(i)->name, name)) return list.ChildAt(i);
  return nullptr;
}

// Detach takes a position, not a pointer, so the child's current index is looked up first. Answers
// -1 if the child is not in the list.
int32_t IndexOf(const TResourceList& list, const TResource* child) {
  for (int32_t i = 0; i < list.ChildCount(); ++i)
    if (list.ChildAt(i) == child) return i;
  return -1;
}

class ResourceListFindTest : public ::testing::TestWithParam<FindCase> {};

TEST_P(ResourceListFindTest, AnswersTheFirstChildOfTheName) {
  TResourceList list;
  std::vector<TResource*> children;
  std::vector<std::unique_ptr<TResource>> detached;
  for (const ListChange& change : GetParam().changes) {
    switch (change.change) {
      case Change::Add:
        // Each child is a fresh TResourceList added to the list. The children vector keeps its
        // pointer at the index of its Add step.
        children.push_back(new TResourceList());
        children.back()->name = change.name;
        list.Add(children.back());
        break;
      case Change::Remove:
        list.Remove(children[change.child]);
        // Cleared so that no later step or expected answer uses a removed child's pointer.
        children[change.child] = nullptr;
        break;
      case Change::Detach:
        // The detached child is owned by the test from here and freed when the test ends. Its
        // entry in children stays, so a later Rename can still reach it.
        detached.emplace_back(list.Detach(IndexOf(list, children[change.child])));
        break;
      case Change::Rename:
        children[change.child]->Rename(change.name);
        break;
    }
  }
  for (const auto& [name, child] : GetParam().answers) {
    TResource* found = list.Find(name);
    EXPECT_EQ(found, FirstInOrder(list, name)) << name;
    // Find is checked both against the scan and against the expected Add index.
    EXPECT_EQ(found, child < 0 ? nullptr : children[child]) << name;
  }
}

// For example, in x, y, x with child 0 renamed to Y, "x" falls to child 2, and "y" answers child 0
// because it comes before child 1 in list order.
INSTANTIATE_TEST_SUITE_P(
    Cases, ResourceListFindTest,
    ::testing::Values(
        FindCase{"the first child of a name wins, case ignored",
                 {Add("Hero"), Add("hero"), Add("HERO2")},
                 {{"HERO", 0}, {"hero2", 2}, {"her", -1}, {"", -1}}},
        FindCase{"an empty name is a name", {Add("a"), Add("")}, {{"", 1}}},
        FindCase{"removing the first makes the next of its name first",
                 {Add("a"), Add("b"), Add("A"), Remove(0)},
                 {{"a", 2}, {"b", 1}}},
        FindCase{"removing a later one keeps the first",
                 {Add("a"), Add("A"), Remove(1)},
                 {{"a", 0}}},
        FindCase{"removing the only one forgets the name", {Add("a"), Remove(0)}, {{"a", -1}}},
        FindCase{"a name added again after removal is found",
                 {Add("a"), Remove(0), Add("b"), Add("A")},
                 {{"a", 2}}},
        FindCase{"a renamed child leaves its old name to the next and takes the new in list order",
                 {Add("x"), Add("y"), Add("x"), Rename(0, "Y")},
                 {{"x", 2}, {"y", 0}}},
        FindCase{"a renamed later child does not overtake an earlier one",
                 {Add("y"), Add("x"), Rename(1, "Y")},
                 {{"y", 0}, {"x", -1}}},
        FindCase{"detaching takes the child's name away",
                 {Add("a"), Add("a"), Detach(0)},
                 {{"a", 1}}},
        FindCase{"a detached child renamed stays out of the list",
                 {Add("a"), Detach(0), Rename(0, "b")},
                 {{"a", -1}, {"b", -1}}}));

}  // namespace
}  // namespace vorda
