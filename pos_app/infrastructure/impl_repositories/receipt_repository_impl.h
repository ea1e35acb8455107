/*
 * Takes its whole behaviour from ReceiptRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/receipt_repository.h"

namespace pos {

class ReceiptRepositoryImpl final : public ReceiptRepository {};

}  // namespace pos
