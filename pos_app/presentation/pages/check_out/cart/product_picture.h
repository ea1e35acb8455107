#pragma once

#include <cstdint>

#include <QPointer>
#include <QWidget>

#include "design_system_widgets/image_search_view.h"
#include "platform/subscription.h"

namespace pos {

class ProductDetailCubit;
struct ProductDetailState;

// A product's front picture in the product detail: a spinner until the
// detail's state knows its address, then the picture loaded from there (its
// corners rounded), or the missing-picture image when there is none or it
// cannot be loaded. It hears the state only while it lives.
class ProductPicture : public QWidget {
    Q_OBJECT
public:
    ProductPicture(ProductDetailCubit& detail, int64_t productId, QSize size, QWidget* parent = nullptr);

    // Loading until the address is known and the picture read.
    ImageSearchView::Status status() const;

private:
    void render(const ProductDetailState& state);
    void show(const QString& url);

    int64_t productId_;
    Subscription listening_;
    QPointer<ImageSearchView> image_;
    QWidget* spinner_ = nullptr;
};

}  // namespace pos
