/*
 * Looks up the current audio service or main camera anew at each call and keeps no state, so a
 * missing one ends in a null clip, silence or the origin, and a skill needs no checks of its own.
 */
#include "combat/SkillAudio.h"

#include "platform/audio/AudioService.h"
#include "platform/render/Camera.h"
#include "platform/scene/Transform.h"

namespace cg {

const platform::AudioClip* loadSkillClip(const std::string& path) {
  if (path.empty()) return nullptr;
  platform::AudioService* audio = platform::AudioService::current();
  return audio ? audio->clip(path) : nullptr;
}

void playSkillClip(const platform::AudioClip* clip, const glm::vec3& pos) {
  if (!clip) return;
  if (platform::AudioService* audio = platform::AudioService::current()) audio->playClipAtPoint(clip, pos, 1.0f);
}

glm::vec3 mainCameraPos() {
  const platform::Camera* camera = platform::Camera::main();
  return camera ? camera->transform().position() : glm::vec3(0.0f);
}

}  // namespace cg
