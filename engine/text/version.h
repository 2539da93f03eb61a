#pragma once
// A version number major.minor[.build[.revision]], like the managed System.Version: two to
// four non-negative parts, compared part by part, where an absent build or revision is lower
// than any present one (1.0 < 1.0.0 < 1.0.0.0).

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace quarle::engine {

class Version {
 public:
  Version() = default;  // 0.0
  // Negative parts throw std::invalid_argument.
  Version(std::int32_t major, std::int32_t minor);
  Version(std::int32_t major, std::int32_t minor, std::int32_t build);
  Version(std::int32_t major, std::int32_t minor, std::int32_t build, std::int32_t revision);

  // Reads the text the managed parser accepts: 2 to 4 parts separated by '.', each a decimal
  // 32-bit integer with optional white space around it and an optional sign ("+1", "-0"),
  // never negative. Callers trim the text; Parse throws std::invalid_argument saying why.
  static Version Parse(std::string_view text);
  static std::optional<Version> TryParse(std::string_view text);

  std::int32_t Major() const { return major_; }
  std::int32_t Minor() const { return minor_; }
  // -1 when absent.
  std::int32_t Build() const { return build_; }
  std::int32_t Revision() const { return revision_; }

  // The parts present, joined by '.'.
  std::string ToString() const;
  // The first `fieldCount` parts (0..4); asking for an absent part throws std::invalid_argument.
  std::string ToString(int fieldCount) const;

  // Member order makes the defaulted comparison the version order; -1 sorts below any part.
  auto operator<=>(const Version&) const = default;

 private:
  std::int32_t major_ = 0;
  std::int32_t minor_ = 0;
  std::int32_t build_ = -1;
  std::int32_t revision_ = -1;
};

}  // namespace quarle::engine
