#include "platform/ads/AdServices.h"

#include "platform/ads/AdCallbackQueue.h"
#include "platform/ads/StandInAdService.h"

namespace cg::platform {

AdServices& AdServices::shared() {
  static AdServices services;
  return services;
}

void AdServices::install(std::string_view provider, std::unique_ptr<RewardedAdService> service) {
  for (Entry& e : m_entries) {
    if (e.provider == provider) {
      // This destroys the previous service, so pointers find() gave out for it must no longer be
      // used.
      e.service = std::move(service);
      return;
    }
  }
  m_entries.push_back(Entry{std::string(provider), std::move(service)});
}

RewardedAdService* AdServices::find(std::string_view provider) const {
  for (const Entry& e : m_entries) {
    if (e.provider == provider) return e.service.get();
  }
  return nullptr;
}

StandInAdService* AdServices::findStandIn(std::string_view provider) const {
  // An unknown provider needs no test of its own: dynamic_cast turns a null pointer into a null
  // pointer.
  return dynamic_cast<StandInAdService*>(find(provider));
}

StandInAdService* AdServices::showingStandIn() const {
  for (const Entry& e : m_entries) {
    if (auto* standIn = dynamic_cast<StandInAdService*>(e.service.get()); standIn && standIn->showing()) return standIn;
  }
  return nullptr;
}

void AdServices::update(double realSeconds) {
  for (const Entry& e : m_entries) {
    if (auto* standIn = dynamic_cast<StandInAdService*>(e.service.get())) standIn->tick(realSeconds);
  }
  // Kept outside the loop, so a callback that installs a service cannot disturb the iteration over
  // m_entries.
  AdCallbackQueue::shared().runPosted();
}

void AdServices::clear() {
  m_entries.clear();
  AdCallbackQueue::shared().clear();
}

}  // namespace cg::platform
