/*
 * Turns name texts into eight-plus-three names and back, and matches them against patterns.
 * dosNameOfText lays the characters out on eleven blank-filled places and cuts them into the two
 * parts; dosNameOfHostFile relies on it and on hostFileName for a round trip. Parts are stored
 * without trailing blanks, so partMatches pads them again to compare place by place.
 */
#include "host/dos_name.h"

#include <array>

namespace host {
namespace {

constexpr std::size_t kNamePlaces = 8;
constexpr std::size_t kAllPlaces = 11;

std::string withoutTrailingBlanks(std::string_view text) {
  const auto last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string() : std::string(text.substr(0, last + 1));
}

// One part padded with blanks to its places.
std::string padded(const std::string& part, std::size_t places) {
  std::string result = part.substr(0, places);
  result.resize(places, ' ');
  return result;
}

bool partMatches(const std::string& name, const std::string& pattern, std::size_t places) {
  const std::string n = padded(name, places);
  const std::string p = padded(pattern, places);
  for (std::size_t i = 0; i < places; ++i) {
    // "WE*" matches "WELLS" from the third place on. Without a '*', the padding counts: "WELL"
    // does not match "WELLS", but "WELLS?" does.
    if (p[i] == '*') return true;
    if (p[i] == '?') continue;
    if (capital(p[i]) != capital(n[i])) return false;
  }
  return true;
}

}  // namespace

char capital(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

std::string capitals(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = capital(c);
  return result;
}


std::optional<char> driveOfText(std::string_view text) {
  if (text.size() != 1) return std::nullopt;
  const char c = capital(text[0]);
  if (c == '@' || (c >= 'A' && c <= 'Y')) return c;
  return std::nullopt;
}

std::optional<DosName> dosNameOfText(std::string_view text, bool wildcards) {
  std::array<char, kAllPlaces> places;
  places.fill(' ');
  std::size_t p = 0;
  for (char c : text) {
    // "WELLS.OACX" gives WELLS.OAC.
    if (p == kAllPlaces) break;  // the rest of the text is ignored
    const auto code = static_cast<unsigned char>(c);
    if (code < 0x20) return std::nullopt;
    // The host would read these as folder separators.
    if (c == '/' || c == '\\') return std::nullopt;
    if (c == '.') {
      // A ninth character without a dot falls into the extension, so "WELLSITES" gives WELLSITE.S,
      // and a dot after it is refused.
      if (p == 0 || p > kNamePlaces) return std::nullopt;
      p = kNamePlaces;
      continue;
    }
    places[p] = capital(c);
    if (wildcards && c == '*') {
      // The '*' skips to the next part: in "WE*.O*" the first moves p from 2 to 8, where the dot
      // may still stand, and the second moves it to 11.
      p = p < kNamePlaces ? kNamePlaces : kAllPlaces;
      continue;
    }
    ++p;
  }
  DosName result{withoutTrailingBlanks(std::string_view(places.data(), kNamePlaces)),
                 withoutTrailingBlanks(std::string_view(places.data() + kNamePlaces, 3))};
  if (result.name.empty()) return std::nullopt;
  return result;
}

std::string hostFileName(const DosName& name) {
  return name.extension.empty() ? name.name : name.name + "." + name.extension;
}

std::optional<DosName> dosNameOfHostFile(std::string_view hostName) {
  if (hostName.size() > kAllPlaces + 1) return std::nullopt;
  auto name = dosNameOfText(hostName);
  // The comparison rejects names the turning changed or cut: "wells.oac" passes, "WELLS." does
  // not.
  if (!name || hostFileName(*name) != capitals(hostName)) return std::nullopt;
  return name;
}

bool matchesPattern(const DosName& name, const DosName& pattern) {
  // A pattern with an empty extension matches just names without one.
  return partMatches(name.name, pattern.name, kNamePlaces) &&
         partMatches(name.extension, pattern.extension, 3);
}

}  // namespace host
