#include "domain/repositories/remote_coupon_repository.h"

#include <set>

namespace pos {

std::vector<std::string> RemoteCouponRepository::unavailableCodes(
    const std::vector<std::string>& requested, const std::vector<ResponseUsedCouponEntity>& answers) {
    std::set<std::string> refused, confirmed;
    for (const auto& answer : answers) (answer.available ? confirmed : refused).insert(answer.barCode);
    std::vector<std::string> out;
    for (const auto& code : requested) {
        // A code the server both refused and confirmed counts as refused.
        if (refused.count(code) || !confirmed.count(code)) out.push_back(code);
    }
    return out;
}

}  // namespace pos
