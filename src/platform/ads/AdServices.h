#pragma once
// The ad networks the build has, by provider name ("first", "second"). The composition
// root installs them (on the desktop, stand-ins); the game's providers find theirs by
// name, and a provider without a service offers no ad. Once per frame the game advances
// them and runs the callbacks they handed over to the main thread.

#include "platform/ads/RewardedAdService.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace cg::platform {

class StandInAdService;

class AdServices {
 public:
  static AdServices& shared();

  /// Replaces any service installed under `provider`.
  void install(std::string_view provider, std::unique_ptr<RewardedAdService> service);
  /// The service of `provider`, or nullptr.
  RewardedAdService* find(std::string_view provider) const;
  /// The desktop stand-in of `provider`, or nullptr when it has another service or none.
  StandInAdService* findStandIn(std::string_view provider) const;
  /// The stand-in showing a view now, or nullptr.
  StandInAdService* showingStandIn() const;
  /// Advances the stand-ins' countdowns by `realSeconds`, then runs posted callbacks.
  void update(double realSeconds);
  /// Removes every service and drops waiting callbacks.
  void clear();

 private:
  struct Entry {
    std::string provider;
    std::unique_ptr<RewardedAdService> service;
  };
  std::vector<Entry> m_entries;
};

}  // namespace cg::platform
