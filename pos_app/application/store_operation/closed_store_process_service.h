#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <vector>

#include "domain/dtos/pos_info_dto.h"
#include "domain/repositories/mock_pos_info_repository.h"

namespace pos {

// The closed-store dashboard's figures, from the demonstration register summaries.
class ClosedStoreProcessService {
public:
    explicit ClosedStoreProcessService(std::shared_ptr<MockPosInfoRepository> registers)
        : registers_(std::move(registers)) {}

    // Every register summary; a failure of the repository becomes a
    // std::runtime_error "Failed to fetch sale data: <what>".
    std::vector<PosInfoDto> getPosInfo();

    // The sum of `selector` over `items`, in list order, from 0.
    template <typename Item, typename Selector>
    static int64_t calculateTotalRevenue(const std::vector<Item>& items, Selector selector) {
        int64_t total = 0;
        for (const Item& item : items) total += selector(item);
        return total;
    }

private:
    std::shared_ptr<MockPosInfoRepository> registers_;
};

}  // namespace pos
