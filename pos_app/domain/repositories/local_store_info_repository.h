#pragma once

#include <cstdint>
#include <functional>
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
    // As getById, but inside a unit of work the read goes out with the unit's
    // next statement, in its round trip: `answered` is handed the row (none
    // without one) before that statement's call returns, and never when the
    // read or a statement sent before it failed. Here it runs at once.
    virtual void getByIdLater(int64_t id, const std::function<void(std::optional<StoreDto>)>& answered) {
        answered(getById(id));
    }
    // Pages of at most 20 stores by id; the code is matched upper-cased and
    // every character of the keyword literally.
    virtual std::vector<StoreDto> getByKeyword(const std::string& keyword, int offset) = 0;
    // Pages of at most 20 stores by id; the page size is not consulted.
    virtual std::vector<StoreDto> getPage(int offset, int pageSize) = 0;
};

}  // namespace pos
