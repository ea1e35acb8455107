/*
 * Takes its whole behaviour from RegisteredSaleProductRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/registered_sale_product_repository.h"

namespace pos {

class RegisterSaleProductRepositoryImpl : public RegisteredSaleProductRepository {};

}  // namespace pos
