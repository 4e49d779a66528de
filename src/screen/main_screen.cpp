/*
 * Turns the script-run game into frames and window behaviour. DrawAll fills the game area of the
 * back surface with the background colour, draws the sprite display list on it and hands it to the
 * presenter, offset and scaled through the letter box in full screen. Window size and position
 * flow both ways between the presenter and the script's globals; resizing_ keeps a resize the
 * screen asked for itself from coming back through Resized. Mouse events are mapped to game
 * coordinates and run as script snippets on the objects under the pointer, and in design mode they
 * also drive the design step. The Window natives reach this screen through the context's current
 * main screen, which Create sets and the destructor clears.
 */
#include "screen/main_screen.h"

#include <algorithm>

#include <cstdlib>
#include <string>
#include <utility>

#include "device/image_file.h"
#include "platform/clock.h"
#include "platform/text_encoding.h"
#include "runtime/globals.h"
#include "runtime/native_interface.h"
#include "runtime/objects.h"
#include "screen/input_hooks.h"
#include "screen/sprite_list.h"
#include "screen/screen_context.h"
#include "screen/sprite_targets.h"
#include "tools/report/profile_section.h"

namespace vorda {
namespace {

// The back surface is this much larger than the client area, so that small
// resizes need no new surface.
constexpr int32_t kBackSurfaceMargin = 50;

// A global's value as an integer, or `fallback` when it holds no number.
int32_t GlobalInt(std::string_view name, int32_t fallback) {
  // An unset global (no slot), or one holding neither an int nor a float, gives the fallback.
  TValue* slot = GlobalSlot(name);
  if (!slot || (slot->tag != vtInt && slot->tag != vtFloat)) return fallback;
  return ToInt(*slot);
}

void SetGlobalInt(std::string_view name, int32_t value) { SetGlobal(name, TValue::Int(value)); }

std::string Decimal(int32_t value) { return std::to_string(value); }

// Evaluates a snippet the window sends to scripts.
void Evaluate(const std::string& statements) { EvaluateSource("extends Object;" + statements); }

}  // namespace

MainScreen* CurrentMainScreen() { return Screen().mainScreen; }
void SetCurrentMainScreen(MainScreen* screen) { Screen().mainScreen = screen; }

// The screen owns its display list; the destructor deletes it.
MainScreen::MainScreen() : displayList_(new TSpriteList()) {}

MainScreen::~MainScreen() {
  // Sprite targets still pointing at this list would dangle once it is deleted, so they are reset.
  if (Targets().displayList == displayList_) Targets() = SpriteTargets{};
  // The context's pointer is cleared only when it is this screen, so a screen set later is left
  // alone.
  if (ScreenContext* screen = ActiveContext<ScreenContext>::Find(); screen && screen->mainScreen == this)
    screen->mainScreen = nullptr;
  delete displayList_;
}

void MainScreen::Create() {
  // Registers this screen for the Window natives and points the sprite targets at its display list
  // and back surface.
  SetCurrentMainScreen(this);
  Targets().displayList = displayList_;
  Targets().target = &back_;
  int32_t width = clientWidth_, height = drawingHeight_;
  // In full screen the back surface is sized from the display, not from the client area.
  if (fullScreen_ && presenter_) presenter_->DisplaySize(width, height);
  back_.SetSize(width + kBackSurfaceMargin, height + kBackSurfaceMargin);
}

void MainScreen::LayOut() {
  AdjustBackSurface();
  // The surface is first made to cover the client area, then the drawing area is cleared to white.
  back_.FillRect({0, 0, clientWidth_, drawingHeight_}, 0xFFFFFF);
}

void MainScreen::SetCaption(const std::string& caption) {
  if (presenter_) presenter_->SetCaption(platform::SjisToUtf8(caption));
}

void MainScreen::ShowBusy(bool busy) {
  busyShown_ = busy;
  if (!busy) return;
  // Wrapping with % 8 keeps the parity, e.g. 1001 becomes 1, so the blinking goes on in step.
  if (++busyCounter_ > 1000) busyCounter_ %= 8;
  // Odd counts light the indicator bright green and even ones dark, so it blinks with each busy
  // call.
  uint32_t green = busyCounter_ % 2 == 1 ? 0x11FF11 : 0x001100;
  // A 16x8 box whose right edge is 8 pixels in from the right and whose bottom edge is 8 pixels
  // above the bottom of the drawing area.
  back_.FillRect({clientWidth_ - 24, drawingHeight_ - 16, clientWidth_ - 8, drawingHeight_ - 8}, green);
  // Presented at once, without a full DrawAll, so the blink shows while the script is busy.
  Present();
}

void MainScreen::FreeSprites() { displayList_->Clear(); }

void MainScreen::ClearDisplayList() { displayList_->Clear(); }

uint32_t MainScreen::BackgroundColor() const {
  // White while no page runs or before the kernel is ready; otherwise the low 24 bits of
  // "$bgcolor" (0 when it holds no number), passed through Surface::ColorMatch.
  if (Asks(&ScreenHost::NoPageRunning) || !Asks(&ScreenHost::KernelReady)) return 0xFFFFFF;
  return Surface::ColorMatch(static_cast<uint32_t>(GlobalInt("$bgcolor", 0)) & 0xFFFFFF);
}

void MainScreen::DrawAll() {
  // The globals are brought in step first, so the game area and centring below use this frame's
  // sizes.
  KeepScreenGlobals();
  if (fullScreen_) ComputeCentring();
  {
    tools::ProfileSection filling(tools::kProfileFillBackground);
    // Only the game area is filled; the rest of the back surface keeps what it had.
    back_.FillRect(GameArea(), BackgroundColor());
  }
  {
    tools::ProfileSection drawing(tools::kProfileDrawDisplayList);
    displayList_->Draw(back_);
  }
  tools::ProfileSection presenting(tools::kProfilePresent);
  Present();
}

// The part of the back surface the game draws in: the client area, or in
// full screen the game's own size ("$screenWidth" by "$screenHeight"), which
// is shown at the centring offset, 1:1 or scaled.
Rect MainScreen::GameArea() const {
  if (!fullScreen_) return {0, 0, clientWidth_, drawingHeight_};
  // Clamped to the back surface, so a script's size never reaches outside it; a negative size
  // becomes 0.
  int32_t width = std::clamp(GlobalInt("$screenWidth", clientWidth_), 0, back_.Width());
  int32_t height = std::clamp(GlobalInt("$screenHeight", drawingHeight_), 0, back_.Height());
  return {0, 0, width, height};
}

void MainScreen::Present() {
  if (!presenter_) return;
  Rect client = GameArea();
  Rect destination = client;
  if (fullScreen_) {
    // The game's far corner on the display is the offset plus size times scale: e.g. offset (320,
    // 60), game 640x480 and scale 2 give (1600, 1020).
    Point end = box_.ToDisplay({client.Width(), client.Height()});
    destination = {box_.offset.x, box_.offset.y, end.x, end.y};
    ++borderFills_;
  }
  presenter_->Present(back_, client, destination);
}

// The input hooks answer first: scripted input decides the focus itself.
bool MainScreen::IsActive() const {
  const InputHooks& hooks = CurrentInputHooks();
  if (hooks.applicationActive) return hooks.applicationActive();
  // Without a presenter the screen counts as active.
  return presenter_ ? presenter_->IsActive() : true;
}

// The script's screen size and the window's stay in step: while the window's
// size is followed, the script reads it; otherwise the window takes the
// size the script set.
void MainScreen::KeepScreenGlobals() {
  // Nothing is kept before the kernel is ready or in full screen, where the two globals give the
  // game's size rather than the window's.
  if (!Asks(&ScreenHost::KernelReady) || fullScreen_) return;
  if (followWindowSize_) {
    // Written only when different, so an unchanged size does not rewrite the global every frame.
    if (GlobalInt("$screenWidth", -1) != clientWidth_) SetGlobalInt("$screenWidth", clientWidth_);
    if (GlobalInt("$screenHeight", -1) != drawingHeight_) SetGlobalInt("$screenHeight", drawingHeight_);
    return;
  }
  int32_t width = GlobalInt("$screenWidth", clientWidth_), height = GlobalInt("$screenHeight", drawingHeight_);
  // A zero or negative size from the script, or one the window already has, changes nothing.
  if (width > 0 && height > 0 && (width != clientWidth_ || height != drawingHeight_)) SetClientSize(width, height);
}

void MainScreen::SetFullScreen(bool fullScreen) {
  fullScreen_ = fullScreen;
  // Leaving full screen resets the letter box to scale 1 at (0, 0), so mouse positions pass
  // through unchanged.
  if (fullScreen)
    ComputeCentring();
  else
    box_ = {};
  if (Asks(&ScreenHost::KernelReady)) SetGlobalInt("$fullScreen", fullScreen ? 1 : 0);
}

void MainScreen::SetFullScreenScaleFit(bool fit) {
  scaleFit_ = fit;
  // Outside full screen the choice is only remembered; SetFullScreen uses it when it computes the
  // centring.
  if (fullScreen_) ComputeCentring();
}

void MainScreen::ComputeCentring() {
  int32_t displayWidth = clientWidth_, displayHeight = drawingHeight_;
  // Without a presenter the display size is taken as the client size.
  if (presenter_) presenter_->DisplaySize(displayWidth, displayHeight);
  // The game's size is the script's "$screenWidth" by "$screenHeight", or the client size when
  // those hold no number.
  int32_t width = GlobalInt("$screenWidth", clientWidth_), height = GlobalInt("$screenHeight", drawingHeight_);
  box_ = PlaceOnDisplay({displayWidth, displayHeight}, {width, height}, scaleFit_);
}

void MainScreen::AdjustBackSurface() {
  // Never shrunk: a surface large enough stays.
  if (back_.Width() < clientWidth_ || back_.Height() < drawingHeight_) {
    back_.SetSize(clientWidth_ + kBackSurfaceMargin, drawingHeight_ + kBackSurfaceMargin);
    Targets().target = &back_;
  }
}

void MainScreen::SetClientSize(int32_t width, int32_t height) {
  // Zero or negative sizes are ignored and leave the size as it was.
  if (width <= 0 || height <= 0) return;
  bool changed = width != clientWidth_ || height != drawingHeight_;
  clientWidth_ = width;
  drawingHeight_ = height;
  AdjustBackSurface();
  if (changed && presenter_) {
    // While this is set, a Resized call made during the presenter's resize returns at once instead
    // of treating it as the user's resize.
    resizing_ = true;
    presenter_->ResizeClient(width, height);
    resizing_ = false;
  }
}

void MainScreen::SetWindowPosition(int32_t x, int32_t y) {
  // An unchanged position does nothing, and the globals are not rewritten either.
  if (x == windowX_ && y == windowY_) return;
  if (presenter_) presenter_->MoveWindow(x, y);
  // Moved records the position and, once the kernel is ready, writes "$windowX" and "$windowY".
  Moved(x, y);
}

void MainScreen::Resized(int32_t clientWidth, int32_t drawingHeight) {
  // Ignored while the screen resizes itself, in full screen, or before the kernel is ready.
  if (resizing_ || fullScreen_ || !Asks(&ScreenHost::KernelReady)) return;
  if (followWindowSize_) {
    clientWidth_ = clientWidth;
    drawingHeight_ = drawingHeight;
    SetGlobalInt("$ScreenWidth", clientWidth_);
    SetGlobalInt("$ScreenHeight", drawingHeight_);
  } else {
    // When the window's size is not followed, a user resize is undone by putting the window back
    // to the screen's size.
    resizing_ = true;
    if (presenter_) presenter_->ResizeClient(clientWidth_, drawingHeight_);
    resizing_ = false;
  }
  AdjustBackSurface();
  // In design mode the frame is redrawn at once at the new size.
  if (Asks(&ScreenHost::DesignMode)) DrawAll();
}

void MainScreen::Moved(int32_t x, int32_t y) {
  windowX_ = x;
  windowY_ = y;
  if (Asks(&ScreenHost::KernelReady)) {
    SetGlobalInt("$windowX", x);
    SetGlobalInt("$windowY", y);
  }
}

void MainScreen::MouseDown(int32_t x, int32_t y, bool left, bool right) {
  if (fullScreen_) {
    // Display coordinates become game coordinates before anything else sees them, the hooks
    // included.
    Point game = box_.ToGame({x, y});
    x = game.x;
    y = game.y;
  }
  // The input hooks hear the press ('d') before any script does.
  if (const InputHooks& hooks = CurrentInputHooks(); hooks.mouseHeard) hooks.mouseHeard('d', x, y, left, right);
  leftDown_ = left;
  rightDown_ = right;
  if (right) {
    // The right press point, together with rightPressed_, later lets MouseUp tell a click from a
    // drag.
    press_ = {x, y};
    rightPressed_ = true;
  }
  // Script arguments are x, y, then 1 or 0 for each button, e.g. "10,20,1,0".
  const std::string args = Decimal(x) + "," + Decimal(y) + "," + (left ? "1" : "0") + "," + (right ? "1" : "0");
  // A 1x1 rectangle, so only the owners of sprites under the pointer's pixel are hit.
  std::vector<TfObject*> owners = displayList_->HitTest({x, y, x + 1, y + 1});
  if (owners.empty()) {
    // Under no sprite the selection is cleared, and the script's "$_mouse_event" object, if set,
    // gets onDown.
    Evaluate("$_tmp_cur_select=0;if ($_mouse_event) $_mouse_event.onDown (" + args + ");");
  } else {
    for (TfObject* owner : owners) {
      // Each owner is put in "$_tmp_cur_select" in turn, because the evaluated snippet reaches it
      // only through that global.
      SetGlobal("$_tmp_cur_select", TValue::Make(vtObject, RefOfObject(owner)));
      Evaluate("$_tmp_cur_select.mouseDown(" + args + ");");
    }
  }
  if (Asks(&ScreenHost::DesignMode) && designStep_) designStep_();
}

void MainScreen::MouseMove(int32_t x, int32_t y, bool left, bool right) {
  if (fullScreen_) {
    Point game = box_.ToGame({x, y});
    x = game.x;
    y = game.y;
  }
  if (const InputHooks& hooks = CurrentInputHooks(); hooks.mouseHeard) hooks.mouseHeard('m', x, y, left, right);
  // The hooks hear moves even when nothing runs; the rest waits for a ready kernel and a running
  // page.
  if (Asks(&ScreenHost::NoPageRunning) || !Asks(&ScreenHost::KernelReady)) return;
  double now = CurrentClock().NowMs();
  // After more than a second without a move the last point becomes this one, so the first move
  // after a pause does not count as a drag step.
  if (now - lastMoveTime_ > 1000) lastMouse_ = {x, y};
  bool design = Asks(&ScreenHost::DesignMode);
  if (design) {
    // Design mode snaps to an 8-pixel grid: 13 becomes 8, and -13 becomes -8 because the remainder
    // keeps the sign.
    x -= x % 8;
    y -= y % 8;
    SetGlobalInt("$mouseX", x);
    SetGlobalInt("$mouseY", y);
  }
  leftDown_ = left;
  rightDown_ = right;
  // With no button down the point is kept as the press point and the right press is forgotten.
  if (!left && !right) {
    press_ = {x, y};
    rightPressed_ = false;
  } else {
    // During a drag the press point is moved off to (-10, -10), away from where the pointer
    // usually is.
    press_ = {-10, -10};
    // Only a real change of position counts as a drag step.
    if (x != lastMouse_.x || y != lastMouse_.y) {
      if (!design) {
        SetGlobalInt("$mouseX", x);
        SetGlobalInt("$mouseY", y);
      }
      // "$mouseSX" and "$mouseSY" hold where this drag step started.
      SetGlobalInt("$mouseSX", lastMouse_.x);
      SetGlobalInt("$mouseSY", lastMouse_.y);
      SetGlobalInt("$leftButton", left ? 1 : 0);
      SetGlobalInt("$rightButton", right ? 1 : 0);
      if (design) {
        if (designStep_) {
          designStep_();
          designStep_();
        }
      } else if (host_) {
        // Outside design mode each drag step runs one idle call of the frame loop at once.
        host_->RunIdleCall();
      }
    }
  }
  lastMouse_ = {x, y};
  lastMoveTime_ = now;
}

void MainScreen::MouseUp(bool leftReleased, bool rightReleased) {
  // A release carries no position, so the hooks get 0, 0.
  if (const InputHooks& hooks = CurrentInputHooks(); hooks.mouseHeard)
    hooks.mouseHeard('u', 0, 0, leftReleased, rightReleased);
  if (Asks(&ScreenHost::Booting)) return;
  bool design = Asks(&ScreenHost::DesignMode);
  if (leftReleased) leftDown_ = false;
  if (rightReleased) {
    rightDown_ = false;
    // Manhattan distance from the press point to the last seen point: e.g. press (100, 100) and
    // last (103, 104) give 7, which is under 8.
    int32_t distance = std::abs(press_.x - lastMouse_.x) + std::abs(press_.y - lastMouse_.y);
    // In design mode a right release asks for the object menu when no right press was recorded, or
    // when the pointer stayed within 8 pixels of it.
    if (design && (!rightPressed_ || distance < 8)) objectMenuRequest_ = true;
  }
  rightPressed_ = false;
  // Any release, even one with neither flag set, inspects the object a press selected, if one is
  // still set.
  Evaluate("if ($_tmp_cur_select) $_tmp_cur_select.inspect();");
  if (design && designStep_) designStep_();
}

bool MainScreen::TakeObjectMenuRequest() { return std::exchange(objectMenuRequest_, false); }

void MainScreen::SecondTick() {
  drawingSuspended_ = false;
  TValue* seamless = GlobalSlot("$_seamLessLoad");
  // While the kernel is ready and "$_seamLessLoad" is true, the once-a-second redraw is left out.
  if (!(Asks(&ScreenHost::KernelReady) && seamless && IsTrue(*seamless))) DrawAll();
}

void MainScreen::FifthSecondTick() {
  // Every 200 ms the screen is redrawn, but only while no page runs.
  if (Asks(&ScreenHost::NoPageRunning)) DrawAll();
}

Point MainScreen::EventPosition(Point game) const {
  if (!fullScreen_) return game;
  return box_.ToDisplay(game);
}

uint32_t MainScreen::FrameHash() const {
  // FNV-1a over the pixels of the client area, row by row.
  uint32_t hash = 2166136261u;
  for (int32_t y = 0; y < drawingHeight_; ++y)
    for (int32_t x = 0; x < clientWidth_; ++x) {
      uint32_t pixel = back_.ReadPixel(x, y);
      // Each pixel feeds its four bytes to the hash, lowest byte first.
      for (int shift = 0; shift < 32; shift += 8) hash = (hash ^ ((pixel >> shift) & 0xFF)) * 16777619u;
    }
  return hash;
}

bool MainScreen::SaveScreenshot(const std::string& nativePath, std::string* error) const {
  device::Image image;
  image.width = clientWidth_;
  image.height = drawingHeight_;
  // Multiplied as size_t so that the pixel count cannot overflow int32.
  image.pixels.resize(static_cast<size_t>(clientWidth_) * drawingHeight_);
  for (int32_t y = 0; y < drawingHeight_; ++y)
    for (int32_t x = 0; x < clientWidth_; ++x)
      image.pixels[static_cast<size_t>(y) * clientWidth_ + x] = back_.ReadPixel(x, y);
  return device::SaveImageFile(image, nativePath, error);
}

// ---- the "Window" natives ----

namespace {

// Arguments are 1-based: width, height, then whether the window's size is followed; fewer than
// three do nothing.
void SetSize(TValue* p, int32_t argc, int32_t) {
  MainScreen* screen = CurrentMainScreen();
  if (argc < 3 || !screen) return;
  screen->SetFollowWindowSize(IsTrue(Arg(p, 3)));
  screen->SetClientSize(AsInt(Arg(p, 1)), AsInt(Arg(p, 2)));
}

void SetPos(TValue* p, int32_t argc, int32_t) {
  MainScreen* screen = CurrentMainScreen();
  if (argc < 2 || !screen) return;
  screen->SetWindowPosition(AsInt(Arg(p, 1)), AsInt(Arg(p, 2)));
}

void SetDrawMode(TValue* p, int32_t argc, int32_t) {
  MainScreen* screen = CurrentMainScreen();
  if (argc < 1 || !screen) return;
  int32_t mode = AsInt(Arg(p, 1));
  // Only modes 1 to 3, the DrawMethod values, are taken; any other mode is ignored.
  if (mode >= 1 && mode <= 3) screen->SetMethod(static_cast<DrawMethod>(mode));
}

// setFullScreenScale("fit" or "1"); other values are ignored.
void SetFullScreenScale(TValue* p, int32_t argc, int32_t) {
  MainScreen* screen = CurrentMainScreen();
  if (argc < 1 || !screen) return;
  if (std::optional<bool> fit = ParseScaleFit(ToText(Arg(p, 1)))) screen->SetFullScreenScaleFit(*fit);
}

constexpr NativeEntry kWindow[] = {{"_n_setSize", SetSize},
                                   {"_n_setPos", SetPos},
                                   {"_n_setDrawMode", SetDrawMode},
                                   {"_n_setFullScreenScale", SetFullScreenScale}};
constexpr NativeGroup kWindowGroup{"Window", kWindow};

}  // namespace

const NativeGroup& WindowNatives() { return kWindowGroup; }

}  // namespace vorda
