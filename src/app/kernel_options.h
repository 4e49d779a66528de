// The options of the commands that start the kernel (play, run, eval, and
// new and sound render for --kernel alone): which kernel, how much memory
// the script world may take, and the statistics at the end.
#pragma once

#include <optional>
#include <string>

#include "app/commands.h"

namespace vorda::app {

class Arguments;

inline constexpr Option kKernelOption{"--kernel", "DIR", "the folder holding kernel/ (see 'vorda --help')",
                                      OptionValue::Text};
// At most 16 TiB, so that the number of bytes always fits.
inline constexpr Option kMemoryLimitOption{"--memory-limit", "MB",
                                           "most megabytes the script objects may take (0: no limit)",
                                           OptionValue::WholeNumber, 0, 16 << 20};
inline constexpr Option kStatsOption{"--stats", "",
                                     "at the end, memory statistics and the time to start on stderr"};

// Applies --memory-limit; answers whether --stats was given.
bool ApplyKernelOptions(const Arguments& args);

// The program folder that holds the kernel, looked for from --kernel on
// (program_folder.h); nothing after telling where it looked.
std::optional<std::string> FindKernelFolder(const Arguments& args);

}  // namespace vorda::app
