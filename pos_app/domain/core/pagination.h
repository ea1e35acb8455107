#pragma once

namespace pos {

// The page a paged table asks its row source for; pages count from 0.
struct Pagination {
    int page = 0;
    int pageSize = 10;

    Pagination copyWith(int newPage) const { return Pagination{newPage, pageSize}; }
    bool operator==(const Pagination&) const = default;
};

}  // namespace pos
