// vorda-midi: the MIDI music player vorda starts beside itself (player.h).
#include <signal.h>

#include <atomic>
#include <cstdio>
#include <string>
#include <vector>

#include "midi_player/command_line.h"
#include "midi_player/player.h"

namespace {

std::atomic<bool> g_endRequested{false};

void RequestEnd(int) { g_endRequested.store(true); }

// Ending by a signal goes through the player's normal end, so a WAV file
// being written gets its final sizes.
void EndOnSignals() {
  struct sigaction action {};
  action.sa_handler = RequestEnd;
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
  // A closed standard error stream must not end the player.
  action.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &action, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  vorda::midi_player::ParsedCommandLine parsed = vorda::midi_player::ParseCommandLine(arguments);
  if (parsed.helpWanted) {
    std::fputs(vorda::midi_player::UsageText(), stdout);
    return 0;
  }
  if (!parsed.options) {
    std::fprintf(stderr, "vorda-midi: %s\n%s", parsed.error.c_str(), vorda::midi_player::UsageText());
    return 2;
  }
  EndOnSignals();
  return vorda::midi_player::RunPlayer(*parsed.options, g_endRequested);
}
