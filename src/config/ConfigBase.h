#pragma once
// Base of every configuration object. Configuration objects are built once from the
// configuration file at start-up and are read-only afterwards.

namespace cg {

class ConfigBase {
 public:
  virtual ~ConfigBase() = default;
  /// Kept for the configuration objects' shared interface; texts are looked up per call
  /// (MultiLanguage::LC), so nothing needs reloading when the language changes.
  virtual void reloadLanguage() {}
};

}  // namespace cg
