/*
 * Parses a command's arguments against its declared options and answers them through Arguments.
 * ParseArguments walks the argument list once and sorts each argument into an operand or an
 * option. It checks an option's value with ValueProblem and stores the Option's pointer and its
 * value in order. On the first mistake it prints the usage message and answers nothing. The
 * accessors find a value by looking up the declared Option and comparing pointers. They then
 * convert it without further checks, since parsing has already refused bad values.
 */
#include "app/command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace vorda::app {
namespace {

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

std::string NumberText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// Why `value` is not what `option` takes; empty when it is.
std::string ValueProblem(const Option& option, const std::string& value) {
  // errno is cleared first because strtoll only sets it on a range error, and a value left over
  // from earlier would read as one.
  errno = 0;
  char* end = nullptr;
  switch (option.value) {
    case OptionValue::None:
    case OptionValue::Text:
      return "";
    case OptionValue::WholeNumber: {
      long long number = std::strtoll(value.c_str(), &end, 10);
      // strtoll stops at once on an empty text, leaving end on the terminator, so only the empty
      // test refuses ''. Leading spaces are skipped by strtoll and accepted.
      if (value.empty() || *end != '\0') return Quoted(value) + " is not a whole number";
      // A number strtoll cannot hold sets ERANGE and is reported against the high bound.
      if (errno == ERANGE || number > option.high) return Quoted(value) + " is more than " + NumberText(option.high);
      if (number < option.low) return Quoted(value) + " is less than " + NumberText(option.low);
      return "";
    }
    case OptionValue::Number: {
      double number = std::strtod(value.c_str(), &end);
      if (value.empty() || *end != '\0' || !std::isfinite(number)) return Quoted(value) + " is not a number";
      if (number > option.high) return Quoted(value) + " is more than " + NumberText(option.high);
      // Here the low bound is excluded, unlike the whole-number case: with low 0, '0' answers "'0'
      // must be more than 0". NaN and infinities were refused on the line before.
      if (!(number > option.low)) return Quoted(value) + " must be more than " + NumberText(option.low);
      return "";
    }
  }
  return "";
}

// A linear search by exact name; the first declaration with that name is found.
const Option* FindOption(std::span<const Option> options, std::string_view name) {
  for (const Option& option : options)
    if (option.name == name) return &option;
  return nullptr;
}

// A lone '-' is an operand. '-5' counts as an option and is refused as unknown unless '--' comes
// before it.
bool IsOption(std::string_view arg) { return arg.size() > 1 && arg[0] == '-'; }

}  // namespace

Arguments::Arguments(std::string command, std::span<const Option> options)
    : command_(std::move(command)), options_(options) {}

const Option& Arguments::Declared(std::string_view option) const {
  if (const Option* declared = FindOption(options_, option)) return *declared;
  std::fprintf(stderr, "vorda %s: the program asked for the undeclared option %.*s\n", command_.c_str(),
               static_cast<int>(option.size()), option.data());
  std::abort();
}

const std::string* Arguments::Given(std::string_view option) const {
  // Declared aborts for a name the command does not declare. Values are matched by Option pointer,
  // so a name and its declaration always agree.
  const Option* declared = &Declared(option);
  for (const auto& [given, value] : given_)
    if (given == declared) return &value;
  return nullptr;
}

bool Arguments::Has(std::string_view option) const { return Given(option) != nullptr; }

std::string Arguments::Text(std::string_view option) const {
  const std::string* value = Given(option);
  return value ? *value : std::string();
}

std::string Arguments::PathFromHere(std::string_view option) const {
  const std::string* value = Given(option);
  if (!value || value->empty()) return std::string();
  return NamedFromHere(*value).Native();
}

int64_t Arguments::WholeNumber(std::string_view option, int64_t otherwise) const {
  const std::string* value = Given(option);
  // No check here: ParseArguments has already refused any value of a whole-number option that does
  // not parse or lies out of bounds.
  return value ? std::strtoll(value->c_str(), nullptr, 10) : otherwise;
}

double Arguments::Number(std::string_view option, double otherwise) const {
  const std::string* value = Given(option);
  return value ? std::strtod(value->c_str(), nullptr) : otherwise;
}

int Arguments::UsageError(std::string_view message) const { return app::UsageError(command_, message); }

platform::KernelPath NamedFromHere(std::string_view typed) {
  using platform::KernelPath;
  const KernelPath named = KernelPath::Named(typed);
  // Resolving a relative path takes its "." and ".." away; an absolute one
  // loses them here, so that the kernel compares the folder it names.
  if (named.IsAbsolute()) return KernelPath::FromNative(std::filesystem::path(named.Shown()).lexically_normal().string());
  std::error_code error;
  const std::filesystem::path here = std::filesystem::current_path(error);
  // When the current folder cannot be read, the path stays relative, as typed.
  return error ? named : named.ResolvedAgainst(KernelPath::FromNative(here.string()));
}

std::string TypedPathShown(std::string_view typed) { return platform::KernelPath::Named(typed).Shown(); }

int UsageError(std::string_view command, std::string_view message) {
  // Both lines go to standard error, and the command is named in the message and again in the hint
  // to its help.
  std::fprintf(stderr, "vorda %.*s: %.*s\nTry 'vorda help %.*s'.\n", static_cast<int>(command.size()),
               command.data(), static_cast<int>(message.size()), message.data(), static_cast<int>(command.size()),
               command.data());
  return kExitUsage;
}

std::optional<Arguments> ParseArguments(std::string command, std::span<const Option> options,
                                        std::span<char* const> args) {
  Arguments parsed(std::move(command), options);
  // Prints the message and answers nullopt, so each mistake below ends parsing with a single
  // return.
  auto fail = [&](const std::string& message) {
    parsed.UsageError(message);
    return std::nullopt;
  };
  bool optionsEnded = false;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string_view arg = args[i];
    // After '--', every argument is an operand, even one that starts with '-'.
    if (optionsEnded || !IsOption(arg)) {
      parsed.operands_.emplace_back(arg);
      continue;
    }
    if (arg == "--") {
      optionsEnded = true;
      continue;
    }
    // "--name=value" carries its value; "-o" and "--name" take the next argument.
    const size_t equals = arg.starts_with("--") ? arg.find('=') : std::string_view::npos;
    // Only a long option is split at '='. "-o=x" keeps its whole text as the name and is refused
    // as unknown.
    const std::string_view name = arg.substr(0, equals);
    const Option* option = FindOption(options, name);
    if (!option) return fail("unknown option " + Quoted(name));
    // FindOption succeeded, so Given cannot abort here. A second --frames is refused even when it
    // carries the same value.
    if (parsed.Given(name)) return fail(std::string(name) + " is given twice");
    std::string value;
    if (option->value == OptionValue::None) {
      if (equals != std::string_view::npos) return fail(std::string(name) + " takes no value");
    } else if (equals != std::string_view::npos) {
      value = arg.substr(equals + 1);
    } else if (i + 1 < args.size()) {
      // The next argument is taken as the value whatever it looks like. "--frames -5" gets the
      // value '-5' and is then refused as less than 0.
      value = args[++i];
    } else {
      return fail(std::string(name) + " needs a value (" + std::string(option->valueName) + ")");
    }
    if (std::string problem = ValueProblem(*option, value); !problem.empty())
      return fail(std::string(name) + ": " + problem);
    parsed.given_.emplace_back(option, std::move(value));
  }
  return parsed;
}

bool AsksForHelp(std::span<char* const> args) {
  for (const char* arg : args) {
    const std::string_view text = arg;
    // Scanning stops at '--', so "vorda eval -- -h" is not a call for help.
    if (text == "--") return false;
    if (text == "--help" || text == "-h") return true;
  }
  return false;
}

}  // namespace vorda::app
