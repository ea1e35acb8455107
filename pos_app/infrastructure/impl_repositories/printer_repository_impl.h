/*
 * Takes its whole behaviour from PrinterRepository and adds nothing.
 */
#pragma once

#include "domain/repositories/printer_repository.h"

namespace pos {

class PrinterRepositoryImpl final : public PrinterRepository {};

}  // namespace pos
