/*
 * Logs the codes of the given flyers, separated by commas, and changes no state; null entries are
 * skipped.
 */
#include "application/sale/flyer_button_cubit.h"

#include <string>

#include "platform/debug_log.h"

namespace pos {

void FlyerButtonCubit::handleFlyers(const std::vector<Flyer>& flyers) const {
    std::string codes;
    for (const Flyer& flyer : flyers) {
        if (!flyer) continue;
        codes += (codes.empty() ? "" : ", ") + flyer->codeRM;
    }
    debugLog()->info("flyers applied: [{}]", codes);
}

}  // namespace pos
