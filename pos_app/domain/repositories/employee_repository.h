#pragma once

#include <vector>

#include "domain/dtos/employee_dto.h"

namespace pos {

// The choices of the sale report's employee filter.
class EmployeeRepository {
public:
    virtual ~EmployeeRepository() = default;
    virtual std::vector<EmployeeDto> search() = 0;
};

}  // namespace pos
