#pragma once
// The line editor: one typed line of up to 255 characters with the editing
// keys of the system. It holds the line, the cursor's place in it and the
// insert mode; what it changes is drawn by a LineDisplay, apart from it.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace oac {

inline constexpr std::size_t kLineLimit = 255;

// Where the edited line shows. Places count from 0, the line's first character.
class LineDisplay {
 public:
  virtual ~LineDisplay() = default;
  // The cursor to the place.
  virtual void moveTo(std::size_t place) = 0;
  // One character written at the place.
  virtual void putAt(std::size_t place, std::uint8_t code) = 0;
  // The line shown again from the place to its end, then the given blanks
  // over what stood after it.
  virtual void showFrom(const std::string& line, std::size_t place, std::size_t blanks) = 0;
};

// The code a key text acts as in the line editor: a character's own code, or
// the code a key without a character stands for; nothing for a key the editor
// refuses outright.
std::optional<std::uint8_t> editCodeOf(const std::string& key);

class LineEditor {
 public:
  enum class Step {
    GoOn,     // the key is taken; the line goes on
    Refused,  // the key does nothing but sound the beep
    Done,     // Enter: the line is complete
    Break,    // the break key ends the program
  };

  // startColumn: the screen column, from 1, of the line's first character; the
  // tab stops are screen columns.
  LineEditor(LineDisplay& display, int startColumn)
      : display_(display), startColumn_(startColumn) {}

  Step handle(std::uint8_t code);

  const std::string& line() const { return line_; }
  bool insertMode() const { return insertMode_; }

 private:
  Step type(std::uint8_t code);
  Step tab();
  void moveTo(std::size_t place);
  void put(std::uint8_t code);
  void erase(std::size_t place);
  void truncate(std::size_t place);

  LineDisplay& display_;
  int startColumn_;
  std::string line_;
  std::size_t cursor_ = 0;
  bool insertMode_ = false;
};

}  // namespace oac
