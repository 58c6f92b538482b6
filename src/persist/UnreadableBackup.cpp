/*
 * Picks a backup slot for an unreadable text and writes the text there. The choice sees the store
 * only through the lookup function, which keepUnreadable() binds to the given preferences.
 */
#include "persist/UnreadableBackup.h"

#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace cg::persist {

std::string chooseBackupKey(std::string_view key, std::string_view text, const BackupLookup& lookup) {
  std::string candidate;
  for (int n = 1; n <= c_maxBackups; ++n) {
    candidate = std::string(key) + std::string(c_unreadableSuffix);
    // The first slot has no number, so the slots run from ".unreadable" through ".unreadable.2" to
    // ".unreadable.20".
    if (n > 1) candidate += "." + std::to_string(n);
    const auto existing = lookup(candidate);
    // Accepting a slot with the same text keeps repeated backups of one value from using up
    // further slots.
    if (!existing || *existing == text) return candidate;
    if (n == c_maxBackups) {
      platform::log::error(
          "every backup slot of \"{0}\" is taken: the older unreadable text under \"{1}\" ({2} characters) is "
          "replaced by the new one",
          key, candidate, existing->size());
    }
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
