/*
 * Joins the lines without adding line ends, so callers bring their own, and submits them as one
 * job.
 */
#include "application/printing/raw_printer.h"

namespace pos {

std::optional<int> RawPrinter::printLines(const std::vector<std::string>& lines) const {
    if (lines.empty()) return std::nullopt;
    std::string bytes;
    for (const auto& line : lines) bytes += line;
    return server_->submitRaw(printerName_, printerName_, bytes);
}

}  // namespace pos
