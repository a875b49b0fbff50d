// The line editor: one typed line of up to 255 characters, echoed at the
// cursor, with the editing keys of the system.

#include <cstdint>
#include <optional>
#include <string>

#include "console/console.h"
#include "console/failures.h"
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

// The code a key acts as; nothing for a key the editor refuses outright.
std::optional<std::uint8_t> keyCode(const std::string& key) {
  if (key.size() == 1 && key[0] != '\0') return static_cast<std::uint8_t>(key[0]);
  if (key.size() == 2 && key[0] == '\0') return translateScanCode(static_cast<std::uint8_t>(key[1]));
  return std::nullopt;
}

// The typed line and where it stands on the screen. The line's start moves up
// with every scroll, so its places are worked out afresh each time.
class EditedLine {
 public:
  explicit EditedLine(Screen& screen)
      : screen_(screen), startRow_(screen.row()), startColumn_(screen.column()),
        scrollsAtStart_(screen.scrollCount()) {}

  const std::string& text() const { return text_; }
  std::size_t cursor() const { return cursor_; }
  std::size_t size() const { return text_.size(); }

  void moveTo(std::size_t place) {
    cursor_ = place;
    std::size_t offset = static_cast<std::size_t>(startColumn_ - 1) + place;
    auto shift = static_cast<long long>(screen_.scrollCount() - scrollsAtStart_);
    int row = static_cast<int>(startRow_ - shift + static_cast<long long>(offset / Screen::kColumns));
    int column = static_cast<int>(offset % Screen::kColumns) + 1;
    screen_.moveCursor(row, column);
  }

  // Stores a character at the cursor (or inserts it there) and echoes it.
  void put(std::uint8_t code, bool insert) {
    char c = static_cast<char>(code);
    std::size_t place = cursor_;
    if (insert && place < text_.size()) {
      text_.insert(place, 1, c);
      showFrom(place);
    } else {
      if (place < text_.size()) {
        text_[place] = c;
      } else {
        text_.push_back(c);
      }
      moveTo(place);
      screen_.putGlyph(code);  // the echo wraps and scrolls like all output
    }
    moveTo(place + 1);
  }

  // Deletes the character at place; the rest of the line moves left.
  void erase(std::size_t place) {
    text_.erase(place, 1);
    showFrom(place, 1);
    moveTo(place);
  }

  // Cuts the line at place and blanks what stood after it.
  void truncate(std::size_t place) {
    std::size_t blanks = text_.size() - place;
    text_.resize(place);
    showFrom(place, blanks);
    moveTo(place);
  }

 private:
  // Shows the line again from place to its end, then the given trailing blanks.
  void showFrom(std::size_t place, std::size_t blanks = 0) {
    moveTo(place);
    for (std::size_t i = place; i < text_.size(); ++i) screen_.putGlyph(static_cast<std::uint8_t>(text_[i]));
    for (std::size_t i = 0; i < blanks; ++i) screen_.putGlyph(' ');
  }

  Screen& screen_;
  int startRow_;
  int startColumn_;
  std::uint64_t scrollsAtStart_;
  std::string text_;
  std::size_t cursor_ = 0;
};

}  // namespace

std::string Console::lineEditor() {
  EditedLine line(screen_);
  insertMode_ = false;

  // A typed character: refused when the line is full or would grow past it.
  auto type = [&](std::uint8_t code) {
    // (Writing over a character inside the line never makes it longer.)
    if (line.cursor() >= kLineLimit || (insertMode_ && line.size() >= kLineLimit)) {
      beep();
      return;
    }
    line.put(code, insertMode_);
  };

  for (;;) {
    present(insertMode_ ? host::CursorShape::Block : host::CursorShape::Underline);
    std::string key = keys_.waitKey();
    std::optional<std::uint8_t> code = keyCode(key);
    if (!code) {
      beep();
      continue;
    }
    switch (static_cast<EditCode>(*code)) {
      case EditCode::kEnter:  // Enter takes the whole line, wherever the cursor stands
        insertMode_ = false;
        line.moveTo(line.size());
        return line.text();
      case EditCode::kBreak:  // Ctrl-C or the break key
        insertMode_ = false;
        line.moveTo(line.size());
        throw BreakKeyEnd{};
      case EditCode::kBackspace:
        if (line.cursor() > 0) line.erase(line.cursor() - 1);
        break;
      case EditCode::kDelete:
        if (line.cursor() < line.size()) line.erase(line.cursor());
        break;
      case EditCode::kLeft:
        insertMode_ = false;
        if (line.cursor() > 0) line.moveTo(line.cursor() - 1);
        break;
      case EditCode::kRight:
        insertMode_ = false;
        if (line.cursor() < line.size()) line.moveTo(line.cursor() + 1);
        break;
      case EditCode::kEnd:
        insertMode_ = false;
        line.moveTo(line.size());
        break;
      case EditCode::kEraseToEnd:
        insertMode_ = false;
        line.truncate(line.cursor());
        break;
      case EditCode::kEscape:  // erases the whole line
        insertMode_ = false;
        line.truncate(0);
        break;
      case EditCode::kInsert:
        insertMode_ = !insertMode_;
        break;
      case EditCode::kWordRight:
      case EditCode::kWordLeft:
      case EditCode::kUp:
      case EditCode::kDown:
      case EditCode::kHome:
      case EditCode::kTop:
      case EditCode::kLineFeed:
        beep();
        break;
      case EditCode::kTab: {  // Tab: blanks up to the next screen column that is a multiple of 8
        std::size_t blanks = 8 - static_cast<std::size_t>(screen_.column()) % 8;
        if (line.size() + blanks >= kLineLimit) {
          beep();
          break;
        }
        for (std::size_t i = 0; i < blanks; ++i) type(' ');
        break;
      }
      default:
        type(*code);
        break;
    }
  }
}

}  // namespace oac
