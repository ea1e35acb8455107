#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/print_server.h"

namespace pos {

// The printers of the machine, each with its printer id: the driver's name,
// a space and the printer's name ("Generic / Text Only Receipt"). Every call
// of `all` asks the print server anew.
class PrinterIds {
public:
    explicit PrinterIds(std::shared_ptr<PrintServer> server) : server_(std::move(server)) {}

    // (printer name, printer id) in the server's order; empty when there is
    // no printer.
    std::vector<std::pair<std::string, std::string>> all() const;

private:
    std::shared_ptr<PrintServer> server_;
};

}  // namespace pos
