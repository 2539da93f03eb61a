/*
 * Checks a subcommand's arguments against two sets of allowed names and stores them for lookup by
 * option name. The constructor does all checking of names, so the getters only read, and an absent
 * option comes back as nullopt or an empty list. Numbers stay text until GetNumber converts them.
 */
#include "app/command_line.h"

#include <cstdlib>

namespace quarle::app {

CommandLine::CommandLine(int argc, char** argv, const std::set<std::string>& valueOptions,
                         const std::set<std::string>& flags) {
  for (int i = 0; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) throw std::invalid_argument("unexpected argument: " + arg);
    const std::string name = arg.substr(2);
    if (flags.count(name) != 0) {
      flags_.insert(name);
    } else if (valueOptions.count(name) != 0) {
      if (i + 1 >= argc) throw std::invalid_argument("option --" + name + " needs a value");
      // The next argument is taken as it is, even when it starts with dashes: "--log --jit" stores
      // "--jit" as the log and sets no flag.
      values_[name] = argv[++i];
      all_[name].push_back(values_[name]);
    } else {
      throw std::invalid_argument("unknown option: " + arg);
    }
  }
}

std::optional<std::string> CommandLine::Get(const std::string& name) const {
  auto it = values_.find(name);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

std::vector<std::string> CommandLine::GetAll(const std::string& name) const {
  auto it = all_.find(name);
  return it == all_.end() ? std::vector<std::string>{} : it->second;
}

std::optional<double> CommandLine::GetNumber(const std::string& name) const {
  auto text = Get(name);
  if (!text) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(text->c_str(), &end);
  // The whole text must convert: "12x" stops at the 'x' and an empty value converts nothing, so
  // both throw.
  if (end == text->c_str() || *end != '\0' || value < 0)
    throw std::invalid_argument("option --" + name + " needs a non-negative number, not '" + *text + "'");
  return value;
}

}  // namespace quarle::app
