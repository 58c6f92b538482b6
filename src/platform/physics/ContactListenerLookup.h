#pragma once
// Finds the contact listener face of a component without a dynamic_cast per component
// per contact: the answer depends only on the component's most-derived type, whose base
// sub-objects sit at fixed offsets, so each type is cast once and its offset remembered.

#include "platform/physics/ContactListener.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <typeinfo>

namespace cg::platform {

class Component;

class ContactListenerLookup {
 public:
  /// The component as a contact listener, or null when its type is none.
  ContactListener* of(Component& component);

 private:
  struct Entry {
    const std::type_info* type = nullptr;
    std::ptrdiff_t offset = 0;
    bool listener = false;
  };
  // Direct-mapped on the type's address: a battle meets a few dozen component types, and
  // a type that collides with another is simply cast again.
  static constexpr std::size_t kSlots = 256;
  std::array<Entry, kSlots> m_entries{};
};

}  // namespace cg::platform
