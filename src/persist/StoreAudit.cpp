/*
 * Goes over the preference store twice: first the rows the store reported as damaged, then the
 * keys it lists. Both passes copy the value's text to a backup through keepUnreadable(), delete
 * the row and log an error, in that order, so the text is stored before its source goes.
 * lookalikeGameKey() serves both: it decides by edit distance which game key's backup a misspelt
 * name belongs to.
 */
#include "persist/StoreAudit.h"

#include "persist/UnreadableBackup.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <algorithm>
#include <vector>

namespace cg::persist {
namespace {

constexpr std::size_t kMostEdits = 2;

/// Levenshtein distance, or more than `most` when it is surely larger.
std::size_t editDistance(std::string_view a, std::string_view b, std::size_t most) {
  // One edit changes the length by at most one, so the length gap is a lower bound: "soundOpen"
  // (9) against "battle_cache" (12) stops here with 3.
  if ((a.size() > b.size() ? a.size() - b.size() : b.size() - a.size()) > most) return most + 1;
  std::vector<std::size_t> row(b.size() + 1);
  for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i) {
    std::size_t diagonal = row[0];
    row[0] = i;
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // One row serves the whole table, so the old value is saved before it is overwritten; it is
      // the diagonal neighbour of the next column.
      const std::size_t above = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = above;
    }
  }
  return row[b.size()];
}

bool isBackupKey(std::string_view key) { return key.find(c_unreadableSuffix) != std::string_view::npos; }

/// The value as text; an integer's decimal form is what can be kept of it.
std::string storedText(const platform::PrefsStore& prefs, const std::string& key) {
  const auto value = prefs.value(key);
  if (!value) return {};
  if (const auto* text = std::get_if<std::string>(&*value)) return *text;
  return std::to_string(std::get<std::int64_t>(*value));
}

}  // namespace

std::optional<std::string_view> lookalikeGameKey(std::string_view key) {
  // Without the exact-match test an intact key would be its own lookalike at distance 0, and the
  // audit would delete it.
  if (isBackupKey(key) || std::find(c_gameKeys.begin(), c_gameKeys.end(), key) != c_gameKeys.end()) return {};
  std::optional<std::string_view> nearest;
  std::size_t best = kMostEdits + 1;
  for (const std::string_view game : c_gameKeys) {
    const std::size_t d = editDistance(key, game, kMostEdits);
    // The strict comparison lets the earlier entry win a tie: "MsgPB.LstInt34Data" is one edit
    // from both the Int32 and the Int64 key and goes to Int32.
    if (d < best) {
      best = d;
      nearest = game;
    }
  }
  return nearest;
}

int auditStore(platform::PrefsStore& prefs) {
  int kept = 0;
  // Copied: keeping a value changes the list.
  const std::vector<platform::PrefsStore::DamagedValue> damaged = prefs.damagedValues();
  // A row whose name is intact, or close to no game key, is backed up under its own name.
  for (const auto& row : damaged) {
    // A damaged key name is kept with the game key it came from.
    const std::string owner(lookalikeGameKey(row.key).value_or(row.key));
    const std::string backup = keepUnreadable(prefs, owner, row.text);
    prefs.deleteKey(row.key);
    platform::log::error(
        "saved value \"{0}\" is damaged ({1}); it is not used, and its text ({2} characters) is kept under \"{3}\"",
        row.key, row.reason, row.text.size(), backup);
    ++kept;
  }
  for (const std::string& key : prefs.keys()) {
    const auto game = lookalikeGameKey(key);
    if (!game) continue;
    const std::string text = storedText(prefs, key);
    const std::string backup = keepUnreadable(prefs, *game, text);
    prefs.deleteKey(key);
    platform::log::error(
        "saved key \"{0}\" is none of the game's but looks like a damaged \"{1}\"; its value is kept under \"{2}\"",
        key, *game, backup);
    ++kept;
  }
  return kept;
}

}  // namespace cg::persist
