#pragma once
// The class-wide `Instance` of a configuration object. ConfigMgr publishes a whole new
// set of objects only after every table was built and checked, so a failed load never
// leaves half a configuration behind. Before the first successful load `Instance()` is
// an empty object whose lookups all report "not found".

namespace cg {

class ConfigMgr;

template <typename Config>
class ConfigInstance {
 public:
  /// The configuration object of the loaded configuration file.
  static const Config& Instance() { return s_current != nullptr ? *s_current : empty(); }

 protected:
  ConfigInstance() = default;
  ~ConfigInstance() {
    if (s_current == static_cast<const Config*>(this)) s_current = nullptr;
  }

 private:
  friend class ConfigMgr;
  static void publish(const Config* config) { s_current = config; }
  static const Config& empty() {
    static const Config s_empty;
    return s_empty;
  }
  static inline const Config* s_current = nullptr;
};

}  // namespace cg
