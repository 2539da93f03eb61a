#pragma once
// A small parser for "--name value" and "--flag" options of the subcommands.

#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace quarle::app {

class CommandLine {
 public:
  // `flags` take no value; every other option takes one. Throws std::invalid_argument for
  // an unknown option or a missing value.
  CommandLine(int argc, char** argv, const std::set<std::string>& valueOptions,
              const std::set<std::string>& flags);

  bool Has(const std::string& name) const { return values_.count(name) != 0 || flags_.count(name) != 0; }
  // The last value given for the option.
  std::optional<std::string> Get(const std::string& name) const;
  // Every value given for a repeatable option, in order.
  std::vector<std::string> GetAll(const std::string& name) const;
  std::optional<double> GetNumber(const std::string& name) const;

 private:
  std::map<std::string, std::string> values_;
  std::map<std::string, std::vector<std::string>> all_;
  std::set<std::string> flags_;
};

}  // namespace quarle::app
