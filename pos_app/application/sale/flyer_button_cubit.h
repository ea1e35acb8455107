#pragma once

#include <vector>

#include "application/catalog/flyer_state.h"

namespace pos {

// The select-flyer button's holder. The flyers chosen in the flyer dialog are
// written to the debug log and nothing else: they change no row, price, total
// or stored order. It keeps no copy of the cart, so there is nothing to hand
// back that could overwrite a scan rung up meanwhile.
class FlyerButtonCubit {
public:
    void handleFlyers(const std::vector<Flyer>& flyers) const;
};

}  // namespace pos
