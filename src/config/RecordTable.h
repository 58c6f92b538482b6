#pragma once
// Storage shared by the configuration objects: records in file order, owned here, plus
// a hash index by key. Records never move once added, so the pointers handed out stay
// valid as long as the configuration object lives.

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace cg {

/// Hash for string-keyed maps that can be searched with a std::string_view.
struct StringHash {
  using is_transparent = void;
  std::size_t operator()(std::string_view text) const noexcept { return std::hash<std::string_view>{}(text); }
};

template <typename Record>
class RecordTable {
 public:
  /// Adds a record under `key`; returns false (and keeps the first) when the key is taken.
  bool add(int key, std::unique_ptr<Record> record) {
    if (m_dic.count(key) != 0) return false;
    m_dic.emplace(key, record.get());
    m_list.push_back(std::move(record));
    return true;
  }

  /// The record of `key`, or nullptr.
  const Record* find(int key) const {
    const auto it = m_dic.find(key);
    return it == m_dic.end() ? nullptr : it->second;
  }

  /// Every record, in file order.
  std::vector<const Record*> all() const {
    std::vector<const Record*> result;
    result.reserve(m_list.size());
    for (const auto& record : m_list) result.push_back(record.get());
    return result;
  }

  std::size_t size() const { return m_list.size(); }

 private:
  std::vector<std::unique_ptr<Record>> m_list;
  std::unordered_map<int, const Record*> m_dic;
};

}  // namespace cg
