/*
 * Base nodes compile to nothing and answer 0; compiling a G_Err reports an error.
 */
#include "compiler/parse_nodes.h"

#include "tools/report/system_log.h"

namespace vorda::compiler {

int32_t TResList::Compile(TContext& /*context*/) { return 0; }

int32_t G_Err::Compile(TContext& /*context*/) {
  tools::ReportError("Error!? Usrsub", nullptr, true);
  return 0;
}

}  // namespace vorda::compiler
