#pragma once

#include <sys/inotify.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <string>

namespace pos::test {

// Counts how often a file in a folder is replaced by a rename onto it (how
// the preferences store writes), from the folder's inotify events.
class FileReplacements {
public:
    FileReplacements(const std::filesystem::path& folder, std::string name)
        : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)), name_(std::move(name)) {
        // The creation of the file renamed keeps two replacements in a row
        // apart: inotify merges identical events that follow each other.
        if (fd_ < 0 || ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE | IN_MOVED_FROM | IN_MOVED_TO) < 0) {
            throw std::runtime_error("cannot watch " + folder.string());
        }
    }
    ~FileReplacements() { ::close(fd_); }
    FileReplacements(const FileReplacements&) = delete;
    FileReplacements& operator=(const FileReplacements&) = delete;

    // The replacements since the last call.
    int count() {
        int replaced = 0;
        alignas(inotify_event) char buffer[4096];
        for (ssize_t n; (n = ::read(fd_, buffer, sizeof buffer)) > 0;) {
            for (char* at = buffer; at < buffer + n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(at);
                if ((event->mask & IN_MOVED_TO) && event->len > 0 && name_ == event->name) ++replaced;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return replaced;
    }

private:
    int fd_;
    std::string name_;
};

}  // namespace pos::test
