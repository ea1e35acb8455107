#pragma once

#include "domain/repositories/local_store_info_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

// Uses the stores data source that the schema start-up registers.
class LocalStoreInfoRepositoryImpl : public LocalStoreInfoRepository {
public:
    explicit LocalStoreInfoRepositoryImpl(ServiceRegistry& registry) : registry_(registry) {}

    StoreDto getCurrent() override { return StoreDto{}; }
    StoreDto getCurrentById(int64_t id) override;
    std::optional<StoreDto> getById(int64_t id) override;
    std::vector<StoreDto> getByKeyword(const std::string& keyword, int offset) override;
    std::vector<StoreDto> getPage(int offset, int pageSize) override;

private:
    LocalStoreDataSource& stores() { return registry_.get<LocalStoreDataSource>(); }

    ServiceRegistry& registry_;
};

}  // namespace pos
