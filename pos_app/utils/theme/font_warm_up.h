#pragma once

#include <QFont>
#include <thread>

namespace pos {

// Reads the system's fonts (fontconfig's configuration and caches, Qt's font
// database) on a thread of its own while the UI thread builds the window, so
// that the first text drawn does not wait for that. The font database is
// shared and locked; the UI thread that needs it sooner waits for the rest of
// the read, never for anything outside the process. Joined on destruction,
// which must come before the application object's.
class FontWarmUp {
public:
    // Needs the application object; `font` is the one the texts use.
    explicit FontWarmUp(const QFont& font);
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread thread_;
};

}  // namespace pos
