/*
 * Checks which print destination is picked from a list: one marked default wins wherever it
 * stands, otherwise the first entry is taken, and an empty list gives no choice.
 */
#include "application/printing/printer_choice.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace pos {
namespace {

PrintDestination printer(std::string name, bool isDefault = false, bool isAvailable = true) {
    PrintDestination d;
    d.name = std::move(name);
    d.isDefault = isDefault;
    d.isAvailable = isAvailable;
    return d;
}

TEST(PrinterChoiceTest, TheDefaultPrinterElseTheFirstListed) {
    struct Case {
        const char* name;
        std::vector<PrintDestination> printers;
        std::optional<std::string> chosen;
    };
    // Availability does not sway the choice in these rows: B, default but unavailable, is still
    // picked over the available A.
    const Case cases[] = {
        {"the default, though listed second", {printer("A"), printer("B", true)}, "B"},
        {"none marked default: the first", {printer("A"), printer("B")}, "A"},
        {"a default marked unavailable is still chosen", {printer("A"), printer("B", true, false)}, "B"},
        {"an unavailable first printer is still chosen", {printer("A", false, false), printer("B")}, "A"},
        {"of two marked default, the first", {printer("A"), printer("B", true), printer("C", true)}, "B"},
        {"no printer", {}, std::nullopt},
    };
    for (const Case& c : cases) {
        // The name is lifted into an optional so that an absent choice compares with nullopt
        // instead of being dereferenced.
        const auto chosen = PrinterChoice::choose(c.printers);
        EXPECT_EQ(chosen ? std::optional<std::string>(chosen->name) : std::nullopt, c.chosen) << c.name;
    }
}

}  // namespace
}  // namespace pos
