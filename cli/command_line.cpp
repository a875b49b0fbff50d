/*
 * Turns a command's arguments into named options and plain operands through getopt_long. The known
 * rules, with help added last, become its short and long tables, and each option it returns is
 * traced back to its rule and stored under the long name. The first problem ends the reading with
 * error set, but options read before it stay, so a caller that tests for help first still answers
 * "--help --bogus" with help.
 */
#include "cli/command_line.h"

#include <getopt.h>

namespace cli {

CommandLine readCommandLine(const std::vector<std::string>& arguments,
                            const std::vector<KnownOption>& known) {
  std::vector<KnownOption> all = known;
  all.push_back({"help", 'h', false});

  // The leading ':' tells a missing value apart from an unknown option. Options
  // may stand before or after the operands.
  std::string shortOptions = ":";
  std::vector<option> longOptions;
  for (std::size_t i = 0; i < all.size(); ++i) {
    const KnownOption& rule = all[i];
    if (rule.shortName != 0) {
      shortOptions += rule.shortName;
      if (rule.takesValue) shortOptions += ':';
    }
    // Codes from 256 up cannot collide with a short letter. With two known options, help has index
    // 2 and code 258, and 258 - 256 leads back to all[2].
    longOptions.push_back({rule.longName, rule.takesValue ? required_argument : no_argument,
                           nullptr, static_cast<int>(256 + i)});
  }
  longOptions.push_back({nullptr, 0, nullptr, 0});

  // getopt_long permutes its vector, so it gets copies.
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv;
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const int argc = static_cast<int>(copies.size());

  CommandLine line;
  optind = 0;  // starts getopt afresh for every command line
  opterr = 0;
  for (;;) {
    int index = -1;
    const int got =
        ::getopt_long(argc, argv.data(), shortOptions.c_str(), longOptions.data(), &index);
    if (got == -1) break;
    if (got == '?' || got == ':') {
      std::string which;
      // After a failure optopt holds the code of a known long option, the letter of a short one,
      // or 0 for an unknown long name, which then has to be taken from the argument just passed.
      if (optopt >= 256)
        which = std::string("--") + all[static_cast<std::size_t>(optopt - 256)].longName;
      else if (optopt != 0)
        which = std::string("-") + static_cast<char>(optopt);
      else
        which = argv[static_cast<std::size_t>(optind - 1)];
      line.error = got == ':' ? which + " needs a value" : "unknown option " + which;
      return line;
    }
    const KnownOption* matched = nullptr;
    if (got >= 256) {
      matched = &all[static_cast<std::size_t>(got - 256)];
    } else {
      for (const KnownOption& candidate : all)
        if (candidate.shortName == got) matched = &candidate;
    }
    if (matched == nullptr) {
      line.error = "unknown option";
      return line;
    }
    // A flag may be repeated, but a second value would silently replace the first.
    if (line.options.contains(matched->longName) && matched->takesValue) {
      line.error = std::string("--") + matched->longName + " given twice";
      return line;
    }
    line.options[matched->longName] = matched->takesValue && optarg ? optarg : "";
  }
  for (int i = optind; i < argc; ++i) line.operands.emplace_back(argv[static_cast<std::size_t>(i)]);
  return line;
}

}  // namespace cli
