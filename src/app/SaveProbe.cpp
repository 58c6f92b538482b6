/*
 * Hooks one write to the end of each frame, which raises the generation and puts it, or a value
 * derived from it, in the cache and the preference store, provided the cache exists.
 */
#include "app/SaveProbe.h"

#include "core/HandlerMgr.h"
#include "persist/CacheData.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/scene/Engine.h"

#include <string>

namespace cg::app {

namespace {
// Padding of a changing length makes some saves grow the file and others shrink it.
constexpr std::int64_t c_paddingSteps = 50;
// The length runs through 0, 97, 194 and on up to 49 * 97 = 4753 characters, then falls back to 0
// at generation 50, 100 and so on.
constexpr std::size_t c_paddingStep = 97;
}  // namespace

SaveProbe::SaveProbe(platform::Engine& engine)
    : m_generation(platform::PrefsStore::shared().getInt(c_key, 0)),
      m_token(engine.endOfFrameHooks().add([this] { write(); }, HandlerMgr::c_cacheSaveOrder - 100)) {}

void SaveProbe::write() {
  CacheData* cache = CacheData::Instance();
  if (!cache) return;
  ++m_generation;
  const std::string key(c_key);
  cache->setString(key, std::to_string(m_generation));
  cache->setString(std::string(c_paddingKey),
                   std::string(static_cast<std::size_t>(m_generation % c_paddingSteps) * c_paddingStep, 'p'));
  cache->setBool(std::string(c_parityKey), m_generation % 2 == 1);
  cache->setInt32(key, static_cast<std::int32_t>(m_generation));
  cache->setInt64(key, m_generation);
  platform::PrefsStore::shared().setInt(key, m_generation);
}

}  // namespace cg::app
