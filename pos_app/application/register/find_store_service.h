#pragma once

#include <memory>
#include <string>
#include <vector>

#include "domain/dtos/store_dto.h"
#include "domain/repositories/local_files_repository.h"
#include "domain/repositories/local_store_info_repository.h"

namespace pos {

// The register setup page's store list, 20 stores a page, each with its logo.
class FindStoreService {
public:
    static constexpr int kPageSize = 20;

    FindStoreService(std::shared_ptr<LocalStoreInfoRepository> stores, std::shared_ptr<LocalFilesRepository> files)
        : stores_(std::move(stores)), files_(std::move(files)) {}

    // Page `page` (from 0) of every store, or of those whose code (upper-cased
    // term), name or kana name contains the term; a term of full-width digits
    // is searched in ASCII digits. A store without a logo file keeps none; a
    // failure reading logos leaves every store without one. Never fails: any
    // other failure is logged and gives an empty list.
    std::vector<StoreDto> getPage(const std::string& term, int page);

private:
    std::vector<StoreDto> readPage(const std::string& term, int page);
    void addLogos(std::vector<StoreDto>& stores);

    std::shared_ptr<LocalStoreInfoRepository> stores_;
    std::shared_ptr<LocalFilesRepository> files_;
};

}  // namespace pos
