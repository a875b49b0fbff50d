/*
 * Checks how parseOptions turns a list of arguments into either an options value or an error text.
 * Accepted command lines are compared with the expected action, drives, printer, print command and
 * encoding; refused ones must leave the options empty and the error filled. Each call starts from
 * its own argument list, so the cases do not depend on each other.
 */
#include "host/options.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

using host::Options;
using host::parseOptions;
using Args = std::vector<std::string_view>;

TEST(Options, NoArgumentsRunWithTheDefaultPrinterAndNoDrives) {
  const auto parsed = parseOptions(Args{});
  ASSERT_TRUE(parsed.options);
  EXPECT_EQ(parsed.options->action, Options::Action::Run);
  EXPECT_TRUE(parsed.options->drives.empty());
  EXPECT_EQ(parsed.options->printer, std::filesystem::path("LPT1.TXT"));
}

TEST(Options, HelpAndVersion) {
  EXPECT_EQ(parseOptions(Args{"--help"}).options->action, Options::Action::Help);
  EXPECT_EQ(parseOptions(Args{"-h"}).options->action, Options::Action::Help);
  EXPECT_EQ(parseOptions(Args{"--version"}).options->action, Options::Action::Version);
  EXPECT_NE(host::versionText().find(OAC_VERSION), std::string::npos);
  EXPECT_NE(host::usageText().find("--drive L=DIR"), std::string::npos);
}

TEST(Options, DrivesInEitherCaseAndTheCurrentDrive) {
  const auto parsed = parseOptions(Args{"--drive", "a=/data/a", "--drive=B=rel/b", "--drive", "@=.",
                                        "--drive", "y=/y"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  // Letters are stored in upper case, so a= and y= are found under 'A' and 'Y'. The @ entry is
  // kept as its own key, and a relative folder stays as given.
  const std::map<char, std::filesystem::path> expected{
      {'A', "/data/a"}, {'B', "rel/b"}, {'@', "."}, {'Y', "/y"}};
  EXPECT_EQ(parsed.options->drives, expected);
}

TEST(Options, ADriveFolderMayHoldAnEqualsSign) {
  // Only the first two equals signs divide the argument: one after the option name, one after the
  // letter. The rest, /x=y, is the folder.
  const auto parsed = parseOptions(Args{"--drive=C=/x=y"});
  ASSERT_TRUE(parsed.options) << parsed.error;
  EXPECT_EQ(parsed.options->drives.at('C'), std::filesystem::path("/x=y"));
}

TEST(Options, PrinterPathOrNone) {
  EXPECT_EQ(parseOptions(Args{"--printer", "/dev/lp0"}).options->printer,
            std::filesystem::path("/dev/lp0"));
  EXPECT_EQ(parseOptions(Args{"--printer=out.txt"}).options->printer,
            std::filesystem::path("out.txt"));
  // The bare word none means no printer, held as nullopt. A file of that name is still reachable
  // by writing a path such as ./none.
  EXPECT_EQ(parseOptions(Args{"--printer", "none"}).options->printer, std::nullopt);
  EXPECT_EQ(parseOptions(Args{"--printer", "./none"}).options->printer,
            std::filesystem::path("./none"));
}

TEST(Options, APrintCommandIsSplitOnBlanksAndNothingElse) {
  struct Case {
    std::string_view given;
    std::vector<std::string> words;
  };
  const Case cases[] = {
      {"lp", {"lp"}},
      {"lp -d office", {"lp", "-d", "office"}},
      {"  lp\t-o  media=A4 ", {"lp", "-o", "media=A4"}},
      // Quotes, dollars and semicolons are only characters: no shell sees them.
      {"lp -t 'my job'; rm $HOME", {"lp", "-t", "'my", "job';", "rm", "$HOME"}},
  };
  for (const Case& c : cases) {
    const auto parsed = parseOptions(Args{"--print-command", c.given});
    ASSERT_TRUE(parsed.options) << parsed.error;
    EXPECT_EQ(parsed.options->printCommand, c.words) << c.given;
    // UTF-8 is the encoding when a command is given without one.
    EXPECT_EQ(parsed.options->printEncoding, Options::PrintEncoding::Utf8);
  }
  EXPECT_EQ(parseOptions(Args{"--print-command=lp -d x"}).options->printCommand,
            (std::vector<std::string>{"lp", "-d", "x"}));
  // No command is nullopt rather than an empty list. As blank commands are refused, a command that
  // is present has at least one word to run.
  EXPECT_EQ(parseOptions(Args{}).options->printCommand, std::nullopt);
}

TEST(Options, PrintEncoding) {
  EXPECT_EQ(parseOptions(Args{"--print-command", "lp", "--print-encoding", "cp437"})
                .options->printEncoding,
            Options::PrintEncoding::Cp437);
  // The encoding may come before its command, so whether a command exists can only be decided once
  // the whole line has been read.
  EXPECT_EQ(
      parseOptions(Args{"--print-encoding=utf-8", "--print-command", "lp"}).options->printEncoding,
      Options::PrintEncoding::Utf8);
}

TEST(Options, WrongCommandLinesAreRefused) {
  // Giving an option twice is refused even when both values agree, as with cp437, and drives are
  // compared after the change to upper case. A print command excludes --printer altogether,
  // including --printer none.
  const Args wrong[] = {
      {"--drive"},                      // no value
      {"--drive", "A"},                 // no folder
      {"--drive", "A="},                // empty folder
      {"--drive", "Z=/z"},              // Z is no drive letter
      {"--drive", "AB=/x"},             // two letters
      {"--drive", "1=/x"},
      {"--drive", "A=/a", "--drive", "a=/b"},  // the same drive twice
      {"--printer"},
      {"--printer="},
      {"--printer", "a", "--printer", "b"},
      {"--print-command"},
      {"--print-command", ""},
      {"--print-command", "   "},
      {"--print-command", "lp", "--print-command", "lpr"},
      {"--printer", "out.txt", "--print-command", "lp"},  // two printers
      {"--print-command", "lp", "--printer", "none"},
      {"--print-encoding", "cp437"},  // no command to encode for
      {"--print-command", "lp", "--print-encoding", "latin1"},
      {"--print-command", "lp", "--print-encoding", "cp437", "--print-encoding", "cp437"},
      {"--help=yes"},
      {"--colour"},
      {"WELLS"},
      {"-"},
  };
  for (const Args& args : wrong) {
    const auto parsed = parseOptions(args);
    // The message reads args[0] unconditionally, so each row of the table needs at least one
    // argument.
    EXPECT_FALSE(parsed.options) << args[0] << (args.size() > 1 ? args[1] : "");
    EXPECT_FALSE(parsed.error.empty());
  }
}

}  // namespace
