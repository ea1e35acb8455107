/*
 * Builds its employees from default-constructed DTOs on each call; no database or server is asked.
 */
#pragma once

#include "domain/repositories/employee_repository.h"

namespace pos {

// Five placeholder employees.
class EmployeeRepositoryImpl final : public EmployeeRepository {
public:
    std::vector<EmployeeDto> search() override { return std::vector<EmployeeDto>(5); }
};

}  // namespace pos
