// Feeds arbitrary text to the template compiler and builder: it must reject or build,
// never crash, leak or read out of bounds.

#include "platform/log/Log.h"
#include "platform/resources/Resources.h"
#include "platform/scene/ComponentRegistry.h"
#include "platform/scene/TemplateLibrary.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

using namespace cg::platform;

// Gives the text one field of each of these shapes to fill: plain values, a vector list, an object
// reference and links between parts.
struct FuzzPart : Component {
  float m_speed = 0.0f;
  int m_count = 0;
  std::vector<glm::vec3> m_points;
  Ref<SceneObject> m_anchor;
  std::vector<Ref<FuzzPart>> m_links;
};

// Built on first use and kept for later inputs, since registration is the same for each of them.
// Function statics are destroyed in reverse order, so lib goes before the resources and registry
// it was built from.
TemplateLibrary& library() {
  static ComponentRegistry registry = [] {
    ComponentRegistry r;
    r.add<FuzzPart>("Part")
        .field("speed", &FuzzPart::m_speed)
        .field("count", &FuzzPart::m_count)
        .field("points", &FuzzPart::m_points)
        .field("anchor", &FuzzPart::m_anchor)
        .field("links", &FuzzPart::m_links);
    return r;
  }();
  static Resources resources;
  static TemplateLibrary lib(resources, registry);
  return lib;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  log::setConsoleEnabled(false);
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto tree = library().buildFromText(text, "Fuzz/Input", &error);
  // A null tree is a valid outcome only when the error names the source passed in.
  if (!tree && error.find("Fuzz/Input") == std::string::npos) __builtin_trap();
  return 0;
}
