/*
 * Walks the root folders for content files, sorts them by relative name and folds names, lengths
 * and bytes into one 64-bit FNV-1a hash. Each read goes through `mix`, which carries the running
 * hash from one file to the next, so order matters. A root that cannot be opened adds nothing.
 */
#include "app/ContentHash.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <system_error>
#include <utility>

namespace cg::app {

namespace {

constexpr std::uint64_t kFnvOffset = 14695981039346656037ull;
constexpr std::uint64_t kFnvPrime = 1099511628211ull;

void mix(std::uint64_t& hash, const char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; ++i) {
    hash ^= static_cast<unsigned char>(data[i]);
    hash *= kFnvPrime;
  }
}

bool readsAsContent(const std::filesystem::path& file) {
  const std::string ext = file.extension().string();
  // The comparison is case-sensitive: "a.json" is read, "a.JSON" is not.
  return ext == ".json" || ext == ".xml" || ext == ".bytes";
}

}  // namespace

std::string contentHash(const std::vector<std::filesystem::path>& roots) {
  std::vector<std::pair<std::string, std::filesystem::path>> files;
  for (const std::filesystem::path& root : roots) {
    std::error_code ec;
    for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
      if (it->is_regular_file(ec) && readsAsContent(it->path())) {
        files.emplace_back(it->path().lexically_relative(root).generic_string(), it->path());
      }
    }
  }
  // Directory iteration has no fixed order, so without the sort equal content could hash
  // differently.
  std::sort(files.begin(), files.end());
  std::uint64_t hash = kFnvOffset;
  for (const auto& [name, file] : files) {
    mix(hash, name.data(), name.size() + 1);  // with its terminating zero: names end apart
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The length goes in before the bytes, so content cannot run into the next file's name.
    const std::uint64_t size = bytes.size();
    mix(hash, reinterpret_cast<const char*>(&size), sizeof size);
    mix(hash, bytes.data(), bytes.size());
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

}  // namespace cg::app
