#include "fx/ResMarkInfo.h"

namespace cg {

// The destructor as well as onDestroy: a marker whose object never became active never
// ran its creation step, and so gets no destruction hook, but must still leave its list.
ResMarkInfo::~ResMarkInfo() { unlink(); }

void ResMarkInfo::unlink() {
  if (m_list) m_list->remove(*this);
}

}  // namespace cg
