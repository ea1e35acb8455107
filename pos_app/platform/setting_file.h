#pragma once

#include <cstddef>
#include <filesystem>
#include <stdexcept>
#include <string>

namespace pos {

// A file named by a setting that cannot be used. The text says why, without
// the file's name: the caller names the file and its setting.
class SettingFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Reads a small file that a setting points at, never more than `maxBytes`:
// only a regular file is read, since a FIFO would block the reader and a
// device such as /dev/zero never ends, and one larger than `maxBytes` is
// refused without reading it whole.
std::string readSettingFile(const std::filesystem::path& path, std::size_t maxBytes);

}  // namespace pos
