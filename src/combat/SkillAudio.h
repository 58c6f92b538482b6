#pragma once
// Shot and swing sounds of the skills.

#include <glm/vec3.hpp>

#include <string>

namespace cg::platform {
class AudioClip;
}

namespace cg {

/// The clip at `path`, or nullptr (empty path, no audio service, missing clip).
const platform::AudioClip* loadSkillClip(const std::string& path);
/// Plays `clip` once at `pos`; nothing for a null clip.
void playSkillClip(const platform::AudioClip* clip, const glm::vec3& pos);
/// The main camera's position, or (0, 0, 0) without one.
glm::vec3 mainCameraPos();

}  // namespace cg
