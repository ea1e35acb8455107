/*
 * Reduces one fresh listing of the server's destinations to names and status words, letting its
 * errors reach the caller.
 */
#include "application/printing/printer_names.h"

namespace pos {

std::vector<PrinterStatus> PrinterNames::all() const {
    std::vector<PrinterStatus> printers;
    for (const auto& destination : server_->listDestinations()) {
        printers.push_back(PrinterStatus{destination.name, PrinterStatus::statusWord(destination.state)});
    }
    return printers;
}

}  // namespace pos
