#pragma once
// An ordered list of callbacks run at one point of the frame. Registration returns a
// token; the callback is removed when the token is destroyed, so a listener cannot
// outlive its owner.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace cg::platform {

template <typename... Args>
class HookList {
 public:
  using Callback = std::function<void(Args...)>;

  class Token {
   public:
    Token() = default;
    Token(Token&& other) noexcept : m_list(std::move(other.m_list)), m_id(other.m_id) { other.m_id = 0; }
    Token& operator=(Token&& other) noexcept {
      if (this != &other) {
        reset();
        m_list = std::move(other.m_list);
        m_id = other.m_id;
        other.m_id = 0;
      }
      return *this;
    }
    ~Token() { reset(); }
    void reset() {
      if (auto list = m_list.lock(); list && m_id) (*list)->remove(m_id);
      m_list.reset();
      m_id = 0;
    }

   private:
    friend class HookList;
    Token(std::weak_ptr<HookList*> list, std::uint32_t id) : m_list(std::move(list)), m_id(id) {}
    std::weak_ptr<HookList*> m_list;
    std::uint32_t m_id = 0;
  };

  HookList() : m_self(std::make_shared<HookList*>(this)) {}
  HookList(const HookList&) = delete;
  HookList& operator=(const HookList&) = delete;

  /// Adds `callback`; lower `order` runs first, equal orders in the order added.
  [[nodiscard]] Token add(Callback callback, int order = 0) {
    const std::uint32_t id = m_nextId++;
    auto it = m_entries.begin();
    while (it != m_entries.end() && (*it)->order <= order) ++it;
    m_entries.insert(it, std::make_unique<Entry>(Entry{id, order, false, std::move(callback)}));
    return Token(std::weak_ptr<HookList*>(m_self), id);
  }

  void run(Args... args) {
    // Index walk: callbacks may add or remove hooks while the list runs.
    // Entries are boxed so that neither moves while its callback runs.
    ++m_running;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
      Entry& entry = *m_entries[i];
      if (!entry.removed) entry.callback(args...);
    }
    --m_running;
    if (m_running == 0 && m_hasRemoved) {
      std::erase_if(m_entries, [](const auto& e) { return e->removed; });
      m_hasRemoved = false;
    }
  }

  std::size_t size() const {
    std::size_t n = 0;
    for (const auto& e : m_entries) n += e->removed ? 0 : 1;
    return n;
  }

 private:
  struct Entry {
    std::uint32_t id;
    int order;
    bool removed;
    Callback callback;
  };
  void remove(std::uint32_t id) {
    for (auto& e : m_entries) {
      if (e->id == id) e->removed = true;
    }
    m_hasRemoved = true;
    if (m_running == 0) {
      std::erase_if(m_entries, [](const auto& e) { return e->removed; });
      m_hasRemoved = false;
    }
  }
  // Tokens point at the list through this, so a token outliving the list is harmless.
  std::shared_ptr<HookList*> m_self;
  std::vector<std::unique_ptr<Entry>> m_entries;
  std::uint32_t m_nextId = 1;
  int m_running = 0;
  bool m_hasRemoved = false;
};

}  // namespace cg::platform
