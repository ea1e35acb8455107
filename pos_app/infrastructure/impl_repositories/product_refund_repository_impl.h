/*
 * Takes its whole behaviour from ProductReturnRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/product_return_repository.h"

namespace pos {

class ProductRefundRepositoryImpl final : public ProductReturnRepository {};

}  // namespace pos
