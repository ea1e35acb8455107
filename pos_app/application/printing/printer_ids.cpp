/*
 * Builds the printer ids from one fresh listing of the server's destinations and lets that
 * listing's errors reach the caller.
 */
#include "application/printing/printer_ids.h"

namespace pos {

std::vector<std::pair<std::string, std::string>> PrinterIds::all() const {
    std::vector<std::pair<std::string, std::string>> printers;
    for (const auto& destination : server_->listDestinations()) {
        // An empty model still leaves the space in front.
        printers.emplace_back(destination.name, destination.model + " " + destination.name);
    }
    return printers;
}

}  // namespace pos
