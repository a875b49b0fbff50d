#include "console/line_editor.h"

#include "console/screen.h"
#include "host/key_codes.h"

namespace oac {

namespace {

using host::EditCode;
using host::ScanCode;

// Keys without a character code that the editor knows act as these codes.
std::optional<std::uint8_t> translateScanCode(std::uint8_t scanCode) {
  auto code = [](EditCode c) { return std::optional<std::uint8_t>(static_cast<std::uint8_t>(c)); };
  switch (static_cast<ScanCode>(scanCode)) {
    case ScanCode::kLeft: return code(EditCode::kLeft);
    case ScanCode::kRight: return code(EditCode::kRight);
    case ScanCode::kCtrlRight: return code(EditCode::kWordRight);
    case ScanCode::kCtrlLeft: return code(EditCode::kWordLeft);
    case ScanCode::kCtrlPageDown: return code(EditCode::kCtrlPageDown);
    case ScanCode::kInsert: return code(EditCode::kInsert);
    case ScanCode::kDelete: return code(EditCode::kDelete);
    case ScanCode::kEnd: return code(EditCode::kEnd);
    case ScanCode::kCtrlEnd: return code(EditCode::kEraseToEnd);
    case ScanCode::kHome: return code(EditCode::kHome);
    case ScanCode::kCtrlHome: return code(EditCode::kTop);
    case ScanCode::kUp: return code(EditCode::kUp);
    case ScanCode::kDown: return code(EditCode::kDown);
    case ScanCode::kAltEnter: return code(EditCode::kLineFeed);
    default: return std::nullopt;
  }
}

}  // namespace

std::optional<std::uint8_t> editCodeOf(const std::string& key) {
  if (key.size() == 1 && key[0] != '\0') return static_cast<std::uint8_t>(key[0]);
  if (key.size() == 2 && key[0] == '\0')
    return translateScanCode(static_cast<std::uint8_t>(key[1]));
  return std::nullopt;
}

LineEditor::Step LineEditor::handle(std::uint8_t code) {
  switch (static_cast<EditCode>(code)) {
    case EditCode::kEnter:  // Enter takes the whole line, wherever the cursor stands
      insertMode_ = false;
      moveTo(line_.size());
      return Step::Done;
    case EditCode::kBreak:  // Ctrl-C or the break key
      insertMode_ = false;
      moveTo(line_.size());
      return Step::Break;
    case EditCode::kBackspace:
      if (cursor_ > 0) erase(cursor_ - 1);
      return Step::GoOn;
    case EditCode::kDelete:
      if (cursor_ < line_.size()) erase(cursor_);
      return Step::GoOn;
    case EditCode::kLeft:
      insertMode_ = false;
      if (cursor_ > 0) moveTo(cursor_ - 1);
      return Step::GoOn;
    case EditCode::kRight:
      insertMode_ = false;
      if (cursor_ < line_.size()) moveTo(cursor_ + 1);
      return Step::GoOn;
    case EditCode::kEnd:
      insertMode_ = false;
      moveTo(line_.size());
      return Step::GoOn;
    case EditCode::kEraseToEnd:
      insertMode_ = false;
      truncate(cursor_);
      return Step::GoOn;
    case EditCode::kEscape:  // erases the whole line
      insertMode_ = false;
      truncate(0);
      return Step::GoOn;
    case EditCode::kInsert:
      insertMode_ = !insertMode_;
      return Step::GoOn;
    case EditCode::kWordRight:
    case EditCode::kWordLeft:
    case EditCode::kUp:
    case EditCode::kDown:
    case EditCode::kHome:
    case EditCode::kTop:
    case EditCode::kLineFeed:
      return Step::Refused;
    case EditCode::kTab:
      return tab();
    default:
      return type(code);
  }
}

// A typed character: refused when the line is full or would grow past it.
// (Writing over a character inside the line never makes it longer.)
LineEditor::Step LineEditor::type(std::uint8_t code) {
  if (cursor_ >= kLineLimit || (insertMode_ && line_.size() >= kLineLimit)) return Step::Refused;
  put(code);
  return Step::GoOn;
}

// Blanks up to the next screen column that is a multiple of 8.
LineEditor::Step LineEditor::tab() {
  const std::size_t offset = static_cast<std::size_t>(startColumn_ - 1) + cursor_;
  const std::size_t column = offset % Screen::kColumns + 1;
  const std::size_t blanks = 8 - column % 8;
  if (line_.size() + blanks >= kLineLimit) return Step::Refused;
  for (std::size_t i = 0; i < blanks; ++i) type(' ');
  return Step::GoOn;
}

void LineEditor::moveTo(std::size_t place) {
  cursor_ = place;
  display_.moveTo(place);
}

// Stores a character at the cursor (or inserts it there) and echoes it.
void LineEditor::put(std::uint8_t code) {
  const char c = static_cast<char>(code);
  const std::size_t place = cursor_;
  if (insertMode_ && place < line_.size()) {
    line_.insert(place, 1, c);
    display_.showFrom(line_, place, 0);
  } else {
    if (place < line_.size()) {
      line_[place] = c;
    } else {
      line_.push_back(c);
    }
    display_.putAt(place, code);
  }
  moveTo(place + 1);
}

// Deletes the character at place; the rest of the line moves left.
void LineEditor::erase(std::size_t place) {
  line_.erase(place, 1);
  display_.showFrom(line_, place, 1);
  moveTo(place);
}

// Cuts the line at place and blanks what stood after it.
void LineEditor::truncate(std::size_t place) {
  const std::size_t blanks = line_.size() - place;
  line_.resize(place);
  display_.showFrom(line_, place, blanks);
  moveTo(place);
}

}  // namespace oac
