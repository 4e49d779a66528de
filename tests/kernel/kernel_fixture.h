// A whole kernel for tests: the repository's kernel class library, a
// headless window, the virtual clock, and game folders written for the case
// in a temporary folder, in a kernel of its own. What scripts print and
// what is reported is kept.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/clock.h"
#include "kernel/frame_loop.h"
#include "kernel/kernel.h"
#include "screen/game_window.h"
#include "device/audio_output.h"
#include "sound/audio_output_maker.h"
#include "sound/sound_manager.h"
#include "kernel/pages.h"
#include "kernel/startup.h"
#include "resources/paths.h"
#include "resources/project_manager.h"
#include "runtime/process.h"
#include "support/temp_dir.h"
#include "tools/report/system_log.h"

namespace vorda::test {

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tools::SetEchoToConsole(false);
    tools::SetLogSink({[this](std::string_view line) { printed.emplace_back(line); },
                       [this](std::string_view report) { reported.emplace_back(report); },
                       [this](std::string_view box) { boxes.emplace_back(box); }});
    SetCurrentClock(&clock);
    // Sound plays on the virtual clock, through no device.
    SetAudioOutputMaker([] { return device::MakeNullAudioOutput(); });
  }

  // Starts the kernel on the repository's library; the project is the one
  // in the game folder unless `projectFile` names another.
  bool Start(const std::string& page = "", bool design = false, const std::string& projectFile = "") {
    StartupOptions options;
    options.programFolder = VORDA_SOURCE_DIR;
    options.writableFolder = dir.Path();
    options.pageArgument = page.empty() ? KernelPath() : KernelPath::FromNative(At(page));
    options.projectFile = KernelPath::FromNative(projectFile.empty() ? At("game/default.vordaprj") : projectFile);
    options.design = design;
    return StartKernel(options, window, loop);
  }

  // Runs `n` frames (idle calls on the virtual clock).
  void Frames(int n) {
    for (int i = 0; i < n; ++i) loop.IdleCall();
  }

  std::string At(const std::string& relative) const { return dir.Path() + "/" + relative; }

  // A project file with these pages ("name=file" entries) and parameters.
  void WriteProject(const std::vector<std::string>& pages, const std::vector<std::string>& params) {
    std::string text = "<resourcelist name=\"project\">\r\n <resourcelist name=\"pages\">\r\n";
    for (const std::string& page : pages) {
      size_t eq = page.find('=');
      text += "  <page name=\"" + page.substr(0, eq) + "\" src=\"" + page.substr(eq + 1) + "\"/>\r\n";
    }
    text += " </resourcelist>\r\n <resourcelist name=\"params\">\r\n";
    for (const std::string& param : params) {
      size_t eq = param.find('=');
      text += "  <param name=\"" + param.substr(0, eq) + "\" value=\"" + param.substr(eq + 1) + "\"/>\r\n";
    }
    text += " </resourcelist>\r\n</resourcelist>\r\n";
    dir.Write("game/default.vordaprj", text);
  }

  // A page whose classes are `classes` ("Name=source text") and whose
  // generators are the given tags.
  void WritePage(const std::string& file, const std::vector<std::string>& classes,
                 const std::vector<std::string>& generators) {
    std::string text = "<resourcelist name=\"usr\">\r\n <resourcelist name=\"classes\">\r\n";
    for (const std::string& cls : classes) {
      size_t eq = cls.find('=');
      std::string name = cls.substr(0, eq);
      dir.Write("game/" + name + ".vorda", cls.substr(eq + 1));
      text += "  <class name=\"" + name + "\" src=\"" + name + ".vorda\"/>\r\n";
    }
    text += " </resourcelist>\r\n <resourcelist name=\"gen\">\r\n";
    for (const std::string& generator : generators) text += "  " + generator + "\r\n";
    text += " </resourcelist>\r\n</resourcelist>\r\n";
    dir.Write("game/" + file, text);
  }

  // A page of one character that prints `text` when it starts.
  void WriteSayingPage(const std::string& file, const std::string& cls, const std::string& text) {
    WritePage(file, {cls + "=extends classes.game.Char; function main() { print(\"" + text + "\"); }"},
              {"<generator className=\"" + cls + "\" name=\"$" + cls + "\"/>"});
  }

  TempDir dir;
  VirtualClock clock;
  HeadlessWindow window;
  FrameLoop loop{clock, window};
  std::vector<std::string> printed, reported, boxes;
  // Made last, so it is destroyed first: its clock, window and loop are
  // still there while it stops.
  std::unique_ptr<Kernel> kernel = std::make_unique<Kernel>();

  // Starts over in a new kernel, for a table of cases in one test.
  void NewKernel() {
    kernel.reset();
    kernel = std::make_unique<Kernel>();
    SetUp();
    printed.clear();
    reported.clear();
    boxes.clear();
  }
};

}  // namespace vorda::test
