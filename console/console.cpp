/*
 * Joins the host's keyboard and display through one screen model: output and echo are written to
 * screen_, and present hands its cells over. Typed input runs from keys_ through editCodeOf and
 * LineEditor to a finished line, then through splitLine and the caller's check. A refusal from
 * either goes to redo and the prompt is written again, so promptedInput returns only accepted
 * items.
 */
#include "console/console.h"

#include "console/failures.h"
#include "console/line_echo.h"
#include "console/line_editor.h"

namespace oac {

Console::Console(host::Display& display, host::KeySource& keys, host::PrinterPort& printerPort)
    : display_(display), keys_(keys), printer_(printerPort) {
  screen_.reportProgressTo(&display_);
}

void Console::clearScreen() { screen_.clear(); }

std::string Console::pollKey() { return keys_.pollKey().value_or(std::string{}); }

std::string Console::waitKey() {
  std::string key;
  // An empty text counts as no key: the screen is presented again and the wait repeated, so the
  // caller never gets "".
  while (key.empty()) {
    present(host::CursorShape::Hidden);
    key = keys_.waitKey();
  }
  return key;
}

void Console::beep() { display_.beep(); }

void Console::present() { present(host::CursorShape::Hidden); }

void Console::present(host::CursorShape shape) {
  display_.present(screen_.cells(), {screen_.row(), screen_.column(), shape});
}

void Console::outputProgress() {
  if (!display_.progressDue()) return;
  display_.outputProgress(screen_.cells(),
                          {screen_.row(), screen_.column(), host::CursorShape::Hidden});
}

std::string Console::lineEditor() {
  // The echo takes the cursor's present place as the line's start, so the prompt must already be
  // written.
  LineEcho echo(screen_);
  LineEditor editor(echo, echo.startColumn());
  // This copy outlives the editor for insertMode(); each line starts with insert mode off, as a
  // new LineEditor does.
  insertMode_ = false;
  for (;;) {
    present(insertMode_ ? host::CursorShape::Block : host::CursorShape::Underline);
    const std::optional<std::uint8_t> code = editCodeOf(keys_.waitKey());
    // A key with no edit code never reaches the editor; it beeps and leaves the line unchanged.
    const LineEditor::Step step = code ? editor.handle(*code) : LineEditor::Step::Refused;
    insertMode_ = editor.insertMode();
    switch (step) {
      case LineEditor::Step::GoOn: break;
      case LineEditor::Step::Refused: beep(); break;
      // Enter has moved the cursor behind the line's last character, so the caller's lineEnd
      // starts below the whole text even if it wrapped.
      case LineEditor::Step::Done: return editor.line();
      case LineEditor::Step::Break: throw BreakKeyEnd{};
    }
  }
}

void Console::redo(bool overflow) {
  if (overflow) {
    screen_.writeText("Overflow");
    screen_.lineEnd();
  }
  screen_.writeText("?Redo from start");
  screen_.lineEnd();
}

std::vector<InputItem> Console::promptedInput(std::string_view prompt,
                                              const std::vector<ItemKind>& kinds,
                                              const ItemCheck& check) {
  for (;;) {
    // The prompt is written as it stands, with no fitting test.
    screen_.writeText(prompt);
    screen_.writeText("? ");
    std::string line = lineEditor();
    screen_.lineEnd();

    SplitResult split = splitLine(line, kinds);
    if (split.outcome != ItemVerdict::Accept) {
      redo(split.outcome == ItemVerdict::Overflow);
      continue;
    }
    ItemVerdict verdict = ItemVerdict::Accept;
    if (check) {
      // The first refused item decides the verdict, and the whole line must be typed again,
      // accepted items included.
      for (const InputItem& item : split.items) {
        verdict = check(item);
        if (verdict != ItemVerdict::Accept) break;
      }
    }
    if (verdict != ItemVerdict::Accept) {
      redo(verdict == ItemVerdict::Overflow);
      continue;
    }
    return std::move(split.items);
  }
}

std::string Console::inputText(std::string_view prompt, const ItemCheck& check) {
  // One kind asked for gives exactly one item on acceptance, so front() has an element.
  return promptedInput(prompt, {ItemKind::Text}, check).front().text;
}

Single Console::inputNumber(std::string_view prompt, const ItemCheck& check) {
  return promptedInput(prompt, {ItemKind::Number}, check).front().number;
}

}  // namespace oac
