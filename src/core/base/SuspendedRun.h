#pragma once
// Where the end of a level writes the suspended run. The handler manager, which stands
// at the top of the battle, publishes itself as this face when it is created, so the
// blessing sequence (a skill-side component) can save the run without knowing it.

namespace cg {

class SuspendedRun {
 public:
  /// The published writer, or nullptr (no handler manager: tools and some tests).
  static SuspendedRun* current() { return s_instance; }

  /// Writes the current run as the suspended run, in memory and in the store.
  virtual void saveBattleCache() = 0;

  SuspendedRun(const SuspendedRun&) = delete;
  SuspendedRun& operator=(const SuspendedRun&) = delete;

 protected:
  SuspendedRun() = default;
  ~SuspendedRun() { withdrawSuspendedRun(); }
  void publishSuspendedRun() { s_instance = this; }
  void withdrawSuspendedRun() {
    if (s_instance == this) s_instance = nullptr;
  }

 private:
  static inline SuspendedRun* s_instance = nullptr;
};

}  // namespace cg
