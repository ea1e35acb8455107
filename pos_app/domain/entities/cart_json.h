#pragma once

#include "domain/core/json.h"
#include "domain/core/record_errors.h"
#include "domain/entities/cart_item_entity.h"

namespace pos {

// A stored cart that does not read back as one: it is never turned into some
// other cart.
class UnreadableStoredCartError : public RecordReadError {
public:
    using RecordReadError::RecordReadError;
};

// The stored form of a live cart (plain, changed-price, negotiated-price and
// coupon rows), for a cart that must outlive its page. Rows keep their order,
// ids and quantities; each row gets records of its own back, so a row read
// back is a new row with the same values.
Json cartToJson(const Cart& cart);
// UnreadableStoredCartError for anything but a stored cart.
Cart cartFromJson(const Json& stored);

}  // namespace pos
