#pragma once

namespace pos {

// Stored receipts. Registered so that the services holding it
// can be built; it offers no operations.
class ReceiptRepository {
public:
    virtual ~ReceiptRepository() = default;
};

}  // namespace pos
