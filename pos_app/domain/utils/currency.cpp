#include "domain/utils/currency.h"

#include <cmath>

namespace pos {

std::string FormatMoneyInt::formatMoney(int64_t amount) {
    std::string digits = std::to_string(amount);
    std::string sign;
    if (!digits.empty() && digits.front() == '-') {
        sign = "-";
        digits.erase(0, 1);
    }
    std::string grouped;
    while (digits.size() > 3) {
        grouped = "," + digits.substr(digits.size() - 3) + grouped;
        digits.erase(digits.size() - 3);
    }
    return sign + digits + grouped;
}

std::string FormatMoney::formatMoney(double amount) {
    const double down = std::floor(amount);
    const double rounded = amount - down >= 0.5 ? std::ceil(amount) : down;
    return FormatMoneyInt::formatMoney(static_cast<int64_t>(rounded));
}

}  // namespace pos
