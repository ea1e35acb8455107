/*
 * Takes its whole behaviour from ProductDetailRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/product_detail_repository.h"

namespace pos {

class MockProductDetailRepositoryImpl final : public ProductDetailRepository {};

}  // namespace pos
