#pragma once

#include "domain/repositories/supplier_repository.h"

namespace pos {

class SupplierRepositoryImpl final : public SupplierRepository {};

}  // namespace pos
