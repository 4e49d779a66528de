// Reading a command's arguments against the options it declares
// (commands.h): options and their values, checked once for every command,
// and the other arguments (operands) in order. A mistake is told as
// "vorda play: --frames: 'abc' is not a whole number" with a pointer to the
// command's help, and the command line then exits with kExitUsage.
//
// Options may stand anywhere among the operands; a value follows its option
// ("--frames 120") or is joined to it by "=" ("--frames=120"); "--" ends the
// options.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/commands.h"
#include "platform/kernel_path.h"

namespace vorda::app {

// A command's arguments, their values already checked.
class Arguments {
 public:
  // `command` is the command as typed after "vorda": "play", "sound mml".
  Arguments(std::string command, std::span<const Option> options);

  const std::string& CommandName() const { return command_; }
  const std::vector<std::string>& Operands() const { return operands_; }

  // Whether the option was given. Asking for an option the command does
  // not declare is a fault of the program and aborts it.
  bool Has(std::string_view option) const;
  // The option's value as given; empty when it was not given.
  std::string Text(std::string_view option) const;
  // The option's value as a file or folder named from the folder the
  // command was run in (NamedFromHere), as a native path. Empty when the
  // option was not given.
  std::string PathFromHere(std::string_view option) const;
  int64_t WholeNumber(std::string_view option, int64_t otherwise) const;
  double Number(std::string_view option, double otherwise) const;

  // Says what is wrong with the command line ("vorda COMMAND: message"),
  // where to find help, and answers kExitUsage.
  int UsageError(std::string_view message) const;

 private:
  friend std::optional<Arguments> ParseArguments(std::string command, std::span<const Option> options,
                                                 std::span<char* const> args);
  const Option& Declared(std::string_view option) const;
  const std::string* Given(std::string_view option) const;

  std::string command_;
  std::span<const Option> options_;
  std::vector<std::pair<const Option*, std::string>> given_;  // option and its value, in order
  std::vector<std::string> operands_;
};

// A file or folder the user typed, taken from the folder the command was
// run in: made absolute now, because start-up changes the current folder.
// '/' and '\' both separate, as they do wherever a game names a file.
platform::KernelPath NamedFromHere(std::string_view typed);
// A path the user typed as messages show it: as typed, in the platform's
// form ("..\\far\\x.cmml" shows as "../far/x.cmml").
std::string TypedPathShown(std::string_view typed);

// The same message for a command line that never got as far as a command's
// arguments (an unknown command, a missing tool). Answers kExitUsage.
int UsageError(std::string_view command, std::string_view message);

// Reads `args` (what follows the command's name). Answers nothing after
// telling the user what is wrong.
std::optional<Arguments> ParseArguments(std::string command, std::span<const Option> options,
                                        std::span<char* const> args);

// Whether "--help" or "-h" stands among the options (before any "--").
bool AsksForHelp(std::span<char* const> args);

}  // namespace vorda::app
