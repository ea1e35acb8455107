/*
 * Drives invoice printing from a test: a helper passes orders to printInvoice and gathers their
 * outcomes on an event loop, while a picture source knows a single coupon code, the one
 * fixtureReceipt also pairs with a picture.
 */
#pragma once

#include <QEventLoop>
#include <QTimer>

#include <atomic>
#include <optional>
#include <string>
#include <vector>

#include "presentation/pages/print_invoice/print_invoice_management.h"
#include "support/receipt_data_fakes.h"
#include "support/receipt_fixture.h"

namespace pos::test {

class FakePictures final : public CouponPictureSource {
public:
    std::vector<std::optional<std::string>> fetchAll(const std::vector<CouponDto>& coupons) const override {
        std::vector<std::optional<std::string>> pictures;
        for (const auto& coupon : coupons) {
            ++fetches;
            // One entry per coupon, in order: an unknown code adds nullopt, so positions still
            // match the coupons.
            pictures.push_back(coupon.code() == "12345678901234567" ? std::optional(couponPicture()) : std::nullopt);
        }
        return pictures;
    }
    mutable std::atomic<int> fetches{0};
};

// Prints each order and runs the event loop until every print has ended (or
// 30 seconds have passed, which fails the caller's expectations).
inline std::vector<PrintResult> printAndWait(const PrintInvoiceManagement& printing, QWidget* screen,
                                             const std::vector<std::optional<OrderDto>>& orders) {
    // Filled in the order prints end, which need not be the order of `orders`.
    std::vector<PrintResult> results;
    QEventLoop loop;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, &loop, &QEventLoop::quit);
    for (const auto& order : orders) {
        printing.printInvoice(screen, order, [&](PrintResult r) {
            results.push_back(r);
            if (results.size() == orders.size()) loop.quit();
        });
    }
    // Callbacks may already have run inside printInvoice, and a quit before exec is lost, so the
    // loop starts only while results are missing.
    if (results.size() < orders.size()) {
        guard.start(30'000);
        loop.exec();
    }
    return results;
}

}  // namespace pos::test
