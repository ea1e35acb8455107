#include "domain/dtos/text_to_list_string_converter.h"

#include "domain/core/domain_log.h"
#include "domain/core/record_errors.h"

namespace pos {

std::vector<std::string> TextToListStringConverter::read(const Json& v, std::string_view key) const {
    domainLog("---- fromJson ----");
    Json decoded;
    if (v.is_string()) {
        try {
            decoded = Json::parse(v.get_ref<const std::string&>());
        } catch (const Json::parse_error&) {
            throw RecordFormatError("format error: \"" + std::string(key) + "\" holds " + v.dump() +
                                    ", not a JSON list");
        }
    } else if (v.is_array()) {
        decoded = v;
    } else {
        throw RecordTypeError("type error: \"" + std::string(key) + "\" expects a JSON list text, found " +
                              v.type_name());
    }
    domainLog(decoded.dump());
    if (!decoded.is_array()) {
        throw RecordTypeError("type error: \"" + std::string(key) + "\" holds " + decoded.dump() + ", not a list");
    }
    std::vector<std::string> values;
    values.reserve(decoded.size());
    for (const auto& item : decoded) values.push_back(item.is_string() ? item.get<std::string>() : item.dump());
    return values;
}

Json TextToListStringConverter::write(const std::vector<std::string>& values) const {
    const std::string text = Json(values).dump();
    domainLog("---- toJson ----");
    domainLog("raw " + text);
    return text;
}

}  // namespace pos
