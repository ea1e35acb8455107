#include "application/catalog/customer_service.h"

#include <exception>

#include "application/catalog/search_term.h"
#include "domain/utils/trim_white_space.h"
#include "platform/debug_log.h"

namespace pos {

std::vector<CustomerDto> CustomerService::search(const std::optional<std::string>& term, int page) {
    debugLog()->debug("members: page {} searched", page);
    try {
        return searchPage(term, page);
    } catch (const std::exception& e) {
        debugLog()->error("member search failed: {}", e.what());
        return {};
    }
}

std::vector<CustomerDto> CustomerService::searchPage(const std::optional<std::string>& term, int page) {
    const int offset = page * kPageSize;
    const std::string typed(trimWhiteSpace(term ? std::string_view(*term) : std::string_view()));
    const auto found = typed.empty()
                           ? customers_->getCustomer(kPageSize, offset)
                           : customers_->getCustomerByFilter(kPageSize, offset, SearchTerm::forMembers(typed));
    // The member finder shows the members' own fields, whichever record kind the repository reads.
    std::vector<CustomerDto> members;
    members.reserve(found.size());
    for (const auto& member : found) members.push_back(customerOf(member));
    // The texts are made only for a log that keeps them: a page is 20 of them.
    if (debugLog()->should_log(spdlog::level::debug)) {
        for (const auto& member : members) debugLog()->debug("{}", member.toString());
    }
    return members;
}

}  // namespace pos
