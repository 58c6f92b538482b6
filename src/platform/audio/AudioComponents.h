#pragma once

namespace cg::platform {

class ComponentRegistry;

/// Registers "MusicPlayer" (fields "clip", "loop", "volume", "playOnEnable") and
/// "AudioListener" for templates.
void registerAudioComponents(ComponentRegistry& registry);

}  // namespace cg::platform
