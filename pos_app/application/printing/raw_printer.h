#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/print_server.h"

namespace pos {

// One raw job: bytes that reach the printer as they are, past any driver.
class RawPrinter {
public:
    RawPrinter(std::shared_ptr<PrintServer> server, std::string printerName)
        : server_(std::move(server)), printerName_(std::move(printerName)) {}

    // Sends the lines, UTF-8 one after the other, as one job named after the
    // printer and answers its job id; no lines send nothing and answer none.
    // Throws PrintServerError when the job is refused or not taken in time.
    std::optional<int> printLines(const std::vector<std::string>& lines) const;

    const std::string& printerName() const { return printerName_; }
    // "RawPrinter{printerName: ...}"
    std::string toString() const { return "RawPrinter{printerName: " + printerName_ + "}"; }

private:
    std::shared_ptr<PrintServer> server_;
    std::string printerName_;
};

}  // namespace pos
