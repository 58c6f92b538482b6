/*
 * Reads a shared hit dictionary without throwing: a key holding an int gives none, just like a
 * missing key.
 */
#include "actors/HitValues.h"

namespace cg {

std::optional<glm::vec2> HitValues::getVec2(std::string_view key) const {
  if (!m_moreValues) return std::nullopt;
  const auto it = m_moreValues->find(key);
  if (it == m_moreValues->end()) return std::nullopt;
  if (const auto* v = std::get_if<glm::vec2>(&it->second)) return *v;
  return std::nullopt;
}

}  // namespace cg
