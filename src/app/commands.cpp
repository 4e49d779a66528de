#include "app/commands.h"

namespace vorda::app {

int RunParse(std::span<char*> args);   // parse_command.cpp
int RunDisasm(std::span<char*> args);  // disasm_command.cpp
int RunRun(std::span<char*> args);     // run_command.cpp
int RunEval(std::span<char*> args);    // run_command.cpp
int RunPlay(std::span<char*> args);    // play_command.cpp
int RunSound(std::span<char*> args);   // sound_command.cpp
int RunCheck(std::span<char*> args);   // check_command.cpp

std::span<const Command> Commands() {
  static const Command commands[] = {
      // Subcommands are added here as the subsystems behind them arrive.
      {"play",
       "[--headless] [--frames N] [--design] [--fullscreen] [--screenshot FILE.png] [--window-shot FILE.png] "
       "[--record-sound FILE.wav] "
       "[--kernel DIR] [--memory-limit MB] [--stats] [PAGE.cmml | FOLDER]",
       "play a game: a page, a folder's project, or the user project", RunPlay},
      {"check", "[--kernel DIR] [FOLDER | PAGE.cmml | FILE.vorda]",
       "compile a game's classes, its pages' generators and its music without running anything; "
       "print each error as FILE:LINE:COLUMN: message",
       RunCheck},
      {"run", "[--kernel DIR] [--memory-limit MB] [--stats] FILE.vorda [CLASS.vorda...]",
       "compile the files as classes and run the first one's body", RunRun},
      {"eval", "[--kernel DIR] [--memory-limit MB] [--stats] TEXT", "compile a text as a class and run it", RunEval},
      {"parse", "FILE.vorda", "print the parse tree of a source file, or its syntax error", RunParse},
      {"disasm", "FILE.vorda", "compile a source file and print the code of its body and methods", RunDisasm},
      {"sound", "mml FILE.mml -o FILE.sdz | render FILE.sdz [--seconds S] -o OUT.wav",
       "compile music written in the music language (docs/music.md); play a music file into a WAV file", RunSound},
      {"", "", "", nullptr},
  };
  return std::span<const Command>(commands).first(std::size(commands) - 1);
}

}  // namespace vorda::app
