/*
 * Declares the local store lookups. The constructor takes a source of the data source rather than
 * the data source itself, so a repository can be built first and needs the registered instance
 * only when a method reads.
 */
#pragma once

#include "domain/repositories/local_store_info_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"
#include "platform/instance_source.h"

namespace pos {

// Uses the stores data source that start-up registers once the tables
// exist, found at each use.
class LocalStoreInfoRepositoryImpl : public LocalStoreInfoRepository {
public:
    explicit LocalStoreInfoRepositoryImpl(InstanceSource<LocalStoreDataSource> stores) : stores_(std::move(stores)) {}

    StoreDto getCurrent() override { return StoreDto{}; }
    StoreDto getCurrentById(int64_t id) override;
    std::optional<StoreDto> getById(int64_t id) override;
    void getByIdLater(int64_t id, const std::function<void(std::optional<StoreDto>)>& answered) override;
    std::vector<StoreDto> getByKeyword(const std::string& keyword, int offset) override;
    std::vector<StoreDto> getPage(int offset, int pageSize) override;

private:
    // The reads go through here instead of keeping the reference, so each one works on the
    // instance registered at that moment.
    LocalStoreDataSource& stores() { return stores_.get(); }

    InstanceSource<LocalStoreDataSource> stores_;
};

}  // namespace pos
