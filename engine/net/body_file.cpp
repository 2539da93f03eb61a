#include "engine/net/body_file.h"

#include <fstream>
#include <sstream>

namespace quarle::engine {
namespace {

constexpr std::uintmax_t kMaxInfoBytes = 4096;

bool EndsWith(const std::string& text, std::string_view suffix) {
  return text.size() > suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0;
}

}  // namespace

bool BodyFile::IsPartName(const std::string& name) {
  return EndsWith(name, ".part") || EndsWith(name, ".part.info");
}

std::optional<BodyFile::Info> BodyFile::ReadInfo(const std::filesystem::path& part) {
  const std::filesystem::path file = InfoOf(part);
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(file, ec);
  if (ec || size > kMaxInfoBytes) return std::nullopt;
  std::ifstream in(file, std::ios::binary);
  Info info;
  if (!std::getline(in, info.key)) return std::nullopt;
  std::getline(in, info.validator);
  return info;
}

bool BodyFile::WriteInfo(const std::filesystem::path& part, const Info& info) {
  std::ofstream out(InfoOf(part), std::ios::binary | std::ios::trunc);
  out << info.key << '\n' << info.validator << '\n';
  return static_cast<bool>(out.flush());
}

void BodyFile::Remove(const std::filesystem::path& part) {
  std::error_code ec;
  std::filesystem::remove(part, ec);
  std::filesystem::remove(InfoOf(part), ec);
}

}  // namespace quarle::engine
