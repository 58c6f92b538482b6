/*
 * Loads the texts of both languages into one map and answers lookups in the selected language. The
 * selection is static and also written to the preference store, where initConfig reads it back on
 * the next load.
 */
#include "config/MultiLanguage.h"

#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"
#include "table.pb.h"

namespace cg {

void MultiLanguage::initConfig(const ConfigPB::Table& table) {
  const auto stored = platform::PrefsStore::shared().getInt(c_prefLanguageIndex, c_chinese);
  // This check lets textOf index Texts without one: a stored 7 falls back to 0.
  m_currLanguageIndex = (stored >= 0 && stored < c_languageCount) ? static_cast<int>(stored) : c_chinese;
  for (const auto& row : table.multilanguageconfig()) {
    m_languageKeyValues.insert_or_assign(row.key(), Texts{row.zh_cn(), row.en()});
  }
}

std::string MultiLanguage::LC(std::string_view key) { return std::string(textOf(key)); }

// For a key without a row the view refers to the caller's own characters, so they must outlive it.
std::string_view MultiLanguage::textOf(std::string_view key) {
  const Texts* texts = Instance().findTexts(key);
  return texts == nullptr ? key : std::string_view((*texts)[static_cast<std::size_t>(m_currLanguageIndex)]);
}

void MultiLanguage::setCurrLanguageIndex(int index) {
  if (index < 0 || index >= c_languageCount) {
    platform::log::error("MultiLanguage setCurrLanguageIndex {0} is not a language index", index);
    return;
  }
  m_currLanguageIndex = index;
  platform::PrefsStore::shared().setInt(c_prefLanguageIndex, index);
}

const MultiLanguage::Texts* MultiLanguage::findTexts(std::string_view key) const {
  const auto it = m_languageKeyValues.find(key);
  return it == m_languageKeyValues.end() ? nullptr : &it->second;
}

}  // namespace cg
