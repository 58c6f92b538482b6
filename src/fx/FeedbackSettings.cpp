/*
 * Answers each query straight from the preference store and keeps no copy, so a switch set by
 * `setEnabled` counts from the next query on.
 */
#include "fx/FeedbackSettings.h"

#include "platform/prefs/PrefsStore.h"

namespace cg {

namespace {

// The toggle's value is the index, so `c_rows` must keep its rows in the order of the enum.
const FeedbackSettings::Row& rowOf(FeedbackSettings::Toggle toggle) {
  return FeedbackSettings::c_rows[static_cast<std::size_t>(toggle)];
}

}  // namespace

bool FeedbackSettings::enabled(Toggle toggle) {
  const Row& row = rowOf(toggle);
  // Anything but a stored 0 or 1 is no choice of the player's.
  const std::int64_t stored = platform::PrefsStore::shared().getInt(row.prefKey, row.byDefault ? 1 : 0);
  return stored == 0 || stored == 1 ? stored == 1 : row.byDefault;
}

void FeedbackSettings::setEnabled(Toggle toggle, bool on) {
  platform::PrefsStore::shared().setInt(rowOf(toggle).prefKey, on ? 1 : 0);
}

std::size_t FeedbackSettings::particleCount(std::size_t count) {
  if (!lowEffects() || count == 0) return count;
  // Rounds up: 5 becomes 3, and 1 stays 1.
  return (count + 1) / 2;
}

}  // namespace cg
