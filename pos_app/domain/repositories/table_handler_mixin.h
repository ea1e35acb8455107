#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "domain/core/not_implemented_error.h"
#include "domain/core/pagination.h"

namespace pos {

// The row source of a shared paged table: rows of type Row filtered by a Query.
// The calls are synchronous; the screens run them on the store worker.
template <typename Row, typename Query>
class TableHandlerMixin {
public:
    virtual ~TableHandlerMixin() = default;

    // The rows of one page; no query means no filter.
    virtual std::vector<Row> getPaginationData(const Pagination& page, const std::optional<Query>& query) = 0;
    virtual std::vector<Row> getAllByQuery(const Query& query) = 0;
    virtual int64_t countRecords(const Query& query) = 0;
    virtual void add(const Row&) { throw NotImplementedError("add"); }
    virtual void update(const Row& row) = 0;
};

}  // namespace pos
