#include "sound/midi_player_launch.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/file_system.h"
#include "sound/midi_signal.h"

extern char** environ;

namespace vorda {
namespace {

struct LaunchState {
  std::mutex mutex;
  bool enabled = false;
  pid_t running = 0;     // the player started, until it has ended
  bool started = false;  // a player was started and not yet told to exit
};

// Never destroyed: the thread that waits for the player may outlive static
// destruction at exit.
LaunchState& State() {
  static LaunchState* state = new LaunchState;
  return *state;
}

bool IsExecutableFile(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && access(path.c_str(), X_OK) == 0;
}

// Collects the player when it ends, so it leaves no zombie behind, and
// notes that it no longer runs. The kernel never waits for it: this thread
// does.
void CollectWhenEnded(pid_t pid) {
  try {
    std::thread([pid] {
      int status = 0;
      while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
      }
      LaunchState& state = State();
      std::lock_guard lock(state.mutex);
      if (state.running == pid) state.running = 0;
    }).detach();
  } catch (const std::system_error&) {
    // No thread to be had: the player then stays uncollected once it ends,
    // which costs a process-table entry until vorda ends, nothing more.
  }
}

// posix_spawn's attributes and file actions, released in any case.
class SpawnSetup {
 public:
  SpawnSetup() {
    posix_spawnattr_init(&attributes);
    posix_spawn_file_actions_init(&actions);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;

  posix_spawnattr_t attributes;
  posix_spawn_file_actions_t actions;
};

}  // namespace

void SetMidiPlayerEnabled(bool enabled) {
  LaunchState& state = State();
  std::lock_guard lock(state.mutex);
  state.enabled = enabled;
}

bool MidiPlayerEnabled() {
  LaunchState& state = State();
  std::lock_guard lock(state.mutex);
  return state.enabled;
}

std::optional<std::string> FindMidiPlayerProgram(const std::string& executableFolder) {
  namespace fs = std::filesystem;
  const fs::path folder(executableFolder);
  for (const fs::path& candidate : {folder / "vorda-midi", folder / ".." / "midi_player" / "vorda-midi"}) {
    std::string path = candidate.lexically_normal().string();
    if (IsExecutableFile(path)) return path;
  }
  return std::nullopt;
}

bool StartMidiPlayer() {
  if (!MidiPlayerEnabled()) return false;
  std::optional<std::string> program = FindMidiPlayerProgram(platform::ProgramDirectory());
  return program && StartMidiPlayer(*program);
}

bool StartMidiPlayer(const std::string& program) {
  LaunchState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.enabled || state.running != 0) return false;

  const std::string signalFile = MidiSignalFile();
  std::error_code ec;
  std::filesystem::remove(signalFile, ec);

  SpawnSetup setup;
  posix_spawn_file_actions_addopen(&setup.actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addclosefrom_np(&setup.actions, STDERR_FILENO + 1);
  sigset_t signals;
  sigemptyset(&signals);
  posix_spawnattr_setsigmask(&setup.attributes, &signals);
  sigfillset(&signals);
  posix_spawnattr_setsigdefault(&setup.attributes, &signals);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  std::string parent = std::to_string(getpid());
  std::vector<std::string> arguments = {program, "--signal", signalFile, "--parent", parent};
  std::vector<char*> argv;
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);

  pid_t pid = 0;
  if (posix_spawn(&pid, program.c_str(), &setup.actions, &setup.attributes, argv.data(), environ) != 0) return false;
  state.running = pid;
  state.started = true;
  CollectWhenEnded(pid);
  return true;
}

bool MidiPlayerRunning() {
  LaunchState& state = State();
  std::lock_guard lock(state.mutex);
  return state.running != 0;
}

void StopMidiPlayer() {
  LaunchState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.started) return;
  state.started = false;
  WriteMidiSignal(kMidiExit, "");
}

}  // namespace vorda
