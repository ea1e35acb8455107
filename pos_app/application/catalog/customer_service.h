#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "domain/dtos/customer_dto.h"
#include "domain/repositories/local_search_customer_repository.h"

namespace pos {

// The member finder's search, 20 members a page.
class CustomerService {
public:
    static constexpr int kPageSize = 20;

    explicit CustomerService(std::shared_ptr<LocalSearchCustomerRepository> customers)
        : customers_(std::move(customers)) {}
    virtual ~CustomerService() = default;

    // Page `page` (from 0) of the ranked members whose phone, name, code or
    // kana name contains the term (SearchTerm::forMembers), or of every
    // ranked member without a term; a page may hold fewer than 20 although
    // more follow. Never fails: a failure is logged and gives an empty list.
    virtual std::vector<CustomerDto> search(const std::optional<std::string>& term, int page);
    // The same page, but a failed read is thrown on: the member finder tells
    // a failed search from one that found no one.
    std::vector<CustomerDto> searchPage(const std::optional<std::string>& term, int page);

protected:
    std::shared_ptr<LocalSearchCustomerRepository> customers_;
};

}  // namespace pos
