/*
 * Matches the brackets of one stream of music tokens in three passes that fill one TokenLink per
 * stream position: slides first, then loops, then `^` checks. Loops are linked after slides so
 * that the loop pass can jump over each closed slide through the slide's match. Each fault is
 * reported once and its token marked skip, so playing out passes over it instead of failing. A
 * closed but faulty slide keeps its links and is only flagged.
 */
#include "sound/mml/mml_structure.h"

namespace vorda::mml {
namespace {

class Linker {
 public:
  Linker(const Stream& stream, const Program& program, Diagnostics& diagnostics)
      : stream_(stream), program_(program), diagnostics_(diagnostics), links_(stream.size()) {}

  StreamLinks Run() {
    LinkSlides();
    LinkLoops();
    CheckExtensions();
    return std::move(links_);
  }

 private:
  // Stream positions are indexes into Program::tokens, so every check goes through the stream
  // first.
  const Token& At(size_t i) const { return program_.tokens[stream_[i]]; }
  TokenKind Kind(size_t i) const { return At(i).kind; }
  void Error(size_t i, const char* message) { diagnostics_.Error(At(i).place, message); }

  // A slide is `{`, two notes without lengths and any octave changes, `}`.
  void LinkSlides() {
    // For each `{` this looks ahead to the next `}` or `{`, and a stray `}` found outside a slide
    // is marked skip. For "{c e}", j stops at the `}`, notes is 2, and the two braces are linked
    // to each other.
    for (size_t i = 0; i < stream_.size(); ++i) {
      if (Kind(i) == TokenKind::SlideEnd) {
        Error(i, "} without {");
        links_[i].skip = true;
        continue;
      }
      if (Kind(i) != TokenKind::SlideStart) continue;
      size_t j = i + 1;
      int notes = 0;
      bool faulty = false;
      // Stopping at another `{` means slides never nest. In "{c {d e}" the first `{` is unclosed
      // and the second forms its own slide.
      for (; j < stream_.size() && Kind(j) != TokenKind::SlideEnd && Kind(j) != TokenKind::SlideStart; ++j) {
        const Token& inside = At(j);
        const bool note = inside.kind == TokenKind::Note || inside.kind == TokenKind::NoteNumber;
        const bool octave = inside.kind == TokenKind::Octave || inside.kind == TokenKind::OctaveUp ||
                            inside.kind == TokenKind::OctaveDown;
        // Only the first fault inside the braces is reported, so a bad slide gives one message
        // however many tokens are wrong.
        if (note && (!inside.length.useDefault || inside.length.dots > 0)) {
          if (!faulty) Error(j, "write the slide's length after }");
          faulty = true;
        } else if (!note && !octave) {
          if (!faulty) Error(j, "only notes and octave changes go inside { }");
          faulty = true;
        }
        if (note) ++notes;
      }
      if (j == stream_.size() || Kind(j) == TokenKind::SlideStart) {
        // Unclosed: the `{` does nothing and what follows it plays as written.
        Error(i, "{ is never closed");
        links_[i].skip = true;
        continue;
      }
      // The count is checked only when nothing else was wrong, again one message per slide; three
      // notes in the braces make the slide faulty.
      if (!faulty && notes != 2) {
        Error(i, "a slide is two notes in { }");
        faulty = true;
      }
      links_[i].match = static_cast<int32_t>(j);
      links_[j].match = static_cast<int32_t>(i);
      links_[i].faultySlide = faulty;
      // Scanning resumes after the `}`, so the slide's tokens are not read again and its `}` is
      // not taken as stray.
      i = j;
    }
  }

  // A stack of open `[` positions closes nested loops innermost first: in "[ [ ] ]" the first `]`
  // matches the second `[`. A `|` belongs to the innermost open loop, and a second `|` in that
  // loop is marked skip.
  void LinkLoops() {
    std::vector<size_t> open;
    for (size_t i = 0; i < stream_.size(); ++i) {
      // An unclosed `{` was marked skip, so the tokens after it are scanned for loop brackets as
      // usual.
      if (Kind(i) == TokenKind::SlideStart && !links_[i].skip) {
        i = static_cast<size_t>(links_[i].match);  // a slide holds no loop brackets
        continue;
      }
      switch (Kind(i)) {
        case TokenKind::LoopStart: open.push_back(i); break;
        case TokenKind::LoopBreak:
          if (open.empty()) {
            Error(i, "| outside a loop");
            links_[i].skip = true;
          } else if (links_[open.back()].brk >= 0) {
            Error(i, "a loop has one | at most");
            links_[i].skip = true;
          } else {
            links_[open.back()].brk = static_cast<int32_t>(i);
          }
          break;
        case TokenKind::LoopEnd:
          if (open.empty()) {
            Error(i, "] without [");
            links_[i].skip = true;
          } else {
            links_[open.back()].match = static_cast<int32_t>(i);
            links_[i].match = static_cast<int32_t>(open.back());
            open.pop_back();
          }
          break;
        default: break;
      }
    }
    // Each `[` still on the stack has no `]`; it is reported and marked skip.
    for (size_t i : open) {
      Error(i, "[ is never closed");
      links_[i].skip = true;
    }
  }

  // `^` lengthens the note, rest or slide written just before it. (One
  // inside a slide's braces makes the slide faulty already.)
  void CheckExtensions() {
    // A `^` after another `^` counts only when that one was accepted. In "r ^ ^" both lengthen the
    // rest, while a run with no note before it is reported at each `^`.
    for (size_t i = 0; i < stream_.size(); ++i) {
      if (Kind(i) != TokenKind::Extend) continue;
      bool follows = false;
      if (i > 0) {
        const TokenKind before = Kind(i - 1);
        follows = before == TokenKind::Note || before == TokenKind::NoteNumber || before == TokenKind::Rest ||
                  before == TokenKind::SlideEnd || (before == TokenKind::Extend && !links_[i - 1].skip);
      }
      if (!follows) {
        Error(i, "^ must follow a note, a rest or a slide");
        links_[i].skip = true;
      }
    }
  }

  const Stream& stream_;
  const Program& program_;
  Diagnostics& diagnostics_;
  StreamLinks links_;
};

}  // namespace

StreamLinks LinkStream(const Stream& stream, const Program& program, Diagnostics& diagnostics) {
  return Linker(stream, program, diagnostics).Run();
}

}  // namespace vorda::mml
