/*
 * Stores, reads and deletes the product lines of orders, mostly through one data source. The
 * connection source is kept beside it because removeTriggers builds a schema object from it.
 */
#pragma once

#include "domain/repositories/local_order_product_link_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalOrderProductLinkRepositoryImpl : public LocalOrderProductLinkRepository {
public:
    explicit LocalOrderProductLinkRepositoryImpl(const ConnectionSource& connection)
        : connection_(connection), dataSource_(connection) {}

    std::vector<OrderProductLinkDto> addAll(const std::vector<OrderProductLinkDto>& lines) override;
    // Hands the lines to the data source's deferred insert and answers nothing; use addAll where
    // the ids given by the database are needed.
    void addAllWithoutIds(const std::vector<OrderProductLinkDto>& lines) override;
    std::vector<OrderProductLinkDto> getByOrderId(const std::string& orderId) override;
    void deleteByOrderId(const std::string& orderId) override;
    void createDb() override;
    void removeTriggers() override;

private:
    ConnectionSource connection_;
    LocalOrderProductLinkDataSource dataSource_;
};

}  // namespace pos
