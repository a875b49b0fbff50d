#pragma once
// The twelve fields of a record by the names the listing labels give them, in
// the order the data file holds them.

#include <array>
#include <string>

#include "console/single.h"
#include "store/record_tables.h"

namespace cli {

struct RecordField {
  const char* name;
  std::string oac::Record::*text;  // one of the two is set
  oac::Single oac::Record::*number;
};

inline const std::array<RecordField, 12> kRecordFields = {{
    {"OAC", &oac::Record::oac, nullptr},
    {"COUNTY", &oac::Record::county, nullptr},
    {"STATE", &oac::Record::state, nullptr},
    {"BASIN", &oac::Record::basin, nullptr},
    {"PROSPECT", &oac::Record::prospect, nullptr},
    {"OWNER", &oac::Record::owner, nullptr},
    {"GROSS MILES", nullptr, &oac::Record::grossMiles},
    {"NET MILES", nullptr, &oac::Record::netMiles},
    {"FOLD/TYPE", &oac::Record::foldType, nullptr},
    {"YEAR SHOT", &oac::Record::yearShot, nullptr},
    {"WATTI BASE", &oac::Record::wattiBase, nullptr},
    {"TUBE FILE", &oac::Record::tubeFile, nullptr},
}};

}  // namespace cli
