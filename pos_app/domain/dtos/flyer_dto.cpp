/*
 * Builds a flyer's table row, in which the time range is the release period, not the use period,
 * and the delete cell is empty.
 */
#include "domain/dtos/flyer_dto.h"

#include "domain/core/time_range_text_field.h"

namespace pos {

Json FlyerDto::getRows() const {
    Json row = Json::object();
    row["code"] = codeRM;
    row["name"] = nameRM;
    row["timeRange"] = TimeRangeTextField::formatInCell(DateTimeRange{startOfReleaseDateRM, endOfReleaseDateRM});
    row["status"] = enumToString(statusRM);
    row["description"] = ValueCodec<std::optional<std::string>>{}.write(descriptionRM);
    row["delete"] = "";
    return row;
}

}  // namespace pos
