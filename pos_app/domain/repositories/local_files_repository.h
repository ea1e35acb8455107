#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pos {

// Images of the store server's file tables, answered by position: slot i holds
// the image of the caller's i-th key, or none.
class LocalFilesRepository {
public:
    virtual ~LocalFilesRepository() = default;
    virtual std::vector<std::optional<std::string>> getListStoreLogo(const std::vector<std::string>& storeCodes) = 0;
    // The field is always "frontImage"; `fieldName` is not consulted.
    virtual std::vector<std::optional<std::string>> getListProductImageByIds(const std::vector<int64_t>& ids,
                                                                             const std::string& fieldName) = 0;
};

}  // namespace pos
