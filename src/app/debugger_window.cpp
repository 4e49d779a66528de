/*
 * Draws the debugger as one ImGui window filling the viewport: a row of controls, then tabs for
 * the source, code listing, stack, processes, objects and resources. Buttons and list clicks call
 * straight into the TFormDebug, and the text fields edit its public strings in place, so each
 * action takes effect on the frame it is clicked. The only state kept here is the source place
 * last scrolled to.
 */
#include "app/debugger_window.h"

#include <imgui.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/ui_text.h"
#include "platform/kernel_path.h"
#include "platform/text_encoding.h"

namespace vorda::app {
namespace {

const ImVec4 kCurrentLineColour(0.80f, 0.30f, 0.00f, 1.0f);
const ImVec4 kBreakpointColour(0.85f, 0.15f, 0.15f, 1.0f);

// An ImGui text field over a kernel string (ASCII names and addresses).
void Field(const char* id, std::string& text, float width) {
  // The buffer holds at most 255 bytes and a terminator; a longer text is shown cut, and an edit
  // stores the buffer's text back whole.
  char buffer[256];
  std::snprintf(buffer, sizeof buffer, "%s", text.c_str());
  ImGui::SetNextItemWidth(width);
  if (ImGui::InputText(id, buffer, sizeof buffer)) text = buffer;
}

// A list of kernel texts; answers the index clicked, or -1.
int List(const char* id, const std::vector<std::string>& lines) {
  int clicked = -1;
  ImGui::BeginChild(id, ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  // The clipper walks only the rows in view, so a long list costs only its visible rows, and only
  // those are converted to UTF-8.
  ImGuiListClipper clipper;
  clipper.Begin(static_cast<int>(lines.size()));
  while (clipper.Step()) {
    for (int i = clipper.DisplayStart; i < clipper.DisplayEnd; ++i) {
      // The row index gives rows with the same text distinct IDs, so a click reports the row
      // actually clicked.
      ImGui::PushID(i);
      if (ImGui::Selectable(platform::SjisToUtf8(lines[static_cast<size_t>(i)]).c_str())) clicked = i;
      ImGui::PopID();
    }
  }
  ImGui::EndChild();
  return clicked;
}

}  // namespace

void DebuggerWindow::Draw() {
  // The debugger has a window of its own: this fills it (its caption, the
  // frame loop's statistics or "Stopping", is the window's title).
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  ImGui::SetNextWindowPos(viewport->Pos);
  ImGui::SetNextWindowSize(viewport->Size);
  // NoBringToFrontOnFocus keeps this full-viewport window behind the other ImGui windows even when
  // it is clicked.
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoBringToFrontOnFocus;
  if (!ImGui::Begin("##debugger", nullptr, flags)) {
    ImGui::End();
    return;
  }
  DrawControls();
  ImGui::Separator();
  if (ImGui::BeginTabBar("##views")) {
    auto tab = [](const char* english, void (DebuggerWindow::*draw)(), DebuggerWindow* window) {
      // Only the English name after "###" makes the tab's ID, so the chosen tab stays chosen when
      // the translated label changes.
      std::string label = UiText(english) + "###" + english;
      if (ImGui::BeginTabItem(label.c_str())) {
        (window->*draw)();
        ImGui::EndTabItem();
      }
    };
    tab("Source", &DebuggerWindow::DrawSource, this);
    tab("Code", &DebuggerWindow::DrawCode, this);
    tab("Stack", &DebuggerWindow::DrawStack, this);
    tab("Processes", &DebuggerWindow::DrawProcesses, this);
    tab("Objects", &DebuggerWindow::DrawObjects, this);
    tab("Resources", &DebuggerWindow::DrawResources, this);
    ImGui::EndTabBar();
  }
  ImGui::End();
}

void DebuggerWindow::DrawControls() {
  // The checkbox edits a local copy; SetAutoRun is called only on the frame it is clicked.
  bool autoRun = debugger_.AutoRun();
  if (ImGui::Checkbox(UiText(tools::Native("自動実行")).c_str(), &autoRun)) debugger_.SetAutoRun(autoRun);
  ImGui::SameLine();
  if (ImGui::Button(UiText(tools::Native("ステップ実行")).c_str())) debugger_.Step();
  ImGui::SameLine();
  if (ImGui::Button(UiText("Step over line").c_str())) debugger_.StepLine();
  ImGui::SameLine();
  if (ImGui::Button(UiText(tools::Native("実行")).c_str())) debugger_.Run();
  ImGui::SameLine();
  if (ImGui::Button(UiText(tools::Native("まで実行")).c_str())) debugger_.RunTo();
  ImGui::SameLine();
  Field("##break", debugger_.eBreak, 90);
  ImGui::SameLine();
  if (ImGui::Button(UiText(tools::Native("停止")).c_str())) debugger_.Stop();
  ImGui::SameLine();
  ImGui::Checkbox(UiText("Stop on run-time errors").c_str(), &debugger_.stopOnError);

  if (ImGui::Button("GC")) debugger_.PressGc();
  ImGui::SameLine();
  ImGui::TextUnformatted(UiText("Profiler:").c_str());
  ImGui::SameLine();
  // The button is drawn every frame; the callback runs only when it is set, since && skips it
  // otherwise.
  if (ImGui::Button("Start") && debugger_.profilerStart) debugger_.profilerStart();
  ImGui::SameLine();
  // The "##profiler" suffix keeps this button's ID apart from any other "Stop" in the window.
  if (ImGui::Button("Stop##profiler") && debugger_.profilerStop) debugger_.profilerStop();
  ImGui::SameLine();
  if (ImGui::Button("mv usr.classes project.classes")) debugger_.MergeClasses();
  ImGui::SameLine();
  if (ImGui::Button("EvalCache")) debugger_.DumpEvalCache();
  ImGui::SameLine();
  if (ImGui::Button(UiText("Resume").c_str())) debugger_.Resume();
  ImGui::SameLine();
  ImGui::TextDisabled("%s", debugger_.PreemptedLabel().c_str());

  // The reason shows only while stopped; an error message, converted from Shift-JIS, follows it
  // after a colon.
  if (debugger_.Stopped()) {
    std::string why = UiText("Stopped:") + " " + UiText(debugger_.StopReason());
    if (!debugger_.errorMessage.empty()) why += ": " + platform::SjisToUtf8(debugger_.errorMessage);
    ImGui::TextColored(kCurrentLineColour, "%s", why.c_str());
  }
}

void DebuggerWindow::DrawSource() {
  const tools::SourceView& source = debugger_.Source();
  if (source.path.empty()) {
    ImGui::TextDisabled("%s", UiText("No source: the program runs, or its code has no source file.").c_str());
    return;
  }
  ImGui::TextUnformatted(platform::KernelPath::FromKernel(source.path).Shown().c_str());
  ImGui::SameLine();
  ImGui::TextDisabled("%s", UiText("(click a line number to set or clear a breakpoint)").c_str());
  ImGui::BeginChild("##source", ImVec2(0, 0), true, ImGuiWindowFlags_HorizontalScrollbar);
  // Scroll only when the stopped line or file differs from the place last brought into view, so
  // the user can scroll freely while it stays put.
  bool scroll = source.line != scrolledToLine_ || source.path != scrolledToPath_;
  for (size_t i = 0; i < source.lines.size(); ++i) {
    auto line = static_cast<int32_t>(i + 1);
    bool breakpoint = debugger_.HasBreakpoint(source.path, line);
    ImGui::PushID(line);
    char number[16];
    std::snprintf(number, sizeof number, "%c%5d", breakpoint ? '*' : ' ', line);
    if (breakpoint) ImGui::PushStyleColor(ImGuiCol_Text, kBreakpointColour);
    // The fixed width keeps the clickable part to the margin rather than the whole row.
    if (ImGui::Selectable(number, false, 0, ImVec2(ImGui::CalcTextSize("* 00000").x, 0)))
      debugger_.ToggleBreakpoint(source.path, line);
    if (breakpoint) ImGui::PopStyleColor();
    ImGui::SameLine();
    std::string text = platform::SjisToUtf8(source.lines[i]);
    if (line == source.line && debugger_.Stopped()) {
      ImGui::TextColored(kCurrentLineColour, "> %s", text.c_str());
      // 0.4 puts the current line a little above the middle of the view.
      if (scroll) ImGui::SetScrollHereY(0.4f);
    } else {
      ImGui::Text("  %s", text.c_str());
    }
    ImGui::PopID();
  }
  // Recorded after the loop, so the new place counts as handled even on a frame where nothing
  // scrolled.
  if (scroll) {
    scrolledToLine_ = source.line;
    scrolledToPath_ = source.path;
  }
  ImGui::EndChild();
}

void DebuggerWindow::DrawCode() {
  ImGui::TextUnformatted(UiText("Class").c_str());
  ImGui::SameLine();
  Field("##class", debugger_.eClass, 200);
  ImGui::SameLine();
  ImGui::TextUnformatted(UiText("Method").c_str());
  ImGui::SameLine();
  Field("##method", debugger_.eFunc, 150);
  ImGui::SameLine();
  // The two fields write into the debugger's eClass and eFunc; Show code hands them to
  // DisplayCode.
  if (ImGui::Button(UiText("Show code").c_str())) debugger_.DisplayCode();
  ImGui::TextDisabled("%s", debugger_.edit1.c_str());
  int clicked = List("##listing", debugger_.listOpr);
  // The clicked row's index in listOpr goes to the debugger.
  if (clicked >= 0) debugger_.ChooseListingLine(static_cast<size_t>(clicked));
}

void DebuggerWindow::DrawStack() { List("##stack", debugger_.listStack); }

void DebuggerWindow::DrawProcesses() {
  // A fresh copy of the process lines is taken each frame, so the table follows the live set.
  std::vector<tools::ProcessLine> processes = debugger_.Processes();
  // EndTable may be called only after BeginTable answered true, hence the return without it.
  if (!ImGui::BeginTable("##processes", 4, ImGuiTableFlags_RowBg | ImGuiTableFlags_Borders | ImGuiTableFlags_ScrollY))
    return;
  ImGui::TableSetupColumn(UiText("Process").c_str(), ImGuiTableColumnFlags_WidthFixed, 70);
  ImGui::TableSetupColumn(UiText("Class").c_str(), ImGuiTableColumnFlags_WidthFixed, 140);
  ImGui::TableSetupColumn(UiText("State").c_str(), ImGuiTableColumnFlags_WidthFixed, 110);
  ImGui::TableSetupColumn(UiText("Where").c_str(), ImGuiTableColumnFlags_WidthStretch);
  ImGui::TableHeadersRow();
  for (const tools::ProcessLine& process : processes) {
    ImGui::TableNextRow();
    ImGui::TableNextColumn();
    ImGui::Text("%u", process.process);
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(platform::SjisToUtf8(process.className).c_str());
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(UiText(process.state).c_str());
    ImGui::TableNextColumn();
    ImGui::TextUnformatted(platform::SjisToUtf8(process.place).c_str());
  }
  ImGui::EndTable();
}

void DebuggerWindow::DrawObjects() { List("##objects", debugger_.listObj); }

void DebuggerWindow::DrawResources() {
  int clicked = List("##resources", debugger_.lFiles);
  // The index is that of the clicked name in lFiles.
  if (clicked >= 0) debugger_.ChooseResource(static_cast<size_t>(clicked));
}

}  // namespace vorda::app
