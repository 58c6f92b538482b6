/*
 * Resolves clip references lazily through the current audio service and reads them from template
 * JSON. Decoding checks the path, stores it as written and then tries to load the clip.
 */
#include "platform/audio/AudioClip.h"

#include "platform/audio/AudioService.h"
#include "platform/resources/ResourcePath.h"

namespace cg::platform {

AudioClip* AudioClipRef::get() const {
  if (AudioClip* clip = m_clip.get()) return clip;
  if (m_path.empty()) return nullptr;
  AudioService* service = AudioService::current();
  if (!service) return nullptr;
  AudioClip* clip = service->clip(m_path);
  // A null result is stored too but does not settle the matter: the next get() asks again, so a
  // reference decoded before a service exists can still find its clip.
  m_clip = Ref<AudioClip>(clip);
  return clip;
}

bool FieldCodec<AudioClipRef>::decode(const nlohmann::json& j, AudioClipRef& out, std::string& error) {
  if (j.is_null()) {
    out = AudioClipRef();
    return true;
  }
  if (!j.is_string()) {
    error = "expected an audio clip's resource path (string) or null";
    return false;
  }
  const auto path = j.get<std::string>();
  if (!path.empty() && !normalizeResourcePath(path)) {
    error = "\"" + path + "\" is not a valid resource path";
    return false;
  }
  out = AudioClipRef(path);
  out.get();  // load now when a service runs; a missing clip is logged and plays as silence
  return true;
}

}  // namespace cg::platform
