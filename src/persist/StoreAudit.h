#pragma once
// The first look at the preference store, before the game reads its progress from it.
// Two kinds of damage would otherwise be lost without a word: a row the store refused
// (its integrity check failed, or its shape is wrong), which would read as absent and
// be overwritten by a default; and a key that is none of the game's but one or two
// characters away from one (a damaged key name), whose value nothing would ever read.
// Each is logged and its text kept under the backup key of the game key it belongs to
// (see UnreadableBackup.h); the damaged row itself is then dropped.

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace cg::platform {
class PrefsStore;
}

namespace cg::persist {

/// Every top-level key the game stores.
inline constexpr std::array<std::string_view, 9> c_gameKeys = {
    "MsgPB.LstStrData", "MsgPB.LstBoolData", "MsgPB.LstInt32Data", "MsgPB.LstInt64Data",
    "battle_cache",     "currLanguageIndex", "soundOpen",
    "musicVolume",      "soundVolume"};

/// The game key that `key` looks like a damaged form of, if any: not a game key or a
/// backup itself, and at most two single-character edits from one (the nearest wins).
std::optional<std::string_view> lookalikeGameKey(std::string_view key);

/// Keeps and reports the damaged rows and lookalike keys of `prefs`; returns how many
/// values it kept.
int auditStore(platform::PrefsStore& prefs);

}  // namespace cg::persist
