#include "application/sale/flyer_button_cubit.h"

#include <set>
#include <string>
#include <utility>

#include "domain/dtos/cart_item_dto.h"
#include "domain/repositories/product_exceptions.h"
#include "platform/debug_log.h"

namespace pos {

FlyerButtonCubit::FlyerButtonCubit(std::shared_ptr<LocalProductRepository> products, CheckOutCubit& checkOut,
                                   BackgroundCalls calls)
    : StateHolder(FlyerButtonState{}), products_(std::move(products)), checkOut_(checkOut), calls_(std::move(calls)) {}

void FlyerButtonCubit::handleFlyers(const std::vector<Flyer>& flyers) {
    std::vector<std::string> codes;
    std::set<std::string> seen;
    std::string names;
    for (const Flyer& flyer : flyers) {
        if (!flyer) continue;
        names += (names.empty() ? "" : ", ") + flyer->codeRM;
        for (const auto& code : flyer->applicableProductCodesRM) {
            if (seen.insert(code).second) codes.push_back(code);
        }
    }
    debugLog()->info("---- handleFlyers ----");
    debugLog()->info("flyers: [{}]", names);
    if (codes.empty()) return;

    emit(FlyerButtonState{true, nullptr});
    calls_.run(
        [products = products_, codes] {
            Cart rows;
            for (const auto& code : codes) {
                try {
                    rows.push_back(std::make_shared<const CartItemDto>(
                        std::make_shared<const ProductDto>(products->getByCode(code)), CartItemValues{}));
                } catch (const NotFoundProductException&) {
                    debugLog()->warn("a flyer's product {} is not sold: left out", code);
                }
            }
            return rows;
        },
        [this](const Cart& rows) {
            checkOut_.addAllCartItem(rows);
            emit(FlyerButtonState{});
        },
        [this](std::exception_ptr error) {
            debugLog()->error("the flyers' products could not be read: {}", describeFailure(error));
            emit(FlyerButtonState{false, error});
        });
}

}  // namespace pos
