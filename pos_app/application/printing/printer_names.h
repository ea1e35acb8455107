#pragma once

#include <memory>
#include <vector>

#include "application/printing/printer_status.h"
#include "platform/print_server.h"

namespace pos {

// The printers of the machine with their status words. Every call of `all`
// asks the print server anew.
class PrinterNames {
public:
    explicit PrinterNames(std::shared_ptr<PrintServer> server) : server_(std::move(server)) {}

    // In the server's order; empty when there is no printer.
    std::vector<PrinterStatus> all() const;

private:
    std::shared_ptr<PrintServer> server_;
};

}  // namespace pos
