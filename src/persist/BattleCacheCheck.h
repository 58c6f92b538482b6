#pragma once
// Whether a suspended run read from the preference store can be restored. Protobuf
// accepts any valid wire format, so a damaged or foreign value can parse; a run is
// only kept when all its parts are present and every id it names exists in the loaded
// configuration, so that resuming it cannot fail half-way.

#include <string>

namespace MsgPB {
class AllHandlerCache;
}

namespace cg {

/// True when `cache` can be restored; otherwise `error` names the first problem.
bool checkBattleCache(const MsgPB::AllHandlerCache& cache, std::string& error);

}  // namespace cg
