// Fuzzes the read of a stored suspended run: the Base64 text, the AllHandlerCache parse
// with its foreign-field check, and the restorability check against the shipped
// configuration (built with the fuzzers; a missing one stops the target). The first byte picks raw text or Base64-encoded bytes. A run that
// passes must survive a save and a second read unchanged.

#include "PBHandlerBattleCache.pb.h"
#include "config/ConfigMgr.h"
#include "persist/Base64.h"
#include "persist/BattleCacheCheck.h"
#include "persist/MessageText.h"
#include "platform/log/Log.h"

#include <google/protobuf/stubs/logging.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace {

void check(bool condition) {
  if (!condition) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  cg::platform::log::setConsoleEnabled(false);
  google::protobuf::SetLogHandler(nullptr);
  // The id checks need real records: without them every run would be refused early.
  std::ifstream file(CG_GENERATED_ASSETS_DIR "/Config/all.bytes", std::ios::binary);
  const cg::platform::Bytes bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  static cg::ConfigMgr config;
  std::string error;
  if (bytes.empty() || !config.loadFromBytes(bytes, error, "Config/all")) {
    std::fprintf(stderr, "fuzz_persist_battle_cache: no usable configuration at %s: %s\n",
                 CG_GENERATED_ASSETS_DIR "/Config/all.bytes", error.c_str());
    std::abort();
  }
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::string rest(reinterpret_cast<const char*>(data + 1), size - 1);
  const std::string text = (data[0] & 1) ? cg::base64::encode(rest) : rest;

  MsgPB::AllHandlerCache run;
  std::string error;
  if (cg::persist::readMessageText(text, run, error) != cg::persist::ReadStatus::OK) return 0;
  if (!cg::checkBattleCache(run, error)) return 0;
  const std::string saved = cg::persist::writeMessageText(run);
  MsgPB::AllHandlerCache again;
  check(cg::persist::readMessageText(saved, again, error) == cg::persist::ReadStatus::OK);
  check(cg::checkBattleCache(again, error));
  check(again.SerializeAsString() == run.SerializeAsString());
  return 0;
}
