#include "host/frame_composer.h"

#include <algorithm>
#include <utility>

namespace host {

namespace {

// Unchanged cells between two changed ones are written again when there are
// this few: cheaper than a move.
constexpr int kLongestRewrite = 3;
// The farthest the cursor goes by single steps to the left.
constexpr int kMostSteps = 4;

bool isBlankRow(const std::array<std::uint8_t, kScreenColumns>& row) {
  return std::all_of(row.begin(), row.end(), showsBlank);
}

}  // namespace

FrameComposer::FrameComposer(FrameStrings strings, const GlyphBytes& glyphs)
    : strings_(std::move(strings)), glyphs_(glyphs) {
  for (int code = 0; code < 256; ++code) {
    const Glyph& glyph = glyphs_[static_cast<std::size_t>(code)];
    ownGlyph_[static_cast<std::size_t>(code)] =
        glyph.size == 1 && glyph.bytes[0] == static_cast<char>(code);
  }
}

void FrameComposer::resize(int lines, int columns) {
  lines_ = lines;
  columns_ = columns;
  forgetScreen();
}

void FrameComposer::forgetScreen() {
  shownValid_ = false;
  cursor_.known = false;
}

void FrameComposer::screenCleared() {
  for (auto& row : shown_) row.fill(' ');
  shownValid_ = true;
  cursor_ = {0, 0, true};
}

bool FrameComposer::compose(const ScreenCells& wanted, CursorPlace place, std::string& out) {
  bool visibilitySent = false;
  // Hidden before the drawing, shown after it: the cursor never runs along.
  if (place.visibility == 0 && visibility_ != 0) {
    out += strings_.hideCursor;
    visibility_ = 0;
    visibilitySent = true;
  }
  // A terminal that cannot clear has every cell written.
  const bool everyCell = !shownValid_ && !clearAll(out);
  const int rows = std::min(lines_, kScreenRows);
  int blankFrom = rows;
  while (blankFrom > 0 && isBlankRow(wanted[blankFrom - 1])) --blankFrom;
  for (int row = 0; row < rows; ++row) {
    if (!everyCell && shown_[row] == wanted[row]) continue;
    // Only blank rows from here down: cleared at once.
    if (row >= blankFrom && !strings_.clearScreenEnd.empty()) {
      moveTo(row, 0, out);
      out += strings_.clearScreenEnd;
      std::copy(wanted.begin() + row, wanted.begin() + rows, shown_.begin() + row);
      break;
    }
    composeRow(row, wanted[row], everyCell, out);
  }
  moveTo(place.row, place.column, out);
  if (place.visibility != 0 && visibility_ != place.visibility) {
    out += place.visibility == 2 ? strings_.veryVisibleCursor : strings_.normalCursor;
    visibility_ = place.visibility;
    visibilitySent = true;
  }
  return visibilitySent;
}

void FrameComposer::composeNote(std::string_view note, std::string& out) {
  if (visibility_ != 0) out += strings_.hideCursor;
  visibility_ = 0;
  clearAll(out);
  out += note.substr(0, static_cast<std::size_t>(std::max(columns_, 0)));
  forgetScreen();
}

void FrameComposer::composeEnd(int row, std::string& out) {
  out += strings_.normalCursor;
  visibility_ = 1;
  moveTo(row, 0, out);
}

// Each run of changed cells is written as it stands; the blanks that end the
// row are cleared instead, where that is shorter.
void FrameComposer::composeRow(int row, const std::array<std::uint8_t, kScreenColumns>& wanted,
                               bool everyCell, std::string& out) {
  const auto& shown = shown_[row];
  auto changed = [&](int column) { return everyCell || shown[column] != wanted[column]; };
  int lastText = kScreenColumns - 1;
  while (lastText >= 0 && showsBlank(wanted[lastText])) --lastText;
  const int blankFrom = lastText + 1;
  for (int column = 0; column < kScreenColumns;) {
    if (!changed(column)) {
      ++column;
      continue;
    }
    int end = column + 1;
    for (int next = end; next < kScreenColumns && next - end < kLongestRewrite; ++next)
      if (changed(next)) end = next + 1;
    const int blanks = end - std::max(column, blankFrom);
    if (blanks > 0 && !strings_.clearLineEnd.empty() &&
        static_cast<std::size_t>(blanks) >= strings_.clearLineEnd.size()) {
      writeCells(row, column, std::min(end, blankFrom), wanted.data(), out);
      // From any column of the blank end: where the cursor stands, if it does.
      int from = std::max(column, blankFrom);
      if (cursor_.known && cursor_.row == row && cursor_.column >= blankFrom &&
          cursor_.column < from)
        from = cursor_.column;
      moveTo(row, from, out);
      out += strings_.clearLineEnd;
      std::copy(wanted.begin() + from, wanted.end(), shown_[row].begin() + from);
      return;
    }
    writeCells(row, column, end, wanted.data(), out);
    column = end;
  }
}

void FrameComposer::writeCells(int row, int from, int to, const std::uint8_t* codes,
                               std::string& out) {
  if (from >= to) return;
  moveTo(row, from, out);
  const bool cornerApart = strings_.autoMargins && !strings_.lateWrap;
  const int plainEnd = cornerApart && isLastCorner(row, to - 1) ? to - 1 : to;
  // Characters that are their own glyph (ASCII, most of any screen) go in
  // stretches; the others one by one.
  out.reserve(out.size() + static_cast<std::size_t>(plainEnd - from) * 3);
  for (int column = from; column < plainEnd;) {
    int end = column;
    while (end < plainEnd && ownGlyph_[codes[end]]) ++end;
    out.append(reinterpret_cast<const char*>(codes + column),
               static_cast<std::size_t>(end - column));
    for (column = end; column < plainEnd && !ownGlyph_[codes[column]]; ++column) {
      const Glyph& glyph = glyphs_[codes[column]];
      out.append(glyph.bytes, glyph.size);
    }
  }
  std::copy(codes + from, codes + plainEnd, shown_[row].data() + from);
  // Past the terminal's last column the cursor waits to wrap, or has wrapped:
  // only an address says where it is.
  if (plainEnd >= columns_) {
    cursor_.known = false;
  } else {
    cursor_.column = plainEnd;
  }
  if (plainEnd < to) writeLastCorner(row, to - 1, codes, out);
}

// A terminal that goes on to the next line at once after its last column
// would scroll when its last corner is written. The corner's glyph goes in
// with the automatic margins off; else it is written one column to the left
// and pushed into the corner by inserting the glyph that stands there. A
// terminal that can do neither keeps the corner as it is.
void FrameComposer::writeLastCorner(int row, int column, const std::uint8_t* codes,
                                    std::string& out) {
  const Glyph& corner = glyphs_[codes[column]];
  if (!strings_.autoMarginsOff.empty() && !strings_.autoMarginsOn.empty()) {
    moveTo(row, column, out);
    out += strings_.autoMarginsOff;
    out.append(corner.bytes, corner.size);
    out += strings_.autoMarginsOn;
    cursor_.known = false;
  } else if (!strings_.insertCharacter.empty() && column > 0) {
    const Glyph& before = glyphs_[shown_[row][column - 1]];
    moveTo(row, column - 1, out);
    out.append(corner.bytes, corner.size);
    cursor_.column = column;
    moveTo(row, column - 1, out);
    out += strings_.insertCharacter;
    out.append(before.bytes, before.size);
    cursor_.column = column;
  }
  shown_[row][column] = codes[column];
}

// The shortest of the moves the terminal knows: the address, the column or
// row alone, the line's start, steps left, or the cells up to the place
// written again.
void FrameComposer::moveTo(int row, int column, std::string& out) {
  if (cursor_.known && cursor_.row == row && cursor_.column == column) return;
  std::string best = strings_.moveTo(row, column);
  auto consider = [&](std::string move) {
    if (!move.empty() && move.size() < best.size()) best = std::move(move);
  };
  if (cursor_.known && row == cursor_.row) {
    if (column == 0) consider(strings_.carriageReturn);
    const int left = cursor_.column - column;
    if (left > 0 && left <= kMostSteps && !strings_.cursorLeft.empty()) {
      std::string steps;
      for (int i = 0; i < left; ++i) steps += strings_.cursorLeft;
      consider(std::move(steps));
    }
    if (-left > 0 && -left <= kLongestRewrite) {
      std::string cells;
      for (int c = cursor_.column; c < column; ++c) {
        const Glyph& glyph = glyphs_[shown_[row][c]];
        cells.append(glyph.bytes, glyph.size);
      }
      consider(std::move(cells));
    }
    if (strings_.toColumn) consider(strings_.toColumn(column));
  } else if (cursor_.known && strings_.toRow) {
    if (column == cursor_.column) consider(strings_.toRow(row));
    if (column == 0 && !strings_.carriageReturn.empty())
      consider(strings_.carriageReturn + strings_.toRow(row));
  }
  out += best;
  cursor_ = {row, column, true};
}

// The terminal blank and the cursor home, by the means it has; false when it
// has none.
bool FrameComposer::clearAll(std::string& out) {
  for (auto& row : shown_) row.fill(' ');
  shownValid_ = true;
  if (!strings_.clearScreen.empty()) {
    out += strings_.clearScreen;
    cursor_ = {0, 0, true};
    return true;
  }
  cursor_.known = false;
  moveTo(0, 0, out);
  out += strings_.clearScreenEnd;
  return !strings_.clearScreenEnd.empty();
}

}  // namespace host
