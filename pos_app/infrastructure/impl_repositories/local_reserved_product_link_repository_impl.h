/*
 * Stores the product lines of held carts and reads them back joined with product and cart.
 */
#pragma once

#include "domain/repositories/local_reserved_product_link_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalReservedProductLinkRepositoryImpl : public LocalReservedProductLinkRepository {
public:
    explicit LocalReservedProductLinkRepositoryImpl(const ConnectionSource& connection) : dataSource_(connection) {}

    // A failed insert surfaces as AddListReservedProductLinkException with the cause nested
    // inside.
    std::vector<ReservedProductLinkDto> addAll(const std::vector<ReservedProductLinkDto>& links) override;
    std::vector<Json> findOnJoinReservedAndProductByReservedId(int64_t reservedId) override;
    void createDb() override;

private:
    LocalReservedProductLinkDataSource dataSource_;
};

}  // namespace pos
