#include "persist/UnreadableBackup.h"

#include "platform/prefs/PrefsStore.h"

namespace cg::persist {

std::string chooseBackupKey(std::string_view key, std::string_view text, const BackupLookup& lookup) {
  std::string candidate;
  for (int n = 1; n <= c_maxBackups; ++n) {
    candidate = std::string(key) + std::string(c_unreadableSuffix);
    if (n > 1) candidate += "." + std::to_string(n);
    const auto existing = lookup(candidate);
    if (!existing || *existing == text) return candidate;
  }
  return candidate;
}

std::string keepUnreadable(platform::PrefsStore& prefs, std::string_view key, std::string_view text) {
  const std::string backup = chooseBackupKey(key, text, [&prefs](const std::string& k) -> std::optional<std::string> {
    if (!prefs.hasKey(k)) return std::nullopt;
    return prefs.getString(k);
  });
  prefs.setString(backup, text);
  return backup;
}

}  // namespace cg::persist
