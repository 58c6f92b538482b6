/*
 * Hands its game object to the current audio service while enabled, and does nothing when no
 * service exists.
 */
#include "platform/audio/AudioListener.h"

#include "platform/audio/AudioService.h"

namespace cg::platform {

void AudioListener::onEnable() {
  if (AudioService* service = AudioService::current()) service->setListener(&gameObject());
}

void AudioListener::onDisable() {
  // The service ignores this call if another listener has since taken over.
  if (AudioService* service = AudioService::current()) service->clearListener(&gameObject());
}

}  // namespace cg::platform
