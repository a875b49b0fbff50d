/*
 * Checks that printerBytesAsUtf8 turns the bytes meant for a printer into UTF-8 text with plain
 * line feeds.
 */
#include "host/print_encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct EncodingCase {
  const char* name;
  std::string printer;
  std::string utf8;
};

// "\x82" "E" is split because a hex escape would swallow the E as another digit. The NUL row gives
// its length, as a plain literal would stop after the A.
const EncodingCase kEncodingCases[] = {
    {"plain lines lose the CR of CR LF", "TOTAL =  1 \r\n\r\n", "TOTAL =  1 \n\n"},
    {"accented letters", "CA\x87ON \x82" "E\r\n", "CA\xC3\xA7ON \xC3\xA9" "E\n"},
    {"box drawing and Greek", "\xC4\xB3\xE1\xE3", "\xE2\x94\x80\xE2\x94\x82\xC3\x9F\xCF\x80"},
    {"tab and form feed keep their meaning", "A\tB\fC", "A\tB\fC"},
    {"other control codes print as the screen shows them", "\x01\x1B\x7F",
     "\xE2\x98\xBA\xE2\x86\x90\xE2\x8C\x82"},
    {"NUL prints nothing", std::string("A\0B", 3), "AB"},
    {"nothing", "", ""},
};

TEST(PrintEncoding, PrinterBytesAsUtf8Text) {
  for (const EncodingCase& c : kEncodingCases)
    EXPECT_EQ(host::printerBytesAsUtf8(c.printer), c.utf8) << c.name;
}

}  // namespace
