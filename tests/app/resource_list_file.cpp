/*
 * Splits a resource list into its header line and one entry per later line of '|'-separated
 * fields.
 */
#include "tests/app/resource_list_file.h"

#include <sstream>

#include "tests/support/test_support.h"

namespace quarle::testing {

ResourceList ReadResourceList(const std::filesystem::path& path) {
  std::istringstream text(ReadFile(path));
  ResourceList list;
  std::getline(text, list.header);
  for (std::string line; std::getline(text, line);) {
    std::vector<std::string> fields;
    std::istringstream split(line);
    for (std::string field; std::getline(split, field, '|');) fields.push_back(field);
    // The third field is skipped, and a line with fewer than four, such as a blank one, is
    // dropped.
    if (fields.size() >= 4) list.entries.push_back({fields[0], fields[1], fields[3] == "True"});
  }
  return list;
}

}  // namespace quarle::testing
