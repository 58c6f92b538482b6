// Fuzzes the key-value cache's load of stored text. The first byte picks the kind and
// whether the rest is stored as it stands (exercising the Base64 decoder) or Base64-
// encoded first (exercising the message parser and its checks). Whatever is stored, the
// cache must load, keep its list and map in step, and read back what it saves.

#include "persist/Base64.h"
#include "persist/CacheData.h"
#include "persist/MessageText.h"
#include "platform/log/Log.h"
#include "platform/prefs/PrefsStore.h"

#include <google/protobuf/stubs/logging.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

template <typename List>
void checkRoundTrip(cg::platform::PrefsStore& prefs, std::string_view key, const List& live) {
  const std::string text = prefs.getString(key);
  List reread;
  std::string error;
  check(cg::persist::readMessageText(text, reread, error) == cg::persist::ReadStatus::OK);
  check(reread.SerializeAsString() == live.SerializeAsString());
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cg::platform::log::setConsoleEnabled(false);
  google::protobuf::SetLogHandler(nullptr);  // invalid UTF-8 in strings is reported as a failed parse
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string_view keys[] = {cg::CacheData::c_strKey, cg::CacheData::c_boolKey, cg::CacheData::c_int32Key,
                                          cg::CacheData::c_int64Key};
  const std::string_view key = keys[data[0] & 3];
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string stored = (data[0] & 4) ? cg::base64::encode(rest) : rest;

  cg::platform::PrefsStore prefs;  // not opened: memory only
  prefs.setString(key, stored);
  cg::CacheData cache(prefs);
  check(cache.getBool("gun_unlock1", false));
  check(cache.getInt32("gun_1_level", 0) >= 1);
  for (const auto& e : cache.lstStrData().lst_data()) check(cache.getString(e.key(), "\x01") == e.data());
  for (const auto& e : cache.lstInt32Data().lst_data()) check(cache.getInt32(e.key(), 0) == e.data());
  for (const auto& e : cache.lstInt64Data().lst_data()) check(cache.getInt64(e.key(), 0) == e.data());

  cache.setString("fuzz", rest);
  cache.setInt64("fuzz", static_cast<std::int64_t>(size));
  cache.doSave();
  check(!cache.dirty());
  checkRoundTrip(prefs, cg::CacheData::c_strKey, cache.lstStrData());
  checkRoundTrip(prefs, cg::CacheData::c_boolKey, cache.lstBoolData());
  checkRoundTrip(prefs, cg::CacheData::c_int32Key, cache.lstInt32Data());
  checkRoundTrip(prefs, cg::CacheData::c_int64Key, cache.lstInt64Data());
  return 0;
}
