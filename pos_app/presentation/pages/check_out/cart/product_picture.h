#pragma once

#include <cstdint>

#include <QPointer>
#include <QWidget>

#include "design_system_widgets/image_search_view.h"

namespace pos {

class ProductDetailCubit;

// A product's front picture in the product detail: a spinner while its address
// is asked for, then the picture loaded from there (its corners rounded), or
// the missing-picture image when there is none or it cannot be loaded.
class ProductPicture : public QWidget {
    Q_OBJECT
public:
    ProductPicture(ProductDetailCubit& detail, int64_t productId, QSize size, QWidget* parent = nullptr);

    // Loading until the address is known and the picture read.
    ImageSearchView::Status status() const;

private:
    void show(const QString& url);

    QPointer<ImageSearchView> image_;
    QWidget* spinner_ = nullptr;
};

}  // namespace pos
