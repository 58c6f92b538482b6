#pragma once
// Keeping values the game could not read. A stored value that is damaged (not Base64,
// not the expected message) is not simply dropped: the game starts with defaults for
// it, and its text is kept under "<key>.unreadable" so that the next save of <key>
// does not destroy what a player or a maintainer might still recover. When that key
// already holds a different unreadable text, "<key>.unreadable.2", ".3", ... are used,
// so an older backup is not overwritten while a slot is free (up to c_maxBackups per
// key; after that the last slot is reused, and the log says which text it replaced).

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace cg::platform {
class PrefsStore;
}

namespace cg::persist {

inline constexpr std::string_view c_unreadableSuffix = ".unreadable";
inline constexpr int c_maxBackups = 20;

/// The value stored under a key, or none.
using BackupLookup = std::function<std::optional<std::string>(const std::string& key)>;

/// The backup key for an unreadable `text` of `key`: the first of "<key>.unreadable",
/// "<key>.unreadable.2", ... that is free or already holds `text`; the last one when
/// all are taken, which is logged with the backup it replaces.
std::string chooseBackupKey(std::string_view key, std::string_view text, const BackupLookup& lookup);

/// Stores `text` under the backup key of `key` in the preference store and returns
/// that key.
std::string keepUnreadable(platform::PrefsStore& prefs, std::string_view key, std::string_view text);

}  // namespace cg::persist
