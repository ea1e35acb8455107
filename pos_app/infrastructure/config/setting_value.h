#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>

namespace pos {

// A setting of the environment that start-up cannot use. Its text names the
// setting and says what to set, in Japanese, then in English.
class SettingError : public std::runtime_error {
public:
    SettingError(std::string setting, const std::string& text)
        : std::runtime_error(text), setting_(std::move(setting)) {}
    const std::string& setting() const { return setting_; }

private:
    std::string setting_;
};

// A value the register does not understand: the text repeats it and lists
// the values the setting takes.
class SettingValueError : public SettingError {
public:
    SettingValueError(const std::string& setting, const std::string& value, const std::string& takesJapanese,
                      const std::string& takesEnglish);
};

// A file a setting names that cannot be used: missing, not a regular file,
// too large, or holding a secret that other accounts may read. `why` is the
// reader's own reason (platform/setting_file.h); `mode`, when not zero, the
// permission bits of an exposed file.
class SettingFileUnusableError : public SettingError {
public:
    SettingFileUnusableError(const std::string& setting, const std::string& path, const std::string& why,
                             unsigned exposedMode = 0);
};

// A file of certificate authorities that holds no PEM certificate: the TLS
// library would refuse it at every call instead.
class SettingFileWithoutCertificateError : public SettingError {
public:
    SettingFileWithoutCertificateError(const std::string& setting, const std::string& path);
};

// A setting that must be given and is unset, empty or blanks only.
class SettingMissingError : public SettingError {
public:
    SettingMissingError(const std::string& setting, const std::string& whatJapanese, const std::string& whatEnglish);
};

// The readers of one setting's value, as the environment gives it. An unset
// or empty setting is none of their business: the caller keeps its default.

// A whole number from 1 to `most`, in decimal digits and nothing else.
long wholeNumberSetting(const char* setting, const std::string& value, long most);

// One of `names`, written exactly so.
std::string oneOfSetting(const char* setting, const std::string& value, std::initializer_list<const char*> names);

// An http:// or https:// address with a host; with `folder`, one ending in
// "/", to which the paths of its calls are added.
std::string addressSetting(const char* setting, const std::string& value, bool folder);

}  // namespace pos
