#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "domain/repositories/mock_pos_info_repository.h"

namespace pos::test {

// The registers' day summaries as a test sets them; with `fail`, reading
// them all fails as a broken generator would.
class ScriptedRegisters : public MockPosInfoRepository {
public:
    std::vector<PosInfoDto> rows;
    bool fail = false;

    std::vector<PosInfoDto> getAll() override {
        if (fail) throw std::runtime_error("generator out of order");
        return rows;
    }
    std::vector<PosInfoDto> getPaginationData(const Pagination&, const std::optional<PosInfoQuery>&) override {
        return rows;
    }
    std::vector<PosInfoDto> getAllByQuery(const PosInfoQuery&) override { return rows; }
    int64_t countRecords(const PosInfoQuery&) override { return static_cast<int64_t>(rows.size()); }
    void update(const PosInfoDto&) override {}
};

// A register's summary: its name and the day's revenue.
inline PosInfoDto registerWith(const std::string& name, int64_t revenue) {
    PosInfoDto row;
    row.namePosRM = name;
    row.dailyRevenueRM = revenue;
    return row;
}

}  // namespace pos::test
