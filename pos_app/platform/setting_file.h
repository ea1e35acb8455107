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

// A file that holds a secret and that other accounts may read.
class SettingFileExposedError : public SettingFileError {
public:
    SettingFileExposedError(const std::string& text, unsigned mode) : SettingFileError(text), mode_(mode) {}
    // Its permission bits, such as 0644.
    unsigned mode() const { return mode_; }

private:
    unsigned mode_;
};

// The permission bits as written for chmod: "0644".
std::string octalMode(unsigned mode);

// Who may read a setting file: anyone, or its owner alone, as a file that
// holds a secret must be (any group or other bit refuses it).
enum class SettingFileReaders { anyone, ownerOnly };

// Reads a small file that a setting points at, never more than `maxBytes`:
// only a regular file is read, since a FIFO would block the reader and a
// device such as /dev/zero never ends, and one larger than `maxBytes` is
// refused without reading it whole.
std::string readSettingFile(const std::filesystem::path& path, std::size_t maxBytes,
                            SettingFileReaders readers = SettingFileReaders::anyone);

}  // namespace pos
