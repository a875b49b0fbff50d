#pragma once
// What the program needs from a screen: present a 25x80 grid of code page 437
// character codes with a cursor, and sound the beep. The real display is the
// terminal; tests read the screen model directly and use a silent display.

#include <array>
#include <cstdint>

namespace host {

inline constexpr int kScreenRows = 25;
inline constexpr int kScreenColumns = 80;

// Row-major cells; every cell holds a code page 437 character code.
using ScreenCells = std::array<std::array<std::uint8_t, kScreenColumns>, kScreenRows>;

enum class CursorShape { Hidden, Underline, Block };

struct CursorState {
  int row = 1;     // 1..25
  int column = 1;  // 1..80
  CursorShape shape = CursorShape::Hidden;
};

class Display {
 public:
  virtual ~Display() = default;
  // Shows the grid as it stands now. Called right before every wait for a key.
  virtual void present(const ScreenCells& cells, CursorState cursor) = 0;
  // Called often during long output; a display may present at most every few ms.
  virtual void outputProgress(const ScreenCells& /*cells*/, CursorState /*cursor*/) {}
  // Whether outputProgress would show anything now: long output asks first,
  // so that the grid is put together only when it is shown.
  virtual bool progressDue() const { return true; }
  virtual void beep() = 0;
};

}  // namespace host
