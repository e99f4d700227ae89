#include "core/menu_list.h"

#include <algorithm>

namespace soundmenu {

MenuList::MenuList(std::initializer_list<std::string_view> texts) {
  for (const std::string_view text : texts) add(text);
}

void MenuList::clear() {
  blocks_.clear();
  entries_.clear();
}

void MenuList::add(std::string_view text, int times) {
  for (int n = 0; n < times; ++n) {
    if (blocks_.empty() || blocks_.back().capacity() - blocks_.back().size() < text.size()) {
      // A text longer than a block gets a block of its own size.
      blocks_.emplace_back().reserve(std::max(kBlockBytes, text.size()));
    }
    std::string& block = blocks_.back();
    const std::size_t at = block.size();
    block.append(text);  // within its capacity: the block's text stays where it is
    entries_.emplace_back(block.data() + at, text.size());
  }
}

}  // namespace soundmenu
