#pragma once

#include <exception>
#include <memory>
#include <vector>

#include "application/background_calls.h"
#include "application/catalog/flyer_state.h"
#include "application/sale/check_out_cubit.h"
#include "domain/repositories/local_product_repository.h"
#include "platform/state_holder.h"

namespace pos {

// The select-flyer button's state: whether the chosen flyers' products are
// being read, and the failure of the last reading.
struct FlyerButtonState {
    bool adding = false;
    std::exception_ptr failure;  // compared by identity
    bool operator==(const FlyerButtonState&) const = default;
};

// The select-flyer button's holder. The flyers chosen in the flyer dialog
// bring their products into the sale: each flyer's products in its listed
// order, flyer after flyer in the order chosen, each product once. They go
// to the checkout holder as new plain rows, like the product finder's picks;
// this holder keeps no rows of its own. A product no longer sold is left
// out; a failed read adds nothing and is shown.
class FlyerButtonCubit : public StateHolder<FlyerButtonState> {
public:
    FlyerButtonCubit(std::shared_ptr<LocalProductRepository> products, CheckOutCubit& checkOut, BackgroundCalls calls);

    void handleFlyers(const std::vector<Flyer>& flyers);

private:
    std::shared_ptr<LocalProductRepository> products_;
    CheckOutCubit& checkOut_;
    BackgroundCalls calls_;
};

}  // namespace pos
