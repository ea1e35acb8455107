/*
 * Switches the C locale of the whole process to one with a decimal comma and puts the old one back
 * on destruction. The constructor tries an installed locale first, then one compiled into a shared
 * folder that LOCPATH points to. If both fail, active_ stays false and reason_ says why.
 */
#include "support/decimal_comma_locale.h"

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

namespace pos::test {

namespace {

constexpr const char* kName = "vi_VN.UTF-8";

bool use(const char* name) {
    if (!std::setlocale(LC_ALL, name)) return false;
    return std::localeconv()->decimal_point[0] == ',';
}

// Compiles the locale into a folder under /tmp that later test processes share.
std::string compiled() {
    const auto folder = std::filesystem::temp_directory_path() / "pos-test-locales";
    const auto target = folder / kName;
    if (std::filesystem::exists(target / "LC_NUMERIC")) return folder.string();
    std::error_code ignored;
    std::filesystem::create_directories(folder, ignored);
    // Built beside the target and renamed, so a process never reads half a locale.
    const auto building = folder / (std::string(kName) + ".building." + std::to_string(getpid()));
    const std::string command = "localedef -i vi_VN -f UTF-8 '" + building.string() + "' >/dev/null 2>&1";
    // localedef can exit with an error after mere warnings and still write the locale, so the file
    // decides.
    if (std::system(command.c_str()) != 0 && !std::filesystem::exists(building / "LC_NUMERIC")) return {};
    // Fails when another process has put its own locale there first; this build is then removed
    // and the check below accepts the other one.
    std::filesystem::rename(building, target, ignored);
    if (ignored) std::filesystem::remove_all(building, ignored);
    return std::filesystem::exists(target / "LC_NUMERIC") ? folder.string() : std::string();
}

}  // namespace

DecimalCommaLocale::DecimalCommaLocale() {
    // Copied at once, since later setlocale calls may overwrite the returned text.
    if (const char* current = std::setlocale(LC_ALL, nullptr)) previous_ = current;
    if (use(kName)) {
        active_ = true;
        return;
    }
    const auto folder = compiled();
    if (folder.empty()) {
        reason_ = "no decimal-comma locale: localedef or the vi_VN locale source is missing";
        return;
    }
    setenv("LOCPATH", folder.c_str(), 1);
    active_ = use(kName);
    if (!active_) reason_ = "the compiled vi_VN locale does not load";
}

DecimalCommaLocale::~DecimalCommaLocale() {
    std::setlocale(LC_ALL, previous_.empty() ? "C" : previous_.c_str());
    unsetenv("LOCPATH");
}

}  // namespace pos::test
