#include "platform/setting_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/file_descriptor.h"

namespace pos {
namespace {

[[noreturn]] void refuseKind(mode_t mode) {
    const char* kind = S_ISDIR(mode)                    ? "a folder, "
                       : S_ISFIFO(mode)                 ? "a named pipe, "
                       : S_ISCHR(mode) || S_ISBLK(mode) ? "a device, "
                       : S_ISSOCK(mode)                 ? "a socket, "
                                                        : "";
    throw SettingFileError(std::string("is ") + kind + "not a regular file");
}

[[noreturn]] void refuseSize(std::size_t maxBytes) {
    throw SettingFileError("is larger than " + std::to_string(maxBytes) + " bytes");
}

}  // namespace

std::string octalMode(unsigned mode) {
    char text[8];
    std::snprintf(text, sizeof text, "%04o", mode & 07777U);
    return text;
}

std::string readSettingFile(const std::filesystem::path& path, std::size_t maxBytes, SettingFileReaders readers) {
    const auto unreadable = [] {
        return SettingFileError(std::string("is missing or cannot be read (") + std::strerror(errno) + ")");
    };
    // Looked at before it is opened: opening a device can have effects of its own.
    struct stat before {};
    if (::stat(path.c_str(), &before) != 0) throw unreadable();
    if (!S_ISREG(before.st_mode)) refuseKind(before.st_mode);

    // Non-blocking, in case a FIFO took the file's place since the look.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
    if (file.get() < 0) throw unreadable();
    struct stat opened {};
    if (::fstat(file.get(), &opened) != 0) throw unreadable();
    if (!S_ISREG(opened.st_mode)) refuseKind(opened.st_mode);
    if (readers == SettingFileReaders::ownerOnly && (opened.st_mode & 077) != 0) {
        const auto mode = static_cast<unsigned>(opened.st_mode & 07777);
        throw SettingFileExposedError("holds a secret and is readable by other accounts (mode " + octalMode(mode) +
                                          "): make it mode 0600, readable by its owner alone",
                                      mode);
    }
    if (static_cast<unsigned long long>(opened.st_size) > maxBytes) refuseSize(maxBytes);

    // Sized by the file, not by the limit: zeroing a limit's worth of memory
    // for a line or two would be start-up's largest run of page faults. One
    // byte more tells a file that grew since; it may grow up to one byte over
    // the limit, which tells a file that fits from one that does not.
    const std::size_t ceiling = maxBytes + 1;
    std::string content(static_cast<std::size_t>(opened.st_size) + 1, '\0');
    std::size_t length = 0;
    for (;;) {
        if (length == content.size()) {
            if (content.size() == ceiling) break;
            content.resize(std::min(ceiling, content.size() * 2));
        }
        const ssize_t got = ::read(file.get(), content.data() + length, content.size() - length);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) throw unreadable();
        if (got == 0) break;
        length += static_cast<std::size_t>(got);
    }
    if (length > maxBytes) refuseSize(maxBytes);
    content.resize(length);
    return content;
}

}  // namespace pos
