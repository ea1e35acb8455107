/*
 * Asks the product detail cubit for one product's picture and swaps a spinner for the image once
 * the state's picture map has an entry for that product. The constructor listens, asks, then
 * renders the current state, so an entry that was already there is used too. The first answer
 * settles the widget.
 */
#include "presentation/pages/check_out/cart/product_picture.h"

#include <optional>
#include <string>

#include <QVBoxLayout>

#include "application/catalog/product_detail_cubit.h"
#include "design_system_widgets/progress_spinner.h"

namespace pos {
namespace {

constexpr qreal kCornerRadius = 4;

}  // namespace

ProductPicture::ProductPicture(ProductDetailCubit& detail, int64_t productId, QSize size, QWidget* parent)
    : QWidget(parent), productId_(productId) {
    setObjectName(QStringLiteral("productPicture"));
    setFixedSize(size);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    spinner_ = new ProgressSpinner;
    layout->addWidget(spinner_, 0, Qt::AlignCenter);
    // Heard before asking: an answer known at once is not missed.
    listening_ = detail.listen([this](const ProductDetailState& state) { render(state); });
    detail.pictureOf(productId_);
    render(detail.state());
}

void ProductPicture::render(const ProductDetailState& state) {
    // A second call, such as the constructor's own after a synchronous answer, must not build a
    // second image.
    if (image_) return;
    const auto known = state.pictures.find(productId_);
    if (known == state.pictures.end()) return;
    listening_.cancel();
    // An entry without a value means the product has no picture; a missing entry means not
    // answered yet and keeps the spinner.
    show(QString::fromStdString(known->second.value_or(std::string())));
}

ImageSearchView::Status ProductPicture::status() const {
    return image_ ? image_->status() : ImageSearchView::Status::loading;
}

void ProductPicture::show(const QString& url) {
    delete spinner_;
    spinner_ = nullptr;
    // An empty address shows the missing-picture image at once.
    image_ = new ImageSearchView(size(), kCornerRadius, url);
    layout()->addWidget(image_);
}

}  // namespace pos
