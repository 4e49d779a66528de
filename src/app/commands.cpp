/*
 * Declares every subcommand of the vorda command line as a constant Command. Each holds a name, a
 * usage line, a one-line summary, a longer help text, the options it takes and the routine that
 * runs it. For "sound" it holds a list of tools that are Commands themselves instead. Option lists
 * are arrays of Option records: a name, a value name, a description, a value kind, and low and
 * high bounds. ParseArguments checks values against these records before a run routine sees them.
 * Commands() hands out the top-level list, and FindCommand looks a name up in any such list.
 */
#include "app/commands.h"

#include "app/help.h"
#include "app/kernel_options.h"
#include "sound/offline_render.h"

namespace vorda::app {

// These are the run routines, each defined in the file named beside it. Each takes the parsed
// arguments and answers the process's exit status.
int RunNew(const Arguments& args);     // new_command.cpp
int RunPlay(const Arguments& args);    // play_command.cpp
int RunCheck(const Arguments& args);   // check_command.cpp
int RunTest(const Arguments& args);    // test_command.cpp
int RunRun(const Arguments& args);     // run_command.cpp
int RunEval(const Arguments& args);    // run_command.cpp
int RunParse(const Arguments& args);   // parse_command.cpp
int RunDisasm(const Arguments& args);  // disasm_command.cpp
int RunMml(const Arguments& args);     // sound_command.cpp
int RunRender(const Arguments& args);  // sound_command.cpp

namespace {

// The largest --frames: about a year of frames.
constexpr double kMostFrames = 2147483647;

// new and check take only the kernel folder option; their targets are operands.
constexpr Option kNewOptions[] = {kKernelOption};
constexpr Option kCheckOptions[] = {kKernelOption};

// --frames is checked as a whole number from 0 to kMostFrames, with both ends allowed. '--frames
// 0' passes, while '--frames 2147483648' answers that it is more than 2147483647. Text options
// such as --scale are not checked while parsing, so "fit|1" appears only as their value name.
constexpr Option kPlayOptions[] = {
    {"--headless", "", "no window: a virtual clock, the same run on every machine"},
    {"--frames", "N", "stop after N frames", OptionValue::WholeNumber, 0, kMostFrames},
    {"--design", "", "start the page in design mode"},
    {"--fullscreen", "", "a borderless window over the whole display"},
    {"--scale", "fit|1", "in full screen: scale the game by the largest whole number that fits, or show it 1:1",
     OptionValue::Text},
    {"--screenshot", "FILE.png", "save the last frame drawn when the run ends", OptionValue::Text},
    {"--window-shot", "FILE.png", "save the whole window when the run ends (not headless)", OptionValue::Text},
    {"--record-sound", "FILE.wav", "save what the game played (only with --headless)", OptionValue::Text},
    {"--lang", "CODE", "the language of the menus and messages for this run: en or ja", OptionValue::Text},
    {"--profile", "FILE", "time the kernel's sections from start to end; write the table to FILE", OptionValue::Text},
    {"--input", "FILE", "play the keys, mouse, pads and dialog answers written in FILE (docs/testing.md)",
     OptionValue::Text},
    {"--record", "FILE", "write everything the game read to FILE, to replay the run", OptionValue::Text},
    {"--replay", "FILE", "play a recording back: the same frames, output and screen", OptionValue::Text},
    kKernelOption,
    kMemoryLimitOption,
    kStatsOption,
};

// --max-frames starts at 1, so '--max-frames 0' is refused as less than 1. The 36000 of its
// description is not set by this table.
constexpr Option kTestOptions[] = {
    {"--max-frames", "N", "a test that runs more frames fails (36000 when left out)", OptionValue::WholeNumber, 1,
     kMostFrames},
    kKernelOption,
};

// run and eval share this list, so each option reads the same in both.
constexpr Option kRunOptions[] = {
    kKernelOption,
    {"--writable", "DIR", "keep the log and the class files in DIR instead of the usual writable folder",
     OptionValue::Text},
    kMemoryLimitOption,
    kStatsOption,
};

// -o is a short option. Its value is always the next argument, since '=' splits only options that
// start with '--'.
constexpr Option kMmlOptions[] = {
    {"-o", "FILE.sdz", "the music file to write", OptionValue::Text},
};

// --seconds is a Number option, whose low bound is excluded: '--seconds 0' is refused as not more
// than 0, while kMaxRenderSeconds itself is allowed.
constexpr Option kRenderOptions[] = {
    {"-o", "OUT.wav", "the WAV file to write", OptionValue::Text},
    {"--seconds", "S", "how long to play, above 0 and at most 3600 (30 when left out)", OptionValue::Number, 0,
     kMaxRenderSeconds},
    kKernelOption,
};

// The usage shows FILE.mml before -o, but options may stand anywhere among the operands, so "-o
// out.sdz in.mml" parses the same way.
const Command kMml{
    .name = "mml",
    .usage = "FILE.mml -o FILE.sdz",
    .summary = "Compile music written in the music language (docs/music.md) into a music file.",
    .help = "Errors are shown as FILE:LINE:COLUMN: message, in the order of the source, and then\n"
            "nothing is written. An existing music file is replaced only once the new one is whole.\n"
            "\n"
            "Exit status: 0 the music file was written; 1 the source has errors, cannot be read,\n"
            "or the output cannot be written; 2 a wrong command line.\n",
    .options = kMmlOptions,
    .run = RunMml,
};

// Each of its options may appear at most once; a second --seconds is refused as given twice.
const Command kRender{
    .name = "render",
    .usage = "FILE.sdz [--seconds S] [--kernel DIR] -o OUT.wav",
    .summary = "Play a music file through the synthesizer into a WAV file, without a sound device.",
    .help = "The WAV file is 44,100 Hz, 16 bits, mono: the same samples on every machine.\n"
            "\n"
            "Exit status: 0 the WAV file was written; 1 the music file cannot be read, the output\n"
            "cannot be written, or the kernel is not found; 2 a wrong command line.\n",
    .options = kRenderOptions,
    .run = RunRender,
};

// The tools of kSound, in the same form as kCommands, so FindCommand can search them too.
constexpr const Command* kSoundTools[] = {&kMml, &kRender};

const Command kNew{
    .name = "new",
    .usage = "[--kernel DIR] NAME",
    .summary = "Make a new game in the folder NAME, ready to play.",
    .help = "NAME is a name or a path; missing folders on the way are made. The game comes from\n"
            "the kernel's template (kernel/templates/game): a project whose title is the folder's\n"
            "name, a title page, a stage page with a character the arrow keys move, a sprite\n"
            "sheet, music in the music language (compiled here to music.sdz) and a sound effect.\n"
            "README.txt in the new folder tells what each file does. Play it with\n"
            "'vorda play NAME'.\n"
            "\n"
            "Exit status: 0 the game was made; 1 NAME is a file or a folder that is not empty,\n"
            "a file cannot be written, or the kernel is not found (nothing is left half made);\n"
            "2 a wrong command line.\n",
    .options = kNewOptions,
    .run = RunNew,
};

// FULLSCREEN does not start with '-', so ParseArguments keeps it as an operand like any page or
// folder name.
const Command kPlay{
    .name = "play",
    .usage = "[OPTION]... [PAGE.cmml | FOLDER]",
    .summary = "Play a game: a page, a game's folder, or the user project in the kernel's Usr folder.",
    .help = "A folder plays its project (default.vordaprj) from the project's main page; a folder\n"
            "of pages without a project file starts with its first page by name. FULLSCREEN as\n"
            "the first argument is --fullscreen. The run ends when the window is closed, a script\n"
            "calls exit(), or after --frames N frames. What scripts print goes to standard output,\n"
            "errors with their place to standard error, the kernel's progress to vorda.log.\n"
            "--input FILE plays the input written in FILE, frame by frame: keys, the mouse,\n"
            "pads, dialog answers, the window's focus, late frames (docs/testing.md).\n"
            "--profile FILE writes, when the run ends, how often and how long each numbered\n"
            "section of the kernel ran (frames, the root process, drawing, page loads...): one\n"
            "line per section, with the share of the whole run and what the section measures.\n"
            "\n"
            "Exit status: 0 every page loaded and ran without a run-time error; 1 the page or\n"
            "folder named is missing (or holds no game), a page of the run was missing, damaged\n"
            "or did not compile, the window could not open, or a file to save could not be\n"
            "written; 2 a wrong command line, or a run-time error in a script (1 wins when a\n"
            "page also failed). exit(N) in a script ends the program with status N.\n",
    .options = kPlayOptions,
    .run = RunPlay,
};

// check takes at most one operand, and RunCheck refuses a second with a usage error that names
// both.
const Command kCheck{
    .name = "check",
    .usage = "[--kernel DIR] [FOLDER | PAGE.cmml | FILE.vorda]",
    .summary = "Compile a game without running it: its classes, its pages' generators, its music.",
    .help = "The fast check before a long play. A folder checks its project, every page in it\n"
            "(each class, each page's generators) and every music source (.mml); a page checks\n"
            "its project and that page; a class source is compiled alone. Nothing runs and\n"
            "nothing is written into the game. Without an argument the current folder is\n"
            "checked. Each error is printed once on standard error as FILE:LINE:COLUMN: message,\n"
            "warnings as FILE:LINE:COLUMN: warning: message; a summary goes to standard output.\n"
            "\n"
            "Exit status: 0 no error was found (warnings allowed); 1 an error was found, or the\n"
            "target or the kernel is not found; 2 a wrong command line.\n",
    .options = kCheckOptions,
    .run = RunCheck,
};

// The test folder is the single operand, and --max-frames bounds each test's run.
const Command kTest{
    .name = "test",
    .usage = "[--max-frames N] [--kernel DIR] [FOLDER]",
    .summary = "Run a game's tests (its tests folder) headless, each beside the game in an engine of its own.",
    .help = "Every FOLDER/tests/*.vorda is a test: a class extending GameTest whose body drives the\n"
            "game (frames, press, click) and checks it (expect). The game starts on its project's\n"
            "main page, as vorda play starts it. One line per test, then \"N passed, M failed\";\n"
            "a failed check shows its FILE:LINE:COLUMN and the screen of that frame is saved in\n"
            "vorda-test-failures/. Without an argument the current folder is tested. See\n"
            "docs/testing.md.\n"
            "\n"
            "Exit status: 0 every test passed; 1 a test failed, or there is no game or no test;\n"
            "2 a wrong command line.\n",
    .options = kTestOptions,
    .run = RunTest,
};

const Command kRun{
    .name = "run",
    .usage = "[--kernel DIR] [--writable DIR] [--memory-limit MB] [--stats] FILE.vorda [CLASS.vorda]...",
    .summary = "Compile the files as classes and run the first one's statements.",
    .help = "Each file is a class named after the file; the first may leave out 'extends Object;'.\n"
            "What the program prints goes to standard output.\n"
            "\n"
            "Exit status: 0 the program ran to its end; 1 a file is missing or not a file, a class\n"
            "does not compile (each error with its FILE:LINE:COLUMN), or the kernel is not found;\n"
            "2 a wrong command line, or a run-time error (shown with its place and trace).\n",
    .options = kRunOptions,
    .run = RunRun,
};

// A text such as '-1' would otherwise be read as an option, because any argument of two or more
// characters that starts with '-' counts as one; after '--' it is an operand.
const Command kEval{
    .name = "eval",
    .usage = "[--kernel DIR] [--writable DIR] [--memory-limit MB] [--stats] TEXT",
    .summary = "Compile a text as a class and run it: vorda eval \"print(1 + 2);\".",
    .help = "The text is shown as <eval> in messages. Put -- before a text that starts with '-'.\n"
            "\n"
            "Exit status: 0 the text ran to its end; 1 it does not compile, or the kernel is not\n"
            "found; 2 a wrong command line, or a run-time error.\n",
    .options = kRunOptions,
    .run = RunEval,
};

// parse and disasm declare no options, so any option given to them is refused as unknown.
const Command kParse{
    .name = "parse",
    .usage = "FILE.vorda",
    .summary = "Print the parse tree of a source file, or its syntax error.",
    .help = "A syntax error is shown as FILE:LINE:COLUMN: Syntax Error, with the line and a caret\n"
            "under the place.\n"
            "\n"
            "Exit status: 0 the file parses; 1 a syntax error, or the file cannot be read; 2 a\n"
            "wrong command line.\n",
    .run = RunParse,
};

const Command kDisasm{
    .name = "disasm",
    .usage = "FILE.vorda",
    .summary = "Compile a source file and print the bytecode of its body and methods.",
    .help = "Exit status: 0 the listing was printed; 1 a compile error, or the file cannot be read;\n"
            "2 a wrong command line.\n",
    .run = RunDisasm,
};

// sound gives a list of tools in place of a run routine and an option list.
const Command kSound{
    .name = "sound",
    .usage = "TOOL [ARGUMENT]...",
    .summary = "The synthesizer's tools: compile music (mml), play music into a WAV file (render).",
    .tools = kSoundTools,
};

// help takes up to two operands, a command and a tool of it.
const Command kHelp{
    .name = "help",
    .usage = "[COMMAND [TOOL]]",
    .summary = "Print the help of a command (or tool), or the list of commands.",
    .run = RunHelp,
};

// Subcommands are added here as the subsystems behind them arrive.
constexpr const Command* kCommands[] = {&kNew, &kPlay, &kCheck, &kTest, &kRun, &kEval, &kParse, &kDisasm, &kSound, &kHelp};

}  // namespace

// The span views a static array, so it stays valid for the whole run.
std::span<const Command* const> Commands() { return kCommands; }

// A linear search by exact name, in the list's order. The first match wins, and nullptr means that
// no command has that name.
const Command* FindCommand(std::span<const Command* const> commands, std::string_view name) {
  for (const Command* command : commands)
    if (command->name == name) return command;
  return nullptr;
}

}  // namespace vorda::app
