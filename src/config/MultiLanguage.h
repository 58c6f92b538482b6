#pragma once
// Localised text. Every text shown to the player goes through LC(key); a key without a
// row is returned unchanged, so code may pass a readable default (with its {0}
// placeholders) as the key. Language 0 is simplified Chinese, 1 English.

#include "config/ConfigBase.h"
#include "config/ConfigInstance.h"
#include "config/RecordTable.h"

#include <array>
#include <string>
#include <string_view>
#include <unordered_map>

namespace ConfigPB {
class Table;
}

namespace cg {

class MultiLanguage : public ConfigBase, public ConfigInstance<MultiLanguage> {
 public:
  static constexpr int c_languageCount = 2;
  static constexpr int c_chinese = 0;
  static constexpr int c_english = 1;
  /// Preference that keeps the selected language across runs.
  static constexpr std::string_view c_prefLanguageIndex = "currLanguageIndex";

  using Texts = std::array<std::string, c_languageCount>;

  /// Builds the text map (a later row with the same key replaces an earlier one) and
  /// reads the selected language from the preference store; an index other than 0 or 1
  /// counts as 0.
  void initConfig(const ConfigPB::Table& table);

  /// The text of `key` in the selected language, or `key` itself when it has no row.
  static std::string LC(std::string_view key);
  /// The same text without a copy: a view into the loaded table (or `key` itself when it
  /// has no row), valid until the table is reloaded. For hot paths that only compare or
  /// show it, such as a tip repeated during a battle.
  static std::string_view textOf(std::string_view key);
  /// The selected language index (0 or 1).
  static int CurrLanguageIndex() { return m_currLanguageIndex; }
  /// Selects a language and stores it in the preference store. Other values are refused
  /// (logged) and change nothing.
  static void setCurrLanguageIndex(int index);

  /// The texts of `key`, or nullptr.
  const Texts* findTexts(std::string_view key) const;

 private:
  std::unordered_map<std::string, Texts, StringHash, std::equal_to<>> m_languageKeyValues;
  static inline int m_currLanguageIndex = c_chinese;
};

}  // namespace cg
