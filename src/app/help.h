// The help texts of the command line: the overview of every command
// ("vorda --help") and one command's usage, options and details ("vorda
// help play", "vorda play --help"), made from the command table.
#pragma once

#include <cstdio>
#include <string_view>

#include "app/commands.h"

namespace vorda::app {

void PrintOverview(std::FILE* stream);

// `path` is the command as typed after "vorda": "play", "sound mml".
void PrintCommandHelp(const Command& command, std::string_view path, std::FILE* stream);

// "vorda help [COMMAND [TOOL]]".
int RunHelp(const Arguments& args);

}  // namespace vorda::app
