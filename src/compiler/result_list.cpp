#include "compiler/result_list.h"

namespace vorda::compiler {
namespace {
int32_t liveResultNodes = 0;
}  // namespace

TResultList::TResultList() { ++liveResultNodes; }

TResultList::~TResultList() { --liveResultNodes; }

std::unique_ptr<TResultList> TResultList::NewOfSameClass() const { return std::make_unique<TResultList>(); }

int32_t LiveResultNodeCount() { return liveResultNodes; }

}  // namespace vorda::compiler
