/*
 * Reads the flyers in use on a day, its time of day dropped, and answers one per template.
 */
#include "infrastructure/impl_repositories/flyer_repository_impl.h"

#include <cstdio>

#include "platform/debug_log.h"

namespace pos {

std::vector<FlyerDto> FlyerRepositoryImpl::getBetweenStartOfUseDateAndEndOfUseDate(const DateTime& day) {
    const auto parts = day.parts();
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", parts.year, parts.month, parts.day);
    debugLog()->debug("flyers: reading those in use on {}", text);
    Statement statement;
    const std::string start = statement.bind(std::string(text));
    // DISTINCT ON keeps the first row per template, so the id in the sort picks it: of ids 4 and 9
    // under one template, 4 is answered.
    statement.text = "SELECT DISTINCT ON (flyer_template) * FROM flyers WHERE start_of_use_date < " + start +
                     "::timestamp AND " + start + "::timestamp < end_of_use_date ORDER BY flyer_template, id";
    std::vector<FlyerDto> flyers;
    for (const auto& row : flyers_.access().query(statement)) flyers.push_back(fromJson<FlyerDto>(row));
    return flyers;
}

}  // namespace pos
