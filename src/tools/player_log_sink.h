// The system log's output while the player shows its window: what scripts
// print still goes to standard output and every report to standard error,
// as in every command, and both also go to the console window; a report the
// user must see opens a message box.
#pragma once

#include "tools/console_log.h"
#include "tools/message_box_queue.h"
#include "tools/report/system_log.h"

namespace vorda::tools {

// A sink for SetLogSink that feeds `console` and `boxes`; both must outlive
// the sink's use.
LogSink PlayerLogSink(ConsoleLog& console, MessageBoxQueue& boxes);

}  // namespace vorda::tools
