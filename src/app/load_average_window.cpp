/*
 * Draws the profiler's result as an ImGui window: Start and Stop buttons, one button per sort
 * order, and a scrolling table of the grid's text cells. All measuring, sorting and showing state
 * lives in the TFormTimeAnaResult member; this file only reads it and forwards clicks. Both the
 * close box and a collapsed window's close end in Hide, so Visible turns false and Draw returns at
 * once from then on.
 */
#include "app/load_average_window.h"

#include <imgui.h>

#include <string>

#include "app/ui_text.h"
#include "platform/text_encoding.h"
#include "tools/report/profile_section.h"

namespace vorda::app {
namespace {

// A kernel text (Shift-JIS) as ImGui draws it.
std::string Utf8(const std::string& kernelText) { return platform::SjisToUtf8(kernelText); }

// Numbers stand right-aligned in their cells.
void RightAligned(const std::string& text) {
  // The width left in the cell minus the text's width; moving the cursor on by that much makes the
  // text end at the cell's right edge. When the text is wider, room is not positive and the text
  // starts at the left.
  float room = ImGui::GetContentRegionAvail().x - ImGui::CalcTextSize(text.c_str()).x;
  if (room > 0) ImGui::SetCursorPosX(ImGui::GetCursorPosX() + room);
  ImGui::TextUnformatted(text.c_str());
}

}  // namespace

void LoadAverageWindow::Draw() {
  if (!result_.Visible()) return;
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  // 90% by 80% of the viewport, offset 5% and 10% so it sits centred; FirstUseEver lets the user's
  // later size and place hold, and NoSavedSettings keeps them out of the ini file.
  ImGui::SetNextWindowSize(ImVec2(viewport->Size.x * 0.9f, viewport->Size.y * 0.8f), ImGuiCond_FirstUseEver);
  ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x + viewport->Size.x * 0.05f, viewport->Pos.y + viewport->Size.y * 0.1f),
                          ImGuiCond_FirstUseEver);
  // The part after "###" is the ID, so the window stays the same one when the language changes its
  // caption.
  std::string title = Utf8(tools::TFormTimeAnaResult::Caption()) + "###loadaverage";
  bool open = true;
  // Begin answers false while the window is collapsed; End must still be called, and a click on
  // the close box still hides it.
  if (!ImGui::Begin(title.c_str(), &open, ImGuiWindowFlags_NoSavedSettings)) {
    ImGui::End();
    if (!open) result_.Hide();
    return;
  }
  if (ImGui::Button(UiText("Start").c_str())) result_.Start();
  ImGui::SameLine();
  if (ImGui::Button(UiText("Stop").c_str())) result_.StopAndShow();
  if (result_.Measuring()) {
    ImGui::SameLine();
    ImGui::TextDisabled("%s", UiText("Measuring...").c_str());
  }
  // One button per entry of kOrders, all on one line.
  for (size_t i = 0; i < tools::TFormTimeAnaResult::kOrders.size(); ++i) {
    tools::TFormTimeAnaResult::Order order = tools::TFormTimeAnaResult::kOrders[i];
    if (i > 0) ImGui::SameLine();
    std::string caption = Utf8(tools::TFormTimeAnaResult::OrderCaption(order));
    if (ImGui::Button(caption.c_str())) result_.Sort(order);
  }
  ImGui::Separator();
  DrawGrid();
  ImGui::End();
  if (!open) result_.Hide();
}

void LoadAverageWindow::DrawGrid() {
  constexpr ImGuiTableFlags kFlags = ImGuiTableFlags_Borders | ImGuiTableFlags_RowBg | ImGuiTableFlags_ScrollY |
                                     ImGuiTableFlags_SizingStretchProp;
  const auto& grid = result_.Grid();
  // When BeginTable answers false nothing is drawn and EndTable must not be called, hence the
  // early return.
  if (!ImGui::BeginTable("##sections", tools::TFormTimeAnaResult::kColumns, kFlags)) return;
  // Freezes the header row so it stays in view while the rows scroll.
  ImGui::TableSetupScrollFreeze(0, 1);
  // Headers follow a change of language at once.
  for (int32_t column = 0; column < tools::TFormTimeAnaResult::kColumns; ++column)
    ImGui::TableSetupColumn(Utf8(tools::TFormTimeAnaResult::ColumnCaption(column)).c_str());
  ImGui::TableHeadersRow();
  // Grid row 0 is not drawn, since the headers come from ColumnCaption. RowSections is indexed
  // from 0, so grid row n belongs to RowSections()[n - 1].
  for (size_t row = 1; row < grid.size(); ++row) {
    ImGui::TableNextRow();
    // A row as wide as the table, so that pointing anywhere on it says what
    // its section measures (when the kernel names the section).
    ImGui::TableSetColumnIndex(0);
    // Every row's selectable shares the label "##row"; the pushed row number gives each one its
    // own ID.
    ImGui::PushID(static_cast<int>(row));
    ImGui::Selectable("##row", false, ImGuiSelectableFlags_SpanAllColumns | ImGuiSelectableFlags_AllowItemOverlap);
    ImGui::PopID();
    std::string meaning = Utf8(tools::ProfileSectionMeaning(result_.RowSections()[row - 1]));
    if (!meaning.empty() && ImGui::IsItemHovered()) ImGui::SetTooltip("%s", meaning.c_str());
    // Puts the cursor back at the start of the row, so the first cell is drawn over the
    // selectable; AllowItemOverlap keeps the selectable hoverable beneath it.
    ImGui::SameLine(0, 0);
    for (int32_t column = 0; column < tools::TFormTimeAnaResult::kColumns; ++column) {
      // Column 0 is already current from the selectable, so only later columns need to be set.
      if (column > 0) ImGui::TableSetColumnIndex(column);
      RightAligned(grid[row][static_cast<size_t>(column)]);
    }
  }
  ImGui::EndTable();
}

}  // namespace vorda::app
