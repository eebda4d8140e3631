#include "tools/levelcheck/TempFolder.h"

#include <stdlib.h>

#include <system_error>
#include <vector>

namespace levelcheck {

TempFolder::TempFolder(const std::string& prefix) {
  std::error_code ec;
  const std::filesystem::path base = std::filesystem::temp_directory_path(ec);
  if (ec) return;
  std::string pattern = (base / (prefix + "XXXXXX")).string();
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkdtemp makes the folder with a name nobody else holds, mode 0700.
  if (::mkdtemp(name.data())) path_ = name.data();
}

TempFolder::~TempFolder() {
  if (path_.empty()) return;
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace levelcheck
