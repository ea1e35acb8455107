/*
 * Finds picture URLs for stores and products through one file data source. Both lookups answer a
 * list parallel to the keys given, in which an empty entry means that no URL was placed for that
 * key.
 */
#pragma once

#include "domain/repositories/local_files_repository.h"
#include "infrastructure/data_sources/local_file_data_source.h"

namespace pos {

class LocalFilesRepositoryImpl : public LocalFilesRepository {
public:
    explicit LocalFilesRepositoryImpl(const ConnectionSource& connection) : files_(connection) {}

    std::vector<std::optional<std::string>> getListStoreLogo(const std::vector<std::string>& storeCodes) override;
    std::vector<std::optional<std::string>> getListProductImageByIds(const std::vector<int64_t>& ids,
                                                                     const std::string& fieldName) override;

private:
    LocalFileDataSource files_;
};

}  // namespace pos
