#pragma once

#include <memory>
#include <vector>

#include <QObject>
#include <QPointer>

#include "domain/dtos/product_dto.h"

class QWidget;

namespace pos {

struct LookUpScope;
class CheckOutCubit;

// What the checkout page's find-product and find-member buttons do. Each
// opens its finder over the page; when it closes the focus goes back to the
// scan area, and what was picked goes to the sale through the checkout
// holder, behind whatever it is still doing: the products (the holder reads
// them again) as new rows in the order picked; a member as the sale's
// member, with the notices of the member's negotiated prices. A failure is
// the holder's, shown by the page. Lives as long as `page`.
class FinderActions : public QObject {
    Q_OBJECT
public:
    FinderActions(CheckOutCubit& checkOut, const LookUpScope& scope, QWidget* page);

    void findProducts();
    void findMember();

private:
    void addProducts(const std::vector<ProductDto>& picked);
    void focusScanArea() const;

    CheckOutCubit& checkOut_;
    std::shared_ptr<const LookUpScope> scope_;
    QPointer<QWidget> page_;
};

}  // namespace pos
