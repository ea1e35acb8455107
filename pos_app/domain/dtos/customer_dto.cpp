/*
 * Turns a customer row into display texts, table cells and a debug text, and makes copies with a
 * new balance or rank. Absent texts become empty cells, while the debug text shows them as "null".
 */
#include "domain/dtos/customer_dto.h"

#include "domain/dtos/dto_codecs.h"

namespace pos {

std::string CustomerDto::memberType() const {
    std::string stored = memberTypeRM.value_or("");
    if (stored == "wakaba") return "ワカバ";
    if (stored == "asagao") return "アサガオ";
    if (stored == "cosmos") return "コスモス";
    if (stored == "himawari") return "ヒマワリ";
    // A code outside the four above is shown as stored; an absent one ends here as empty text.
    return stored;
}

std::string CustomerDto::gender() const {
    // An absent gender equals neither text, so it falls through to the last return.
    if (genderRM == "female") return "女性";
    if (genderRM == "male") return "男性 ";
    return "その他";
}

CustomerDto CustomerDto::copyWith(std::optional<int64_t> point, std::optional<int64_t> rank) const {
    CustomerDto copy = *this;
    // Only a present argument replaces a value: a point of 0 is stored, but no call can clear the
    // balance.
    if (point) copy.pointRM = point;
    if (rank) copy.rankRM = rank;
    copy.dobRM.reset();
    return copy;
}

Json CustomerDto::getRows() const {
    Json row = Json::object();
    row["select"] = "";
    row["name"] = nameRM.value_or("");
    row["code"] = codeRM.value_or("");
    row["phone"] = phoneRM.value_or("");
    return row;
}

std::string CustomerDto::toString() const {
    return "CustomerDto{idRM: " + textOrNull(idRM) + ", nameRM: " + textOrNull(nameRM) +
           ", rankRM: " + textOrNull(rankRM) + ", pointRM: " + textOrNull(pointRM) + ", memberType: " + memberType() +
           "}, gender: " + gender();
}

}  // namespace pos
