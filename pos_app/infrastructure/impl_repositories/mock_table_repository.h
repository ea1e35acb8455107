#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "domain/core/pagination.h"

namespace pos {

// The table contract over a list made once and never changed: every page is
// the whole list, and the count is a fixed figure that the table framework
// takes as it is, even where it differs from the number of rows.
template <typename Interface, typename Row, typename Query>
class MockTableRepository : public Interface {
public:
    std::vector<Row> getPaginationData(const Pagination&, const std::optional<Query>&) override { return rows_; }
    std::vector<Row> getAllByQuery(const Query&) override { return rows_; }
    int64_t countRecords(const Query&) override { return count_; }
    void add(const Row&) override {}
    void update(const Row&) override {}

protected:
    MockTableRepository(std::vector<Row> rows, int64_t count) : rows_(std::move(rows)), count_(count) {}

    const std::vector<Row>& rows() const { return rows_; }

    template <typename Source>
    static std::vector<Row> generateRows(Source& source, int count) {
        std::vector<Row> rows;
        rows.reserve(count);
        for (int i = 0; i < count; ++i) rows.push_back(source.generate());
        return rows;
    }

private:
    const std::vector<Row> rows_;
    const int64_t count_;
};

}  // namespace pos
