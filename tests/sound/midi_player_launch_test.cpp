// Starting the MIDI player: where the program is found, the process-wide
// switch, what the started program gets (its arguments, /dev/null for input
// and output, a session of its own, none of the kernel's other files), one
// player at a time, and "X" only to a player that was started. A shell
// script stands in for vorda-midi and reports what it got.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "midi_signal_fixture.h"
#include "sound/midi_player_launch.h"
#include "sound/midi_signal.h"

namespace vorda {
namespace {

namespace fs = std::filesystem;

// Polls done every 20 ms until it returns true or the limit (10 s by default) passes, then returns
// false. Callers wrap it in EXPECT or ASSERT, so a player that never reacts fails the test instead
// of hanging it.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

class MidiPlayerLaunchTest : public test::SignalFolderTest {
 protected:
  void SetUp() override {
    SignalFolderTest::SetUp();
    leaked_ = dir.Write("leaked.txt", "a file the kernel holds open");
    // Opened without O_CLOEXEC, so the launcher's own closing of descriptors is all that keeps it
    // from the child. The script reads /proc/$$/fd/N for this number.
    leakedFd_ = open(leaked_.c_str(), O_RDONLY);  // inheritable on purpose
    ASSERT_GE(leakedFd_, 0);
    // The script writes its report to report.part and renames it, so a test that sees report never
    // reads it half-written. It then waits for the release file and stays running until the test
    // lets it end.
    fake_ = dir.Write("bin/vorda-midi",
                      "#!/bin/sh\n"
                      "in=$(readlink /proc/$$/fd/0)\n"
                      "out=$(readlink /proc/$$/fd/1)\n"
                      "leaked=$(readlink /proc/$$/fd/" + std::to_string(leakedFd_) + " 2>/dev/null)\n"
                      "{\n"
                      "  printf '%s\\n' \"$@\"\n"
                      "  echo \"stdin=$in\"\n"
                      "  echo \"stdout=$out\"\n"
                      "  echo \"leaked=$leaked\"\n"
                      "  echo \"session=$(cut -d' ' -f6 /proc/$$/stat) pid=$$\"\n"
                      "  if [ -e '" + SignalPath() + "' ]; then echo 'signal file present'; else echo 'signal file absent'; fi\n"
                      "} > '" + Report() + ".part'\n"
                      "mv '" + Report() + ".part' '" + Report() + "'\n"
                      "while [ ! -e '" + Release() + "' ]; do sleep 0.02; done\n");
    // Without the execute bit the launch would fail, as the non-program does in
    // AMissingProgramStartsNothing.
    chmod(fake_.c_str(), 0755);
  }
  // The order matters. Stop first, then write release so the script's loop ends, then wait until
  // the launcher sees it gone before switching off, so no player outlives the test.
  void TearDown() override {
    StopMidiPlayer();
    dir.Write("release", "");
    EXPECT_TRUE(WaitFor([] { return !MidiPlayerRunning(); }));
    SetMidiPlayerEnabled(false);
    close(leakedFd_);
    SignalFolderTest::TearDown();
  }

  // These paths are baked into the script text in SetUp and must match what the tests read.
  std::string Report() const { return dir.Path() + "/report"; }
  std::string Release() const { return dir.Path() + "/release"; }

  std::string fake_;
  std::string leaked_;
  int leakedFd_ = -1;
};

TEST_F(MidiPlayerLaunchTest, TheProgramIsFoundBesideVordaOrInTheBuildTree) {
  dir.Write("prefix/bin/vorda-midi", "#!/bin/sh\n");
  chmod((dir.Path() + "/prefix/bin/vorda-midi").c_str(), 0755);
  dir.Write("build/src/midi_player/vorda-midi", "#!/bin/sh\n");
  chmod((dir.Path() + "/build/src/midi_player/vorda-midi").c_str(), 0755);
  fs::create_directories(dir.Path() + "/build/src/app");
  dir.Write("plain/bin/vorda-midi", "not executable");
  fs::create_directories(dir.Path() + "/folder/bin/vorda-midi");
  struct Case {
    std::string executableFolder;
    std::optional<std::string> found;
  };
  // The cases cover a bin folder beside the executable and the build tree's src/midi_player
  // reached from src/app. A non-executable file or a folder named vorda-midi is not taken, and a
  // missing folder finds nothing.
  const Case cases[] = {
      {dir.Path() + "/prefix/bin", dir.Path() + "/prefix/bin/vorda-midi"},
      {dir.Path() + "/build/src/app", dir.Path() + "/build/src/midi_player/vorda-midi"},
      {dir.Path() + "/plain/bin", std::nullopt},
      {dir.Path() + "/folder/bin", std::nullopt},
      {dir.Path() + "/nowhere", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(FindMidiPlayerProgram(c.executableFolder), c.found) << c.executableFolder;
}

TEST_F(MidiPlayerLaunchTest, NothingStartsWhileTheSwitchIsOff) {
  EXPECT_FALSE(MidiPlayerEnabled());
  EXPECT_FALSE(StartMidiPlayer(fake_));
  EXPECT_FALSE(StartMidiPlayer());
  EXPECT_FALSE(MidiPlayerRunning());
  // This leaves a wrongly started script time to write its report, so an absent report means
  // nothing ran.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_FALSE(fs::exists(Report()));
}

TEST_F(MidiPlayerLaunchTest, ThePlayerGetsTheSignalFileAndOurPidAndNothingOfOurs) {
  // The later check for "signal file absent" expects starting to remove this stale exit command
  // before the script runs.
  ASSERT_TRUE(WriteMidiSignal(kMidiExit, ""));  // left by an earlier run
  SetMidiPlayerEnabled(true);
  ASSERT_TRUE(StartMidiPlayer(fake_));
  ASSERT_TRUE(WaitFor([this] { return fs::exists(Report()); }));
  const std::string report = ReadBytes(Report());
  // Printf prints one argument per line: --signal with the signal path, then --parent with this
  // process's pid.
  const std::string arguments = "--signal\n" + SignalPath() + "\n--parent\n" + std::to_string(getpid()) + "\n";
  EXPECT_EQ(report.substr(0, arguments.size()), arguments) << report;
  EXPECT_NE(report.find("stdin=/dev/null\n"), std::string::npos) << report;
  EXPECT_NE(report.find("stdout=/dev/null\n"), std::string::npos) << report;
  // The leaked file's path must not appear, so the child must not hold the descriptor opened in
  // SetUp.
  EXPECT_EQ(report.find(leaked_), std::string::npos) << report;
  EXPECT_NE(report.find("signal file absent"), std::string::npos) << report;
  // A session of its own: its session id is its own pid.
  size_t session = report.find("session=");
  ASSERT_NE(session, std::string::npos);
  // The text after "session=" (8 characters) up to the newline is "SID pid=PID"; for example "4242
  // pid=4242" gives sid "4242", compared as "pid=4242".
  std::string line = report.substr(session + 8, report.find('\n', session) - session - 8);
  std::string sid = line.substr(0, line.find(' '));
  EXPECT_EQ("pid=" + sid, line.substr(line.find(' ') + 1)) << report;
}

TEST_F(MidiPlayerLaunchTest, OnePlayerAtATimeAndANewOneOnceItHasEnded) {
  SetMidiPlayerEnabled(true);
  ASSERT_TRUE(StartMidiPlayer(fake_));
  EXPECT_TRUE(MidiPlayerRunning());
  // A second start while the first player runs is refused.
  EXPECT_FALSE(StartMidiPlayer(fake_));
  dir.Write("release", "");
  ASSERT_TRUE(WaitFor([] { return !MidiPlayerRunning(); }));
  EXPECT_TRUE(StartMidiPlayer(fake_));
}

TEST_F(MidiPlayerLaunchTest, ExitGoesOnlyToAPlayerThatWasStarted) {
  // A stop before any start writes no signal file.
  StopMidiPlayer();
  EXPECT_EQ(SignalBytes(), "<missing>");
  SetMidiPlayerEnabled(true);
  ASSERT_TRUE(StartMidiPlayer(fake_));
  StopMidiPlayer();
  // This is X with an empty argument, each line ended by CRLF.
  EXPECT_EQ(SignalBytes(), "X\r\n\r\n");
  fs::remove(SignalPath());
  // Since the player was already told, the removed file stays missing.
  StopMidiPlayer();  // told once already
  EXPECT_EQ(SignalBytes(), "<missing>");
}

TEST_F(MidiPlayerLaunchTest, AMissingProgramStartsNothing) {
  SetMidiPlayerEnabled(true);
  EXPECT_FALSE(StartMidiPlayer(dir.Path() + "/none/vorda-midi"));
  EXPECT_FALSE(MidiPlayerRunning());
  // leaked_ is a text file without the execute bit.
  EXPECT_FALSE(StartMidiPlayer(leaked_));  // a file that is no program
  EXPECT_FALSE(MidiPlayerRunning());
}

}  // namespace
}  // namespace vorda
