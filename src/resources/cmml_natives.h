// The natives of "classes.lang.CMML": scripts read and build tag nodes
// (a tag name, "name=value" attributes, child nodes) and write them as tag
// text. Each CMML object owns one `TCmmlNode` in its field "_node"; nodes
// the natives hand out are wrapped in new CMML objects.
#pragma once

#include "runtime/natives/native_groups.h"

namespace vorda {

struct TValue;
class TSGML;

const NativeGroup& CmmlNatives();  // "classes.lang.CMML"

// The node of a CMML object's "_node" value (a live TCmmlNode), or nullptr.
TSGML* CmmlNodeOf(const TValue& value);

}  // namespace vorda
