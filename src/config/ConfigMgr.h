#pragma once
// Loads the configuration file (one serialized ConfigPB::Table, resource "Config\all")
// and builds every configuration object from it. A load either succeeds as a whole and
// publishes the new objects through their `Instance`, or fails with one logged error
// that says what is wrong and where, leaving the previous configuration in place.

#include "platform/resources/Resources.h"
#include "platform/scene/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace ConfigPB {
class Table;
}

namespace cg::platform {
class ComponentRegistry;
}

namespace cg {

class ConfigMgr : public platform::Component {
 public:
  static constexpr std::string_view c_defaultPath = "Config\\all";

  /// Resource path of the configuration file; may be changed on the scene object.
  std::string strPbDataPath{c_defaultPath};

  ConfigMgr();
  ~ConfigMgr() override;

  /// The most recently created manager, or nullptr.
  static ConfigMgr* Instance() { return s_instance; }

  /// Loads `strPbDataPath` through the engine's resources.
  bool load();
  /// Parses `bytes` as a Table and loads it. Empty input, bytes that are not a Table and
  /// a Table without a single row are refused: protobuf accepts all of them as valid.
  /// On failure `error` holds the one message that was logged. `source` names the input
  /// in that message.
  bool loadFromBytes(const platform::Bytes& bytes, std::string& error, std::string_view source = "bytes");
  /// Builds every configuration object from `table` (empty tables are fine). Fails on a
  /// repeated key in a table that is indexed by key.
  bool loadFromTable(const ConfigPB::Table& table, std::string& error, std::string_view source = "table");

  /// True once a load succeeded.
  bool loaded() const { return m_bLoaded; }

 protected:
  /// Loads the configuration as soon as the manager is created; see loaded().
  void onCreate() override;

 private:
  struct Objects;
  std::unique_ptr<Objects> m_objects;
  bool m_bLoaded = false;
  static inline ConfigMgr* s_instance = nullptr;
};

/// Registers ConfigMgr (field "strPbDataPath") for scene templates.
void registerConfigComponents(platform::ComponentRegistry& registry);

}  // namespace cg
