/*
 * Holds the negotiation form's state and stores the one price agreed on. The loads and the save
 * are queued steps that do their work in a background call and then write the result into a fresh
 * copy of the state, so a product chosen meanwhile is kept. The setters and the reference prices
 * change the state directly, without the queue. The save first deals with an earlier save whose
 * outcome stayed unknown, and only then decides whether to send a new one.
 */
#include "application/sale/list_price_cubit.h"

#include <functional>
#include <utility>

#include "application/failure_message.h"
#include "domain/core/failure_kind.h"
#include "domain/core/write_outcome_unknown_exception.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "platform/write_key.h"

namespace pos {

namespace {

// The name under which a save is kept and looked for again; both uses in updatePrice have to agree
// on it.
constexpr const char* kNegotiatedPrice = "negotiated_price";

// What makes two saves the same one: product, member and price. The creation time, user and store
// are left out, so pressing again later with the same price still matches the kept save.
Json keptContent(const StrategyProductDto& price) {
    return Json{{"product_code", price.productCodeRM},
                {"customer_code", price.customerCodeRM},
                {"new_price", price.newPriceRM}};
}

// The price is left out on purpose, as this is asked once the prices may differ. A missing code
// reads as empty text.
bool sameProductAndMember(const Json& kept, const Json& wanted) {
    return kept.value("product_code", "") == wanted.value("product_code", "") &&
           kept.value("customer_code", "") == wanted.value("customer_code", "");
}

}  // namespace

// The fallback is set here so that updatePrice can use services_.unsettled without a null check.
ListPriceCubit::ListPriceCubit(Services services, BackgroundCalls calls)
    : StateHolder(PriceNegotiationState{}), services_(std::move(services)), calls_(std::move(calls)) {
    if (!services_.unsettled) services_.unsettled = std::make_shared<UnsettledWrites>();
    fetchAllRanks();
}

// The loading flag goes up at the call, not when the queue reaches the step, so it also covers
// time spent waiting behind other steps.
void ListPriceCubit::fetchAllRanks() {
    debugLog()->info("ListPriceCubit: {}", std::hash<std::string>{}(state().toString()));
    PriceNegotiationState loading = state();
    loading.isLoading = true;
    emit(std::move(loading));
    operations_.enqueue(
        "fetchAllRanks",
        [this](const Handle& op) {
            calls_.run([ranks = services_.ranks] { return ranks->getAllRanks(); },
                       op.finish([this](std::vector<RankDto> ranks) {
                           // The state is taken again here, not carried over from the start, so
                           // changes made during the read survive.
                           PriceNegotiationState next = state();
                           next.isLoading = false;
                           next.allRanks = std::move(ranks);
                           emit(std::move(next));
                       }),
                       op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("fetchAllRanks: {}", describeFailure(error));
            PriceNegotiationState next = state();
            next.isLoading = false;
            // The ranks already in the state stay as they were; only the flag and the outcome
            // change.
            next.ranksOutcome = next.ranksOutcome.next(S::current().err_com_007());
            emit(std::move(next));
        });
}

void ListPriceCubit::loadSeller() {
    operations_.enqueue(
        "loadSeller",
        [this](const Handle& op) {
            calls_.run(
                [s = services_] {
                    NegotiationSeller seller;
                    // Each read on its own: what fails stays absent, the form still opens.
                    try {
                        seller.user = s.users->getCurrent();
                    } catch (...) {
                        debugLog()->error("negotiation: no current user: {}",
                                          describeFailure(std::current_exception()));
                    }
                    try {
                        if (const auto pos = s.registers->getCurrent()) {
                            // A register without a store id is looked up as store -1. Without a
                            // current register no store is asked for and the seller's store stays
                            // absent.
                            seller.store = s.stores->getCurrentById(pos->storeIdRM.value_or(-1));
                        }
                    } catch (...) {
                        debugLog()->error("negotiation: no store: {}", describeFailure(std::current_exception()));
                    }
                    return seller;
                },
                op.finish([this](NegotiationSeller seller) {
                    PriceNegotiationState next = state();
                    // Loaded means only that the read ended: user and store may both be missing,
                    // which is why save checks the user itself.
                    next.sellerRead = SellerRead::loaded;
                    next.seller = std::make_shared<const NegotiationSeller>(std::move(seller));
                    next.sellerOutcome = next.sellerOutcome.next();
                    emit(std::move(next));
                }),
                op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("loadSeller: {}", describeFailure(error));
            // The form still opens; without a seller nothing is stored.
            PriceNegotiationState next = state();
            // next.seller is not touched, so a seller from an earlier read stays in place.
            next.sellerRead = SellerRead::failed;
            next.sellerOutcome = next.sellerOutcome.next(failureMessage(error));
            emit(std::move(next));
        });
}

// Returns a shared empty seller rather than null, so callers can test user and store directly. The
// reference points into the object the state holds; do not keep it across a new loadSeller.
const NegotiationSeller& ListPriceCubit::seller() const {
    static const NegotiationSeller none;
    return state().seller ? *state().seller : none;
}

// Uses the ranks and the product as they are in the state now. Neither fetchAllRanks nor
// setSelectedProrduct calls it, so it has to be called after them for the prices to follow.
void ListPriceCubit::checkDataAfterChangeProduct(const CustomerDto& member) {
    const ReferencePrices prices =
        PriceNegotiationRules::referencePrices(state().allRanks, state().selectedProduct.get(), member);
    PriceNegotiationState next = state();
    next.priceForStrategic = prices.priceForStrategic;
    next.priceForCustomer = prices.priceForCustomer;
    next.maxPrice = prices.maxPrice;
    emit(std::move(next));
}

// Replaces the product alone; the three reference prices still belong to the previous one until
// checkDataAfterChangeProduct runs. Null means no product.
void ListPriceCubit::setSelectedProrduct(std::shared_ptr<const ProductDto> product) {
    PriceNegotiationState next = state();
    next.selectedProduct = std::move(product);
    emit(std::move(next));
}

void ListPriceCubit::deleteSelectedProduct() { setSelectedProrduct(nullptr); }

// The code is replaced at each call, so passing none clears the one set before.
void ListPriceCubit::setFocusNodeSearchProduct(bool focus, std::optional<std::string> code) {
    PriceNegotiationState next = state();
    next.isSetFocus = focus;
    next.barCode = std::move(code);
    emit(std::move(next));
}

PriceNegotiationRules::Check ListPriceCubit::handlePriceCheck(const std::string& text) const {
    return PriceNegotiationRules::handlePriceCheck(text, state().maxPrice, state().priceForCustomer, seller().user);
}

// ReferencePrices is filled by position: strategic, customer, maximum. Swapping two would still
// compile and judge the text against the wrong limit.
std::string ListPriceCubit::validationMessage(const std::string& text) const {
    return PriceNegotiationRules::validationMessage(
        text, ReferencePrices{state().priceForStrategic, state().priceForCustomer, state().maxPrice}, seller().user);
}

void ListPriceCubit::save(const std::string& text, const CustomerDto& member) {
    // Nothing in this class sets success back to false, so a further price needs a new holder.
    if (state().isLoadingUpdatePrice || state().success) {
        debugLog()->info("updatePrice: a save ran or runs, the press is ignored");
        return;
    }
    const std::optional<int64_t> price = PriceNegotiationRules::enteredPrice(text);
    if (!seller().user || !state().selectedProduct || !price) {
        debugLog()->info("updatePrice: no seller, product or price; nothing is stored");
        return;
    }
    StrategyProductDto::Values values;
    values.productCodeRM = state().selectedProduct->code();
    values.createdStrategyUserCodeRM = seller().user->userCodeRM.value_or("");
    values.newPriceRM = *price;
    values.customerCodeRM = member.codeRM.value_or("");
    // A missing store only leaves the code empty, whereas a missing user stops the save above.
    values.createdStrategyStoreCodeRM = seller().store ? seller().store->storeCodeRM.value_or("") : std::string();
    values.countRM = 0;
    // A new negotiation is stamped now; nothing read back is rewritten here.
    updatePrice(StrategyProductDto::create(std::move(values), DateTime::fromTimePoint(services_.clock->now())));
}

void ListPriceCubit::updatePrice(StrategyProductDto price) {
    // Taken at the press, before anything is read: a second press finds it.
    PriceNegotiationState loading = state();
    loading.isLoadingUpdatePrice = true;
    emit(std::move(loading));
    operations_.enqueue(
        "updatePrice",
        [this, price = std::move(price)](const Handle& op) {
            calls_.run(
                [s = services_, price] {
                    // The background call works on copies of the services and the price, so later
                    // changes to the form do not reach a save already queued.
                    const Json content = keptContent(price);
                    // The kept save first, before anything is written.
                    const auto kept = s.unsettled->of(kNegotiatedPrice);
                    try {
                        std::string key;
                        // Say 900 is kept for a product and member. Pressing 900 again reuses its
                        // key. Pressing 850 looks the kept save up: if it was stored, 900 is
                        // returned and 850 is not sent; if not, 850 goes out under a new key. For
                        // another product or member the kept save is settled and the new price is
                        // sent either way.
                        if (kept) {
                            if (kept->data == content) {
                                key = kept->key;
                            } else {
                                const auto earlier = s.negotiatedPrices->lookUp(kept->key);
                                debugLog()->warn("updatePrice: the kept save {} was {}", kept->key,
                                                 earlier ? "stored" : "not stored");
                                // Settled only after lookUp has answered. If lookUp throws, the
                                // kept save stays and the next press asks again.
                                s.unsettled->settle(kept->key);
                                // The member's price for this product was stored: that is the answer.
                                if (earlier && sameProductAndMember(kept->data, content)) return *earlier;
                            }
                        }
                        if (key.empty()) key = newWriteKey();
                        // The store is read anew here, not taken from the seller on the form. If
                        // this fails, the new price has not been sent.
                        const StoreDto store = s.stores->getCurrent();
                        // The kept record and the insert carry the same key, so a later lookUp by
                        // the kept key finds this very write.
                        return s.unsettled->sendKept({kNegotiatedPrice, key, content}, [&] {
                            return s.negotiatedPrices->insert(price.copyWith(std::nullopt, store.idRM.value_or(-1)),
                                                              key);
                        });
                    } catch (...) {
                        // The database still away: the kept save still waits, and the press says so.
                        if (kept) s.unsettled->rethrowOverKept(kept->key, std::current_exception());
                        // Reached when nothing was kept, or when the call above returns; the
                        // original error then goes on unchanged.
                        throw;
                    }
                },
                op.finish([this](StrategyProductDto stored) {
                    // Set before the state is emitted, so whoever reacts to success finds stored()
                    // filled. It may be the earlier kept price rather than the one just typed.
                    stored_ = std::move(stored);
                    PriceNegotiationState next = state();
                    next.isLoadingUpdatePrice = false;
                    next.success = true;
                    next.saveOutcome = next.saveOutcome.next();
                    emit(std::move(next));
                }),
                op.failure());
        },
        [this](std::exception_ptr error) {
            debugLog()->error("updatePrice: {}", describeFailure(error));
            // A save that may be stored is kept by the register: the next press settles it.
            const bool unknown = isFailureOf<WriteOutcomeUnknownException>(error);
            PriceNegotiationState next = state();
            // With this flag down and success still false, save accepts the next press, which is
            // how a kept save gets settled.
            next.isLoadingUpdatePrice = false;
            next.saveOutcome =
                next.saveOutcome.next(unknown ? S::current().err_com_outcome_unknown() : S::current().err_com_007());
            emitAlways(std::move(next));
        });
}

}  // namespace pos
