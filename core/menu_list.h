// The texts of the menu list, numbered from 1. They are kept one after the
// other in blocks of text that never move, instead of a string each: a full
// list then costs one allocation per block rather than one per name, and
// growing it copies nothing, so its peak memory is what it holds.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace soundmenu {

class MenuList {
 public:
  MenuList() = default;
  MenuList(std::initializer_list<std::string_view> texts);
  // The entries point into the blocks: a copy would point into ours.
  MenuList(const MenuList&) = delete;
  MenuList& operator=(const MenuList&) = delete;
  MenuList(MenuList&&) = default;
  MenuList& operator=(MenuList&&) = default;

  void clear();
  // Room for `entries` entries, so that their list is not copied as it grows.
  void reserve(std::size_t entries) { entries_.reserve(entries); }
  // Adds `text` as the next entry, `times` times.
  void add(std::string_view text, int times = 1);

  int size() const { return static_cast<int>(entries_.size()); }
  // Entry `i`, from 1.
  std::string_view operator[](int i) const { return entries_[static_cast<std::size_t>(i - 1)]; }

 private:
  static constexpr std::size_t kBlockBytes = 32 * 1024;

  std::vector<std::string> blocks_;  // each filled only up to its capacity
  std::vector<std::string_view> entries_;
};

}  // namespace soundmenu
