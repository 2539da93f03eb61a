/*
 * Answers each text of the version check from a table read on demand, falling back to the default
 * passed with the key. The named text methods all go through GetLang, which calls dicVerLang; the
 * first such call parses the table and sets defaultLangType. GetLang then picks the row by key and
 * the column by language. Both are shared by the whole process, and LangType answers EN until that
 * first call.
 */
#include "update/ver_check_lang.h"

#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <utility>

#include "engine/core/application.h"
#include "engine/core/player.h"
#include "engine/io/player_prefs.h"
#include "engine/io/resources.h"
#include "shell/clog.h"

namespace quarle {
namespace {

constexpr const char* kTableResource = "VersionCheck/VerCheckLang";
// An array of rows of strings is two levels deep; anything deeper is not a table, and the
// parser stops there instead of building (and later tearing down) an unbounded tree.
constexpr int kMaxTableDepth = 2;

struct Table {
  // Set at the first attempt, not on success, so a missing or unreadable table is not tried again.
  bool loaded = false;
  std::map<std::string, VerLangConfig> rows;
};

Table& State() {
  static Table table;
  return table;
}

// A column's text: absent and null both mean the row does not carry the language.
std::optional<std::string> Column(const nlohmann::json& row, const char* name) {
  auto it = row.find(name);
  if (it == row.end() || it->is_null()) return std::nullopt;
  if (!it->is_string()) throw std::runtime_error(std::string("column \"") + name + "\" is not a string");
  return it->get<std::string>();
}

VerCheckLang::EVLangType ChosenLanguage() {
  const int stored = engine::PlayerPrefs::GetInt("ELangType", -1);
  // The stored number is not checked here: a 7 is cast as it is, ColumnOf finds no column for it
  // and GetLang answers an empty string.
  if (stored != -1) return static_cast<VerCheckLang::EVLangType>(stored);
  // Without a current player the system language is not asked, and ZH_CN is chosen.
  const bool traditional =
      engine::Player::Current() != nullptr && engine::Application::systemLanguage() == "ChineseTraditional";
  return traditional ? VerCheckLang::EVLangType::ZH_TW : VerCheckLang::EVLangType::ZH_CN;
}

// Null means the language has no column at all; a pointer to an empty optional means this row
// lacks the text. GetLang answers the two cases differently.
const std::optional<std::string>* ColumnOf(const VerLangConfig& row, VerCheckLang::EVLangType lang) {
  switch (lang) {
    case VerCheckLang::EVLangType::ZH_CN:
      return &row.zh_cn;
    case VerCheckLang::EVLangType::ZH_TW:
      return &row.zh_tw;
    case VerCheckLang::EVLangType::EN:
      return &row.en;
    case VerCheckLang::EVLangType::JA:
      return &row.ja;
    case VerCheckLang::EVLangType::KO:
      return &row.ko;
  }
  return nullptr;
}

// Turns a backslash followed by n into one line feed, so the four characters a\nb become three. A
// backslash at the very end stays. Only table texts pass through here; the built-in defaults
// already hold real line feeds.
std::string WithLineFeeds(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool pair = text[i] == '\\' && i + 1 < text.size() && text[i + 1] == 'n';
    out.push_back(pair ? '\n' : text[i]);
    if (pair) ++i;
  }
  return out;
}

}  // namespace

// A half-read table never mixes with the defaults.
std::map<std::string, VerLangConfig> VerCheckLang::ParseTable(const std::string& text) {
  nlohmann::json doc;
  try {
    // Depth 0 is the outer array, 1 a row and 2 its keys and values, so an element of an array
    // inside a row is at 3 and throws. That runtime_error is not a json exception and passes the
    // catch below unchanged.
    doc = nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
      if (depth > kMaxTableDepth) throw std::runtime_error("nested deeper than an array of rows");
      return true;
    });
  } catch (const nlohmann::json::exception& e) {
    throw std::runtime_error(e.what());  // the parser's own words, as every other fault
  }
  if (!doc.is_array()) throw std::runtime_error("not a JSON array of rows");
  std::map<std::string, VerLangConfig> rows;
  for (std::size_t i = 0; i < doc.size(); ++i) {
    const nlohmann::json& row = doc[i];
    // Rows count from 0: a first row without an id is reported as "row 0: no id".
    const std::string where = "row " + std::to_string(i) + ": ";
    try {
      if (!row.is_object()) throw std::runtime_error("not an object");
      auto id = Column(row, "id");
      if (!id) throw std::runtime_error("no id");
      VerLangConfig config{*id,
                           Column(row, "zh_cn"),
                           Column(row, "zh_tw"),
                           Column(row, "en"),
                           Column(row, "ja"),
                           Column(row, "ko")};
      // On a repeated id emplace inserts nothing and returns false, which rejects the whole table.
      // config holds its own copy of the id, so the message can still use it.
      if (!rows.emplace(*id, std::move(config)).second)
        throw std::runtime_error("id \"" + *id + "\" repeated");
    } catch (const std::runtime_error& e) {
      throw std::runtime_error(where + e.what());
    }
  }
  return rows;
}

const std::map<std::string, VerLangConfig>& VerCheckLang::dicVerLang() {
  Table& table = State();
  if (table.loaded) return table.rows;
  table.loaded = true;
  if (const auto text = engine::Resources::LoadText(kTableResource)) {
    try {
      table.rows = ParseTable(*text);
    } catch (const std::exception& e) {
      // Every text keeps its built-in default; the screen still speaks (in Chinese).
      CLog::Error({std::string("VerCheckLang: the table ") + kTableResource +
                   " cannot be read, using the built-in texts: " + e.what()});
      table.rows.clear();
    }
  }
  // Runs whether or not a table was found, since the language is fixed together with it; an
  // ELangType stored later changes nothing until a reset.
  defaultLangType = ChosenLanguage();
  return table.rows;
}

std::string VerCheckLang::GetLang(const std::string& key, const std::string& defVal) {
  // Has to come before defaultLangType is read below, because the first call sets it.
  const auto& rows = dicVerLang();
  auto it = rows.find(key);
  if (it == rows.end()) return defVal;
  const std::optional<std::string>* column = ColumnOf(it->second, defaultLangType);
  if (column == nullptr) return std::string();
  // A row without the language's column has no text of its own: the default stands in.
  if (!column->has_value()) return defVal;
  return WithLineFeeds(**column);
}

void VerCheckLang::ResetForTests() {
  // Clearing loaded makes the next text request read the resource and choose the language again.
  State() = Table{};
  defaultLangType = EVLangType::EN;
}

std::string VerCheckLang::InitRes() { return GetLang("InitRes", "初始化资源"); }
std::string VerCheckLang::CheckResInfo() { return GetLang("CheckResInfo", "检测资源信息"); }
std::string VerCheckLang::Confirm() { return GetLang("Confirm", "确定"); }
std::string VerCheckLang::Cancel() { return GetLang("Cancel", "取消"); }
std::string VerCheckLang::ErrorTitle() { return GetLang("ErrorTitle", "错误提示"); }
std::string VerCheckLang::Request_Version_Error() {
  return GetLang("Request_Version_Error",
                 "请求服务器信息失败，可能因为你的网络情况不佳，请检查网络设置，点击确定尝试重新请求!!!");
}
std::string VerCheckLang::Version_Platform_Error() {
  return GetLang("Version_Platform_Error", "服务器平台配置错误，点击确定尝试重新请求!!!");
}
std::string VerCheckLang::Version_Low() {
  return GetLang("Version_Low", "当前版本过低，请前往平台更新最新版本!");
}
std::string VerCheckLang::Version_Download() { return GetLang("Version_Download", "有最新版本!"); }
std::string VerCheckLang::Version_Update_Download() {
  // The download code fills {0}, {1} and {2} with the received size, the total and the speed, so a
  // translated row must keep that numbering.
  return GetLang("Version_Update_Download", "正在下载安装包 {0}/{1}\n速度:{2}/秒!");
}
std::string VerCheckLang::Version_Download_Complete() {
  // Table rows are matched by this key, whose spelling differs from the method's name.
  return GetLang("Version_Download_Complate", "下载完成! 准备安装");
}
std::string VerCheckLang::Version_Update() {
  return GetLang("Version_Update", "正在更新资源 {0}/{1}\n速度:{2}/秒");
}
std::string VerCheckLang::Version_Update_Complate() {
  return GetLang("Version_Update_Complate", "更新完成!!");
}
std::string VerCheckLang::Version_Update_Confirm_Title() {
  return GetLang("Version_Update_Confirm_Title", "资源下载");
}
std::string VerCheckLang::Version_Update_Confirm_Content() {
  return GetLang("Version_Update_Confirm_Content", "有资源需要下载,大小{0},\n现在是否开始下载？");
}
// The keys here and in ConfigInit_Error are Config_Init and Config_Error, not the method names.
std::string VerCheckLang::ConfigInit() { return GetLang("Config_Init", "初始化配置文件"); }
std::string VerCheckLang::ConfigInit_Error() {
  return GetLang("Config_Error", "初始化配置文件失败,可能文件已损坏,请重新安装应用!");
}
std::string VerCheckLang::Version_Update_Error() {
  return GetLang("Version_Update_Error", "下载文件失败，可能网络情况不佳,正在重新下载！！！\n{0}");
}
std::string VerCheckLang::Version_Update_SaveError() {
  return GetLang("Version_Update_SaveError", "保存文件失败，可能存储空间不足！！！");
}
std::string VerCheckLang::Version_Update_MD5Error() {
  return GetLang("Version_Update_MD5Error", "文件MD5效验失败，正在重新下载\n{0}");
}

}  // namespace quarle
