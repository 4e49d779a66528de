#include "compiler/parse_nodes.h"

#include "tools/system_log.h"

namespace vorda::compiler {

void TResList::Compile(TContext& /*context*/) {}

void G_Err::Compile(TContext& /*context*/) { tools::ReportError("Error!? Usrsub", nullptr, true); }

}  // namespace vorda::compiler
