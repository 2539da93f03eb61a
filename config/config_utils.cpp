#include "config/config_utils.h"

#include <set>

#include "engine/clr/clr_domain.h"

namespace quarle {
namespace {

// `last` is kept beside the set because a std::set orders by pointer and cannot tell which domain
// came latest.
struct Redirection {
  std::set<MonoDomain*> domains;
  MonoDomain* last = nullptr;
};

Redirection& TheRedirection() {
  static Redirection redirection;
  // A later domain may get an unloaded one's address: it registers for itself.
  [[maybe_unused]] static const bool released = engine::ClrDomain::AtUnload([](MonoDomain* domain) {
    TheRedirection().domains.erase(domain);
    if (TheRedirection().last == domain) TheRedirection().last = nullptr;
  });
  return redirection;
}

}  // namespace

std::int32_t ConfigUtils::GetValue_int(std::string_view str, const NumberCulture& culture) {
  return ConfigParse::Integer<std::int32_t>(str, culture);
}

// The suffixed variants take no culture, so their numbers read by the invariant one:
// GetArray_float("1.5;2", ';') gives {1.5, 2} under any current culture.
std::vector<std::uint8_t> ConfigUtils::GetArray_byte(std::string_view str, char separator) {
  return GetArray<std::uint8_t>(str, separator);
}
std::vector<std::int16_t> ConfigUtils::GetArray_short(std::string_view str, char separator) {
  return GetArray<std::int16_t>(str, separator);
}
std::vector<std::int32_t> ConfigUtils::GetArray_int(std::string_view str, char separator) {
  return GetArray<std::int32_t>(str, separator);
}
std::vector<std::int64_t> ConfigUtils::GetArray_long(std::string_view str, char separator) {
  return GetArray<std::int64_t>(str, separator);
}
std::vector<float> ConfigUtils::GetArray_float(std::string_view str, char separator) {
  return GetArray<float>(str, separator);
}
std::vector<double> ConfigUtils::GetArray_double(std::string_view str, char separator) {
  return GetArray<double>(str, separator);
}
std::vector<bool> ConfigUtils::GetArray_bool(std::string_view str, char separator) {
  return GetArray<bool>(str, separator);
}
std::vector<std::string> ConfigUtils::GetArray_string(std::string_view str, char separator) {
  return GetArray<std::string>(str, separator);
}

ConfigUtils::ListArray ConfigUtils::GetListArray(std::string_view str, const NumberCulture& culture) {
  return config_detail::ReadListArray(str, culture);
}

ConfigUtils::ListListArray ConfigUtils::GetListListArray(std::string_view str, const NumberCulture& culture) {
  return config_detail::ReadListListArray(str, culture);
}

// Registering a domain again adds no second entry but makes it the last one: after A, B, A the set
// holds two domains and appDomain answers A.
void ConfigUtils::RegisterInterpreterRedirection(MonoDomain* domain) {
  TheRedirection().domains.insert(domain);
  TheRedirection().last = domain;
}

bool ConfigUtils::IsRedirected(MonoDomain* domain) { return TheRedirection().domains.contains(domain); }

// Null until the first registration.
MonoDomain* ConfigUtils::appDomain() { return TheRedirection().last; }

}  // namespace quarle
