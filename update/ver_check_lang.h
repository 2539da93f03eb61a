#pragma once
// The texts of the version check screen, keyed, each with a built-in default (Chinese). The
// table "VersionCheck/VerCheckLang" of the game's resource folder (a JSON array of rows with
// the columns id, zh_cn, zh_tw, en, ja, ko) overrides them for the language stored under
// "ELangType", or, when none is stored, the system's Chinese variant. The table and the
// language are fixed at the first text request of the process.
//
//   SetTitle(engine::Format(VerCheckLang::Version_Update(), done, total, speed));

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace quarle {

// One row of the table. A column the row does not carry (or carries as null) is empty here,
// and its key answers the built-in default in that language.
struct VerLangConfig {
  std::string id;
  std::optional<std::string> zh_cn;
  std::optional<std::string> zh_tw;
  std::optional<std::string> en;
  std::optional<std::string> ja;
  std::optional<std::string> ko;
};

class VerCheckLang {
 public:
  enum class EVLangType : std::int32_t { ZH_CN = 0, ZH_TW = 1, EN = 2, JA = 3, KO = 4 };

  static inline EVLangType defaultLangType = EVLangType::EN;

  // The text for `key` in the current language, or `defVal` when the table has no such row
  // (or the row lacks the language's column). A language outside the five gives "".
  static std::string GetLang(const std::string& key, const std::string& defVal);
  // The rows of a table's text. Throws std::runtime_error saying what is wrong: a table is
  // taken whole or not at all.
  static std::map<std::string, VerLangConfig> ParseTable(const std::string& text);
  static const std::map<std::string, VerLangConfig>& dicVerLang();
  static EVLangType LangType() { return defaultLangType; }

  static std::string InitRes();
  static std::string CheckResInfo();
  static std::string Confirm();
  static std::string Cancel();
  static std::string ErrorTitle();
  static std::string Request_Version_Error();
  static std::string Version_Platform_Error();
  static std::string Version_Low();
  static std::string Version_Download();
  static std::string Version_Update_Download();
  static std::string Version_Download_Complete();
  static std::string Version_Update();
  static std::string Version_Update_Complate();
  static std::string Version_Update_Confirm_Title();
  static std::string Version_Update_Confirm_Content();
  static std::string ConfigInit();
  static std::string ConfigInit_Error();
  static std::string Version_Update_Error();
  static std::string Version_Update_SaveError();
  static std::string Version_Update_MD5Error();

  // Forgets the table and the language (tests run many start-ups in one process).
  static void ResetForTests();
};

}  // namespace quarle
