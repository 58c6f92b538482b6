#pragma once
// A component that notes which hooks ran, in order, into a shared journal.

#include "platform/scene/Component.h"

#include <string>
#include <vector>

namespace cg::test {

using Journal = std::vector<std::string>;

class Recorder : public platform::Component {
 public:
  Recorder() = default;
  Recorder(Journal* journal, std::string tag) : m_journal(journal), m_tag(std::move(tag)) {}

  Journal* m_journal = nullptr;
  std::string m_tag;
  int m_ticks = 0;
  int m_physicsTicks = 0;
  bool m_notePhysics = false;  // physics ticks are counted, and journaled only when asked

 protected:
  void note(const char* hook) {
    if (m_journal) m_journal->push_back(m_tag + "." + hook);
  }
  void onCreate() override { note("create"); }
  void onEnable() override { note("enable"); }
  void onStart() override { note("start"); }
  void onFrameTick(float) override {
    ++m_ticks;
    note("tick");
  }
  void onPhysicsTick(float) override {
    ++m_physicsTicks;
    if (m_notePhysics) note("physics");
  }
  void onDisable() override { note("disable"); }
  void onDestroy() override { note("destroy"); }
};

}  // namespace cg::test
