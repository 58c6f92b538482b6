/*
 * Turns a component into its ContactListener base by a byte offset cached per dynamic type.
 */
#include "platform/physics/ContactListenerLookup.h"

#include "platform/scene/Component.h"

namespace cg::platform {

ContactListener* ContactListenerLookup::of(Component& component) {
  const std::type_info& type = typeid(component);
  const auto key = reinterpret_cast<std::uintptr_t>(&type);
  // The low four bits vary little between aligned objects; address 0x1230 gives 0x123 % 256 = slot
  // 35.
  Entry& entry = m_entries[(key >> 4) % kSlots];
  char* base = reinterpret_cast<char*>(&component);
  if (entry.type != &type) {
    auto* listener = dynamic_cast<ContactListener*>(&component);
    entry.type = &type;
    // Non-listeners are remembered too, sparing them repeated casts.
    entry.listener = listener != nullptr;
    entry.offset = listener ? reinterpret_cast<char*>(listener) - base : 0;
  }
  return entry.listener ? reinterpret_cast<ContactListener*>(base + entry.offset) : nullptr;
}

}  // namespace cg::platform
