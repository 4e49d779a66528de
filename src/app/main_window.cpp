/*
 * The player's main window. It opens the SDL display with ImGui menu and status bars around the
 * game area. It presents the frames the screen hands it, drawing every ImGui window over each one,
 * and feeds the display's events to the screen. Keys and menu choices are sent on to running,
 * pausing, full screen and the tool windows. Open must succeed before the window becomes the
 * screen's presenter, feeds the input hooks and answers the script dialogs. While a script waits
 * in the debugger (scriptStopped_), only quitting, keys and the tool window get events, and only
 * commands listed as safe stay enabled.
 */
#include "app/main_window.h"

#include <SDL.h>
#include <imgui.h>

#include <cstdio>
#include <utility>
#include <vector>

#include "device/image_file.h"
#include "app/ui_text.h"
#include "kernel/frame_loop.h"
#include "kernel/page_restart.h"
#include "kernel/language.h"
#include "kernel/pages.h"
#include "kernel/startup.h"
#include "platform/clock.h"
#include "platform/file_system.h"
#include "platform/text_encoding.h"
#include "resources/paths.h"
#include "resources/project_manager.h"
#include "resources/settings.h"
#include "screen/input_hooks.h"
#include "screen/screen_context.h"
#include "sound/sound_manager.h"
#include "tools/report/messages.h"
#include "tools/report/profile_section.h"
#include "tools/report/system_log.h"

namespace vorda::app {
namespace {

// MethodA, MethodB and MethodC must stay consecutive: DrawMenus turns them into a DrawMethod by
// their distance from MethodA.
enum class Command {
  None,  // an item this kernel does not carry out: shown disabled
  Exit,
  RunFromTheStart,
  PauseResume,
  Debug,
  Console,
  LoadAverage,
  Sound,
  MethodA,
  MethodB,
  MethodC,
  StatusBar,
  CodeCompletion,
  Full,
  ScaleFullScreen,
  SoundCalibration,
  Language,
  HelpTopPage,
  WebPage,
  About,
};

// One entry of a menu; the table in Menus() fills these in order.
struct MenuItem {
  const char* caption;   // the English caption, the message table's key
  const char* shortcut;  // shown beside it, or nullptr
  Command command;
  bool hidden;           // made but not shown, as at the window's creation
  int32_t submenu = 0;   // Drawing Method: its three items follow
};

// A menu on the bar; a hidden menu is left out of the bar entirely.
struct Menu {
  const char* caption;
  bool hidden;
  std::vector<MenuItem> items;
};

// The menus, in order; captions are translated when drawn.
const std::vector<Menu>& Menus() {
  // The first "&File" menu is hidden, so the bar shows the second, which holds Exit alone. Items
  // whose command is None are drawn disabled. "&Drawing Method" has submenu 3, so the A, B and C
  // items after it appear inside it and not on their own.
  static const std::vector<Menu> menus = {
      {"&File", true,
       {{"Main Menu", nullptr, Command::None, false},
        {"&New Project", nullptr, Command::None, true},
        {"Add new page to the project", nullptr, Command::None, false},
        {"&Open Page/Project", nullptr, Command::None, true},
        {"&Save Page", nullptr, Command::None, true},
        {"Save &as..", nullptr, Command::None, true},
        {"Deploy(&R)", nullptr, Command::None, true},
        {"E&xit", nullptr, Command::Exit, false}}},
      {"&File", false, {{"E&xit", nullptr, Command::Exit, false}}},
      {"&Object", false,
       {{"&New", nullptr, Command::None, false},
        {"Cut(&X)", "Ctrl+X", Command::None, false},
        {"&Copy", "Ctrl+C", Command::None, false},
        {"&Paste", "Ctrl+V", Command::None, false},
        {"&Rename", nullptr, Command::None, false},
        {"&Delete", "Delete", Command::None, false}}},
      {"&Run", false,
       {{"&Run", "F9", Command::RunFromTheStart, false},
        {"&Pause/Resume", "F3", Command::PauseResume, false},
        {"&Stop", "F2", Command::None, true},
        {"&Debug", "Ctrl+F10", Command::Debug, false}}},
      {"&Window", false,
       {{"Frame Manager", nullptr, Command::None, false},
        {"&Class", nullptr, Command::None, false},
        {"Object &Inspector", nullptr, Command::None, false},
        {"&Editor", nullptr, Command::None, false},
        {"&Templates", nullptr, Command::None, false},
        {"Glyph(&P)", nullptr, Command::None, false},
        {"Create a new &Map", nullptr, Command::None, false},
        {"&Satellite", nullptr, Command::None, false},
        {"&BGM/SE", nullptr, Command::None, false},
        {"&Global Variable", nullptr, Command::None, false},
        {"Debug(&X)", nullptr, Command::None, false},
        {"Load Average", nullptr, Command::LoadAverage, false},
        {"C&onsole", "Ctrl+F11", Command::Console, false},
        {"&Ranking on the Net", nullptr, Command::None, false},
        {"Memcard", nullptr, Command::None, false},
        {"&Debug", "Ctrl+F10", Command::Debug, false}}},
      {"&Options", false,
       {{"&Sound", nullptr, Command::Sound, false},
        {"&Drawing Method", nullptr, Command::None, false, 3},
        {"&A", nullptr, Command::MethodA, false},
        {"&B", nullptr, Command::MethodB, false},
        {"&C", nullptr, Command::MethodC, false},
        {"Show Status &Bar", nullptr, Command::StatusBar, false},
        {"&Code completion", nullptr, Command::CodeCompletion, true},
        {"Full", nullptr, Command::Full, false},
        {"Scale Full Screen", nullptr, Command::ScaleFullScreen, false},
        {"Save Window State", nullptr, Command::None, false},
        {"Sound Calibration", nullptr, Command::SoundCalibration, false},
        {"Language..", nullptr, Command::Language, false}}},
      {"&Help", false,
       {{"&Help top page", "F1", Command::HelpTopPage, false},
        {"&Find", "Ctrl+Q", Command::None, false},
        {"&Vorda Web Page", nullptr, Command::WebPage, false},
        {"About..", nullptr, Command::About, false}}},
  };
  return menus;
}

// A caption as ImGui shows it: translated, in UTF-8, without the access key
// its "&" marks, which ImGui's menus have no use for: "&File" shows "File",
// and a key written apart, "Cut(&X)" or "ファイル(&F)", is left out ("Cut",
// "ファイル"), so that the Japanese menu bar fits a small game's window.
std::string Caption(const char* english) {
  // Translated first, so the access key is removed from the caption in the current language.
  std::string text = UiText(english);
  std::string shown;
  for (size_t i = 0; i < text.size(); ++i) {
    // A key counts as written apart only when exactly one byte lies between "&" and ")". Then the
    // four bytes are skipped: for "Cut(&X)", at i = 3 the test holds, i becomes 6 and the loop
    // ends, giving "Cut". Any other "&" is simply dropped.
    bool keyApart = text[i] == '(' && i + 3 < text.size() && text[i + 1] == '&' && text[i + 3] == ')';
    if (keyApart)
      i += 3;
    else if (text[i] != '&')
      shown += text[i];
  }
  return shown;
}

// Options > Language..: one item per language, each named in itself. The
// choice holds at once (captions are translated as they are drawn) and is
// remembered in the settings.
void DrawLanguageMenu(const char* caption) {
  // A closed menu draws nothing, and EndMenu must then not be called.
  if (!ImGui::BeginMenu(Caption(caption).c_str())) return;
  for (const LanguageChoice& language : Languages()) {
    // The current language carries the check mark; clicking any item chooses it, and a failure is
    // reported with the reason ChooseLanguage gives.
    if (!ImGui::MenuItem(language.name, nullptr, tools::Language() == language.code)) continue;
    std::string failure;
    if (!ChooseLanguage(language.code, &failure)) tools::ReportError(failure, nullptr, true);
  }
  ImGui::EndMenu();
}

}  // namespace

// The frame loop asks these callbacks whether the calibration window or a message box is open.
// They capture this, so the loop must not call them after the window is destroyed.
MainWindow::MainWindow(MainScreen& screen, FrameLoop& loop, tools::ConsoleLog& console,
                       tools::MessageBoxQueue& boxes)
    : screen_(screen), loop_(loop), consoleLog_(console), boxes_(boxes), console_(console), messageBox_(boxes),
      loadAverage_(*tools::ActiveTimeAnalyzer()) {
  loop_.calibrating = [this] { return calibration_.Visible(); };
  loop_.waitingForUser = [this] { return boxes_.Open(); };
}

MainWindow::~MainWindow() {
  // The answer source was set only by a successful Open, so it is cleared only in that case.
  if (open_) Screen().dialogs.SetAnswerSource(nullptr);
}

bool MainWindow::Open(bool fullScreen, std::string* error) {
  fullScreen_ = fullScreen;
  // The game area is sized to the screen's client width and drawing height; the bars are added
  // around it below.
  open_ = display_.Open("Vorda System", screen_.ClientWidth(), screen_.DrawingHeight(), fullScreen, error);
  if (!open_) return false;
  // The bars take the height ImGui's font needs, known once it drew a frame.
  display_.PresentAgain(nullptr);
  menuHeight_ = fullScreen ? 0 : static_cast<int32_t>(ImGui::GetFrameHeight());
  // No bars in full screen, and no status bar while it is turned off.
  statusHeight_ = fullScreen || !statusBar_ ? 0 : static_cast<int32_t>(ImGui::GetFrameHeight());
  display_.SetBars(menuHeight_, statusHeight_);
  screen_.SetPresenter(this);
  screen_.SetFullScreen(fullScreen);
  // Where the game screen lies, for the cursor natives.
  InputHooks& input = CurrentInputHooks();
  // These callbacks capture this, so they answer for this window for as long as the hooks keep
  // them.
  input.applicationActive = [this] { return display_.Active(); };
  input.fullScreen = [this] { return fullScreen_; };
  input.centringOffset = [this] { return screen_.CentringOffset(); };
  input.fullScreenScale = [this] { return screen_.FullScreenScale(); };
  input.clientOrigin = [this] {
    int32_t x = 0, y = 0;
    display_.Position(x, y);
    // The game area starts below the menu bar: a window at (100, 50) with a 19-pixel menu bar
    // gives the origin (100, 69).
    return Point{x, y + menuHeight_};
  };
  // The user answers the dialogs scripts open.
  Screen().dialogs.SetAnswerSource(&dialogs_);
  return true;
}

void MainWindow::SetDebugger(tools::TFormDebug& debugger) {
  debugger_ = &debugger;
  // Makes the ImGui window that draws the debugger; PresentTools uses it.
  debuggerWindow_.emplace(debugger);
  debugger.SetStopHost(this);
  // The debugger's "Start" and "Stop" measure as Window > Load Average does,
  // and Stop shows the result there.
  debugger.profilerStart = [this] { Profiler().Start(); };
  // Both go through Profiler(), so the debugger's buttons and Window > Load Average share one
  // measurement.
  debugger.profilerStop = [this] { Profiler().StopAndShow(); };
}

// One round of waiting: events for up to 16 ms with the script marked stopped, then the UI drawn
// again over the last frame. It answers false once quitting was asked for. The flag is cleared
// before returning, so outside these calls the window runs normally.
bool MainWindow::WaitWhileStopped() {
  scriptStopped_ = true;
  bool alive = Pump(16);
  if (alive) RefreshUi();
  scriptStopped_ = false;
  return alive;
}

void MainWindow::ShowDebugger() {
  if (debugger_ && !Startup().booting) debugger_->Show();
}

bool MainWindow::UseLoadingWindow(const std::string& nativeProgramFolder, std::string* error) {
  return open_ && loading_.Load(display_, nativeProgramFolder, Screen().loading, error);
}

bool MainWindow::Pump(int32_t waitMs) {
  // exchange reads and clears the request at once, so a Full chosen in the menu toggles exactly
  // once, here between frames.
  if (std::exchange(fullScreenWanted_, false)) ToggleFullScreen();
  device::DisplayEvents events;
  events.quit = [this] { quit_ = true; };
  events.keyDown = [this](int32_t key, bool ctrl) { KeyDown(key, ctrl); };
  // Events of the tool window go to it and not to the game.
  events.otherWindow = [this](const void* event) { return toolWindow_.TakeEvent(event); };
  // While stopped, resizing, moving and the mouse are not handed to the screen; only quitting,
  // keys and the tool window get events.
  if (scriptStopped_) {
    display_.PollEvents(events, waitMs);
    return !quit_;
  }
  events.resized = [this](int32_t width, int32_t height) { screen_.Resized(width, height); };
  events.moved = [this](int32_t x, int32_t y) { screen_.Moved(x, y); };
  // Mouse events reach the screen only when deviceMouse_ is set.
  if (deviceMouse_) {
    events.mouseDown = [this](int32_t x, int32_t y, bool left, bool right) { screen_.MouseDown(x, y, left, right); };
    events.mouseMove = [this](int32_t x, int32_t y, bool left, bool right) { screen_.MouseMove(x, y, left, right); };
    events.mouseUp = [this](bool left, bool right) { screen_.MouseUp(left, right); };
  }
  display_.PollEvents(events, waitMs);
  return !quit_;
}

void MainWindow::RefreshUi() {
  // Draws the UI again over the frame already shown, without asking the game for a new one.
  display_.PresentAgain([this] { DrawUi(); });
  PresentTools();
}

void MainWindow::PresentTools() {
  // Nothing to present until SetDebugger has been called.
  if (!debugger_ || !debuggerWindow_) return;
  // The window's close box hides it.
  if (debugger_->visible && toolWindow_.Visible()) {
    toolWindow_.SetTitle(platform::SjisToUtf8(debugger_->Caption()));
    toolWindow_.Present([this] { debuggerWindow_->Draw(); });
    // The user may close the tool window during Present; the debugger is then marked hidden so it
    // is not shown again on the next call.
    if (!toolWindow_.Visible()) debugger_->visible = false;
  } else if (debugger_->visible) {
    // The first showing opens the tool window at 900 by 640; if that fails, nothing is drawn this
    // time and it is tried again on the next call.
    if (!toolWindow_.Show(platform::SjisToUtf8(debugger_->Caption()), 900, 640)) return;
    toolWindow_.Present([this] { debuggerWindow_->Draw(); });
  } else if (toolWindow_.Visible()) {
    // The debugger was hidden elsewhere, so the tool window follows.
    toolWindow_.Hide();
  }
}

void MainWindow::KeyDown(int32_t key, bool ctrl) {
  // Ctrl+F11, Ctrl+F10 and F1 work even while a script is stopped. F3 and F9 below do not check
  // Ctrl, so they answer with or without it.
  if (key == SDLK_F11 && ctrl) console_.Toggle();
  if (key == SDLK_F10 && ctrl) ShowDebugger();
  if (key == SDLK_F1) OpenHelp();
  // A script waits in the debugger: nothing may start another.
  if (scriptStopped_) return;
  if (key == SDLK_F3) TogglePause();
  if (key == SDLK_F9) RunFromTheStart();
}

void MainWindow::RunFromTheStart() {
  // Nothing runs again while the kernel is still booting.
  if (Startup().booting) return;
  RestartOutcome outcome = vorda::RunFromTheStart();
  // What the earlier code reported is out of date once the new code runs.
  if (outcome.restarted) boxes_.DismissAll();
}

void MainWindow::TogglePause() {
  // Refused while booting, while the frame loop disables pausing, or in design mode; otherwise it
  // flips autoRun.
  if (Startup().booting || loop_.pauseDisabled || PageRun().designMode) return;
  loop_.autoRun = !loop_.autoRun;
}

void MainWindow::OpenHelp() {
  const std::string& help = Startup().helpFile;
  // An empty help file means F1 and Help top page do nothing.
  if (help.empty()) return;
  std::string native = ToNativePath(help);
  bool exists = platform::FindPathIgnoringCase(native).has_value();
  if (exists && !(help.size() >= 4 && help.compare(help.size() - 4, 4, ".hlp") == 0))
    SDL_OpenURL(("file://" + native).c_str());
  else if (!exists && help.find("http://") != std::string::npos)
    SDL_OpenURL(help.c_str());
}

void MainWindow::OpenWebPage() {
  // The address is a setting; without one there is nothing to open.
  if (!GetSetting("webPage").empty()) SDL_OpenURL(GetSetting("webPage").c_str());
}

// Options > Full: the window covers the display without its bars and the
// game is centred in it; again, and it is the window it was.
void MainWindow::ToggleFullScreen() {
  fullScreen_ = !fullScreen_;
  screen_.SetFullScreen(fullScreen_);
  // The bar height comes from ImGui's current font, as in Open.
  int32_t bar = static_cast<int32_t>(ImGui::GetFrameHeight());
  menuHeight_ = fullScreen_ ? 0 : bar;
  statusHeight_ = fullScreen_ || !statusBar_ ? 0 : bar;
  if (fullScreen_) {
    display_.SetFullScreen(true);
    // The full-screen display has no bars, so the game area takes the whole display.
    display_.SetBars(0, 0);
  } else {
    display_.SetFullScreen(false);
    display_.SetBars(menuHeight_, statusHeight_);
    // Back in a window, the game area gets the screen's size again, under the restored bars.
    display_.SetGameAreaSize(screen_.ClientWidth(), screen_.DrawingHeight());
  }
  // The new layout needs the whole game screen drawn again.
  screen_.DrawAll();
}

// In full screen the menu bar shows while the pointer is at the top of the
// display (or a menu is open), so that Full can be chosen again.
bool MainWindow::MenusShown() const {
  if (!fullScreen_) return true;
  const ImGuiIO& io = ImGui::GetIO();
  // The top 1.5 bar heights of the display count as the top. ImGui gives a negative MousePos when
  // there is no pointer, and that never counts.
  bool atTop = io.MousePos.y >= 0 && io.MousePos.y < ImGui::GetFrameHeight() * 1.5f;
  // Any open popup keeps the bar, so an open menu does not vanish when the pointer leaves the top.
  return atTop || ImGui::IsPopupOpen("", ImGuiPopupFlags_AnyPopupId);
}

void MainWindow::DrawUi() {
  if (MenusShown()) DrawMenus();
  if (statusBar_ && !fullScreen_) DrawStatusBar();
  about_.Draw();
  calibration_.Draw();
  console_.Draw();
  // The dialogs are placed relative to the game's top-left corner, which lies just below the menu
  // bar.
  dialogs_.Draw(Screen().dialogs, 0, static_cast<float>(menuHeight_));
  loading_.Draw(Screen().loading);
  loadAverage_.Draw();
  messageBox_.Draw();
}

void MainWindow::DrawMenus() {
  if (!ImGui::BeginMainMenuBar()) return;
  // Hidden menus and hidden items are skipped, but their commands still exist in the table.
  for (const Menu& menu : Menus()) {
    if (menu.hidden) continue;
    if (!ImGui::BeginMenu(Caption(menu.caption).c_str())) continue;
    for (size_t i = 0; i < menu.items.size(); ++i) {
      const MenuItem& item = menu.items[i];
      if (item.hidden) continue;
      // A submenu's choices are the next `submenu` items of the same menu; afterwards i moves past
      // them so they are not drawn again at the top level.
      if (item.submenu > 0) {
        if (ImGui::BeginMenu(Caption(item.caption).c_str())) {
          for (int32_t k = 1; k <= item.submenu; ++k) {
            const MenuItem& choice = menu.items[i + k];
            // MethodA gives DrawMethod 1, MethodB 2 and MethodC 3; the current method is checked,
            // and clicking one sets it.
            auto method = static_cast<DrawMethod>(static_cast<int32_t>(choice.command) -
                                                  static_cast<int32_t>(Command::MethodA) + 1);
            if (ImGui::MenuItem(Caption(choice.caption).c_str(), nullptr, screen_.Method() == method))
              screen_.SetMethod(method);
            if (ImGui::IsItemHovered()) {
              const std::string meaning = UiText("This player shows the same picture with A, B or C; games choose one with Window.setDrawMode");
              ImGui::SetTooltip("%s", meaning.c_str());
            }
          }
          ImGui::EndMenu();
        }
        i += static_cast<size_t>(item.submenu);
        continue;
      }
      if (item.command == Command::Language) {
        DrawLanguageMenu(item.caption);
        continue;
      }
      // Only Sound, Show Status Bar, Full and Scale Full Screen carry a check mark, each showing
      // its current state.
      bool checked = (item.command == Command::Sound && Sound().enabled) ||
                     (item.command == Command::StatusBar && statusBar_) ||
                     (item.command == Command::Full && fullScreen_) ||
                     (item.command == Command::ScaleFullScreen && screen_.FullScreenScaleFit());
      // While a script waits in the debugger, only what runs no script answers.
      bool safeWhileStopped = item.command == Command::Exit || item.command == Command::Debug ||
                              item.command == Command::Console || item.command == Command::HelpTopPage;
      // Items without a command are always disabled; while a script is stopped, only the four safe
      // ones stay enabled.
      bool enabled = item.command != Command::None && (!scriptStopped_ || safeWhileStopped);
      // MenuItem answers true only on the frame the item is clicked.
      if (!ImGui::MenuItem(Caption(item.caption).c_str(), item.shortcut, checked, enabled)) continue;
      switch (item.command) {
        case Command::Exit:
          quit_ = true;
          break;
        case Command::PauseResume:
          TogglePause();
          break;
        case Command::RunFromTheStart:
          RunFromTheStart();
          break;
        case Command::Console:
          console_.Show();
          break;
        case Command::Debug:
          ShowDebugger();
          break;
        case Command::LoadAverage:
          loadAverage_.Show();
          break;
        case Command::Sound:
          SetSoundEnabled(!Sound().enabled);
          break;
        case Command::SoundCalibration:
          calibration_.Show();
          break;
        case Command::StatusBar:
          statusBar_ = !statusBar_;
          // The bar's height changes at once, and the choice is stored as "1" or "0" in the
          // settings.
          statusHeight_ = statusBar_ ? static_cast<int32_t>(ImGui::GetFrameHeight()) : 0;
          display_.SetBars(menuHeight_, statusHeight_);
          SetSetting("statusBar", statusBar_ ? "1" : "0");
          break;
        case Command::HelpTopPage:
          OpenHelp();
          break;
        case Command::WebPage:
          OpenWebPage();
          break;
        case Command::ScaleFullScreen:
          screen_.SetFullScreenScaleFit(!screen_.FullScreenScaleFit());
          break;
        case Command::Full:
          // Carried out between frames: it draws the screen again.
          fullScreenWanted_ = true;
          break;
        case Command::About:
          // The About window is not shown while the kernel boots.
          if (!Startup().booting) about_.Show();
          break;
        default:
          // Debug comes with the debugger window that carries it out.
          break;
      }
    }
    ImGui::EndMenu();
  }
  ImGui::EndMainMenuBar();
}

void MainWindow::DrawStatusBar() {
  const ImGuiViewport* viewport = ImGui::GetMainViewport();
  float height = ImGui::GetFrameHeight();
  // Pinned to the bottom of the viewport across its full width, one bar height tall.
  ImGui::SetNextWindowPos(ImVec2(viewport->Pos.x, viewport->Pos.y + viewport->Size.y - height));
  ImGui::SetNextWindowSize(ImVec2(viewport->Size.x, height));
  // NoBringToFrontOnFocus keeps the bar behind the other windows even when it is clicked.
  ImGuiWindowFlags flags = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                           ImGuiWindowFlags_NoFocusOnAppearing | ImGuiWindowFlags_NoBringToFrontOnFocus;
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 2));
  if (ImGui::Begin("##status", nullptr, flags)) {
    double now = CurrentClock().NowMs();
    // Recomputed at most once a second from the frames run since the last time: 62 frames in 1024
    // ms give 60.5 fps. Between updates the last value is shown.
    if (now - lastFpsTime_ >= 1000) {
      framesPerSecond_ = (loop_.FramesRun() - lastFpsFrames_) * 1000.0 / (now - lastFpsTime_);
      lastFpsTime_ = now;
      lastFpsFrames_ = loop_.FramesRun();
    }
    ImGui::Text("%.1f fps", framesPerSecond_);
    // The frame loop's ring of its last ten updates, one digit each: how
    // many frames each found due. Labelled, with its meaning on hover.
    ImGui::SameLine(0, 16);
    // A small game's window has room for the digits alone.
    std::string history = UiText("frames/update:") + " " + loop_.FrameHistory();
    // When the label and digits do not fit the rest of the bar, only the digits are shown.
    if (ImGui::CalcTextSize(history.c_str()).x > ImGui::GetContentRegionAvail().x) history = loop_.FrameHistory();
    ImGui::TextUnformatted(history.c_str());
    if (ImGui::IsItemHovered()) {
      // One literal, so that the message tables' check finds it.
      const std::string meaning = UiText("The frames run by each of the last ten updates: 1 is on time, 0 came early, 2 or more means the game fell behind and caught up");
      ImGui::SetTooltip("%s", meaning.c_str());
    }
    ImGui::SameLine(0, 16);
    std::string page = TPrjManager::Instance().CurrentPageName();
    // The page name is a kernel text, converted for ImGui.
    ImGui::TextUnformatted(platform::SjisToUtf8(page).c_str());
    DrawErrorCount();
  }
  ImGui::End();
  ImGui::PopStyleVar();
}

// The errors reported since the console was last cleared, in red at the
// right end of the bar; a click opens the console.
void MainWindow::DrawErrorCount() {
  int32_t errors = consoleLog_.ErrorCount();
  // With no errors the bar shows nothing here.
  if (errors == 0) return;
  std::string label = std::to_string(errors) + UiText(errors == 1 ? " error" : " errors");
  float width = ImGui::CalcTextSize(label.c_str()).x + ImGui::GetStyle().FramePadding.x * 2;
  // The width includes the button's padding on both sides, so starting at the content's right edge
  // minus that width puts the button flush with the right end.
  ImGui::SameLine(ImGui::GetWindowContentRegionMax().x - width);
  ImGui::PushStyleColor(ImGuiCol_Text, ImVec4(1, 1, 1, 1));
  ImGui::PushStyleColor(ImGuiCol_Button, kErrorColour);
  ImGui::PushStyleColor(ImGuiCol_ButtonHovered, ImVec4(0.95f, 0.20f, 0.20f, 1));
  // No vertical padding, so the button fits in the status bar's height.
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(ImGui::GetStyle().FramePadding.x, 0));
  if (ImGui::SmallButton(label.c_str())) console_.Show();
  ImGui::PopStyleVar();
  // Pops the three colours pushed above.
  ImGui::PopStyleColor(3);
}

// The screen hands over its whole frame. Only the `client` rectangle of it is shown, scaled into
// `destination` in the window, with the UI drawn over it and the debugger's window presented
// after.
void MainWindow::Present(const Surface& frame, Rect client, Rect destination) {
  device::FrameImage image;
  image.pixels = frame.Pixels();
  // The pitch is the frame's width in pixels, so each row follows the previous one with no gap.
  image.pitch = frame.Width();
  image.left = client.left;
  image.top = client.top;
  image.width = client.Width();
  image.height = client.Height();
  image.destinationX = destination.left;
  image.destinationY = destination.top;
  image.destinationWidth = destination.Width();
  image.destinationHeight = destination.Height();
  display_.Present(image, [this] { DrawUi(); });
  PresentTools();
}

// These pass the screen's requests straight to the display.
void MainWindow::ResizeClient(int32_t width, int32_t height) { display_.SetGameAreaSize(width, height); }

void MainWindow::MoveWindow(int32_t x, int32_t y) { display_.SetPosition(x, y); }

void MainWindow::SetCaption(const std::string& utf8Caption) { display_.SetTitle(utf8Caption); }

bool MainWindow::IsActive() const { return display_.Active(); }

void MainWindow::DisplaySize(int32_t& width, int32_t& height) const { display_.DisplaySize(width, height); }

// The shot includes the UI, since DrawUi runs during the read-back; a failed read-back answers
// false without setting `error`.
bool MainWindow::SaveWindowShot(const std::string& nativePath, std::string* error) {
  device::Image image;
  if (!display_.ReadBack(image.pixels, image.width, image.height, [this] { DrawUi(); })) return false;
  return device::SaveImageFile(image, nativePath, error);
}

}  // namespace vorda::app
