/*
 * Reads single payment methods by id, with cash being the row of a fixed id. Both getters go
 * through the same query, and a missing row is an error rather than an empty result.
 */
#pragma once

#include "domain/repositories/local_payment_method_repository.h"
#include "infrastructure/data_sources/local_data_sources.h"

namespace pos {

class LocalPaymentMethodRepositoryImpl : public LocalPaymentMethodRepository {
public:
    explicit LocalPaymentMethodRepositoryImpl(const ConnectionSource& connection) : methods_(connection) {}

    PaymentMethodDto getCashMethod() override { return getById(kCashMethodId); }

    PaymentMethodDto getById(int64_t id) override {
        Query query(methods_.columns());
        query.require("id").equals(id);
        const auto rows = methods_.read(query);
        // This check also keeps front() from being called on an empty list.
        if (rows.empty()) throw StateError("No element");
        return rows.front();
    }

private:
    static constexpr int64_t kCashMethodId = 1;
    LocalPaymentMethodDataSource methods_;
};

}  // namespace pos
