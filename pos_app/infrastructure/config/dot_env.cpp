/*
 * Turns KEY=VALUE text into a map looked up by exact key, and byte lists held in such values into
 * raw bytes. load reads the file within a size bound, hands its text to parse and refuses a result
 * without entries. parse skips a line without an equals sign instead of failing, so a mistyped
 * entry shows up only when get is asked for its key.
 */
#include "infrastructure/config/dot_env.h"

#include <charconv>
#include <sstream>
#include <string_view>

#include "platform/setting_file.h"

namespace pos {

DotEnv DotEnv::load(const std::string& path) {
    std::string text;
    const std::string file = "the .env file " + path + " (" + kSetting + ") ";
    try {
        text = readSettingFile(path, kMaxFileBytes, SettingFileReaders::ownerOnly);
    } catch (const SettingFileExposedError& e) {
        // The permission bits travel on in the rethrown error, so a caller can still report the
        // mode.
        throw DotEnvExposedError(file + e.what(), e.mode());
    } catch (const SettingFileError& e) {
        throw DotEnvError(file + e.what());
    }
    DotEnv env = parse(text);
    // A file of comments and blank lines alone also ends here, since parse keeps no entry for
    // them.
    if (env.values_.empty()) throw DotEnvError("the .env file " + path + " (" + kSetting + ") is empty");
    return env;
}

DotEnv DotEnv::parse(const std::string& text) {
    std::map<std::string, std::string> values;
    static constexpr std::string_view byteOrderMark = "\xEF\xBB\xBF";
    std::istringstream lines(text.rfind(byteOrderMark, 0) == 0 ? text.substr(byteOrderMark.size()) : text);
    std::string line;
    while (std::getline(lines, line)) {
        // getline splits at the line feed only, so a CRLF file would otherwise leave a carriage
        // return at the end of each value.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const auto first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        const auto eq = line.find('=');
        if (eq == std::string::npos) continue;
        // For "  HOST =a=b", first is 2 and eq is 7: the key is "HOST " before trimming, and the
        // value "a=b" keeps its own equals sign.
        std::string key = line.substr(first, eq - first);
        while (!key.empty() && (key.back() == ' ' || key.back() == '\t')) key.pop_back();
        // A key given twice keeps its last value.
        values[key] = line.substr(eq + 1);
    }
    return DotEnv(std::move(values));
}

const std::string& DotEnv::get(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) throw DotEnvError("the .env file has no key " + key);
    return it->second;
}

std::vector<unsigned char> bytesFromListText(const std::string& setting, const std::string& text) {
    std::string list;
    for (const char c : text) {
        if (c != '[' && c != ']') list += c;
    }
    std::vector<unsigned char> bytes;
    // Without this return, "[]" would give one zero byte, because the loop pushes a byte even for
    // an empty chunk.
    if (list.find_first_not_of(" \t\r\n") == std::string::npos) return bytes;
    size_t start = 0;
    while (true) {
        const size_t comma = list.find(',', start);
        std::string chunk = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        const auto a = chunk.find_first_not_of(" \t\r\n");
        const auto b = chunk.find_last_not_of(" \t\r\n");
        chunk = a == std::string::npos ? std::string() : chunk.substr(a, b - a + 1);
        long value = 0;
        const auto [end, error] = std::from_chars(chunk.data(), chunk.data() + chunk.size(), value);
        // from_chars moves end past the digits even on overflow, so a huge number still counts as
        // whole and is reported, while "12x" stops early and becomes 0.
        const bool whole = end == chunk.data() + chunk.size();
        // The message names the place, not the number: the list may be a private key.
        const bool outOfRange =
            error == std::errc::result_out_of_range || (error == std::errc() && (value < 0 || value > 255));
        if (whole && outOfRange) {
            throw DotEnvError("the .env value " + setting + " holds a number outside 0 to 255 at place " +
                              std::to_string(bytes.size() + 1));
        }
        if (error != std::errc() || !whole) value = 0;
        bytes.push_back(static_cast<unsigned char>(value));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return bytes;
}

}  // namespace pos
