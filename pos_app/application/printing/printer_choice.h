#pragma once

#include <optional>
#include <vector>

#include "platform/print_server.h"

namespace pos {

// The printer a receipt goes to: the first one marked as the default, else
// the first one listed, whether or not it is marked available.
struct PrinterChoice {
    static std::optional<PrintDestination> choose(const std::vector<PrintDestination>& printers) {
        for (const auto& printer : printers) {
            if (printer.isDefault) return printer;
        }
        if (printers.empty()) return std::nullopt;
        return printers.front();
    }
};

}  // namespace pos
