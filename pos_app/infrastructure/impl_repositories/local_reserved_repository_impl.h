/*
 * Declares the store of held carts, with all access going through one data source.
 */
#pragma once

#include "domain/repositories/local_reserved_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalReservedRepositoryImpl : public LocalReservedRepository {
public:
    explicit LocalReservedRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}

    // Throws MissingRegisterIdError when the cart names no register.
    ReservedDto insert(const ReservedDto& reserved) override;
    // The register's newest cart, or none; an empty posId is answered without a query.
    std::optional<ReservedDto> get(const std::string& posId) override;
    std::optional<ReservedDto> getByRequestKey(const std::string& key) override;
    bool exists(int64_t id) override;
    void remove(int64_t id) override;
    void createDB() override;

private:
    LocalReservedDataSource dataSource_;
};

}  // namespace pos
