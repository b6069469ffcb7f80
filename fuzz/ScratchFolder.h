// A folder of the fuzz target's own for the files an input makes; emptied before every input
// and removed when the program ends. In memory (/dev/shm) where there is one, for speed.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

class ScratchFolder {
 public:
  explicit ScratchFolder(const std::string& name) {
    std::error_code ec;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", ec) ? "/dev/shm" : std::filesystem::temp_directory_path(ec);
    std::string pattern = (base / ("shoreline-fuzz-" + name + "-XXXXXX")).string();
    if (!mkdtemp(pattern.data())) abort();
    path_ = pattern + "/";
  }
  ~ScratchFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The folder, emptied; it ends in the separator.
  const std::string& Empty() const {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(path_, ec))
      std::filesystem::remove_all(entry.path(), ec);
    return path_;
  }
  const std::string& Path() const { return path_; }

 private:
  std::string path_;
};
