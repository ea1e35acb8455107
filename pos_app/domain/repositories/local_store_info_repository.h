#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/store_dto.h"

namespace pos {

class LocalStoreInfoRepository {
public:
    virtual ~LocalStoreInfoRepository() = default;
    // A store with every value at its default; no database access.
    virtual StoreDto getCurrent() = 0;
    // StateError "No element" without a row.
    virtual StoreDto getCurrentById(int64_t id) = 0;
    virtual std::optional<StoreDto> getById(int64_t id) = 0;
    // Pages of at most 20 stores by id; the code is matched upper-cased and
    // every character of the keyword literally.
    virtual std::vector<StoreDto> getByKeyword(const std::string& keyword, int offset) = 0;
    // Pages of at most 20 stores by id; the page size is not consulted.
    virtual std::vector<StoreDto> getPage(int offset, int pageSize) = 0;
};

}  // namespace pos
