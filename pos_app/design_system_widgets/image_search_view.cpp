/*
 * Fetches one picture over the network and paints it. Both constructors call load(), which sends
 * the request or fails at once; finished() decodes the answer, and setStatus() swaps spinner for
 * picture, repaints and emits statusChanged. A bad address fails inside the constructor, before a
 * caller can connect to the signal, so callers should also read status().
 */
#include "design_system_widgets/image_search_view.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPainterPath>
#include <QStandardPaths>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/progress_spinner.h"
#include "platform/debug_log.h"

namespace pos {
namespace {

constexpr int loadTimeoutMs = 15000;
constexpr int picturePadding = 4;
constexpr int fallbackPadding = 2;

// `image` scaled to cover `target` and cut to it.
void drawCovering(QPainter& painter, const QRectF& target, const QImage& image) {
    // An empty image or box would lead to a division by zero below.
    if (image.isNull() || target.isEmpty()) return;
    const QSizeF scaled = QSizeF(image.size()).scaled(target.size(), Qt::KeepAspectRatioByExpanding);
    const qreal factor = scaled.width() / image.width();
    const QSizeF sourceSize = target.size() / factor;
    // The middle of the image is cut out: a 200 by 100 image in a 50 by 50 target scales to 100 by
    // 50, factor 0.5, so the source is 100 by 100 starting at x 50.
    const QRectF source(QPointF((image.width() - sourceSize.width()) / 2, (image.height() - sourceSize.height()) / 2),
                        sourceSize);
    painter.drawImage(target, image, source);
}

}  // namespace

QNetworkAccessManager& ImageSearchView::network() {
    static QNetworkAccessManager* manager = [] {
        // The application owns the manager, and the manager its cache, so the first call needs a
        // live application object.
        auto* created = new QNetworkAccessManager(QCoreApplication::instance());
        auto* cache = new QNetworkDiskCache(created);
        cache->setCacheDirectory(QStandardPaths::writableLocation(QStandardPaths::CacheLocation) +
                                 QStringLiteral("/pictures"));
        created->setCache(cache);
        created->setTransferTimeout(loadTimeoutMs);
        return created;
    }();
    return *manager;
}

ImageSearchView::ImageSearchView(qreal size, const QString& imageUrl, QWidget* parent)
    : QWidget(parent), spinner_(new ProgressSpinner(this)) {
    const int side = qRound(size);
    setFixedSize(side, side);
    load(imageUrl);
}

ImageSearchView::ImageSearchView(QSize size, qreal cornerRadius, const QString& imageUrl, QWidget* parent)
    : QWidget(parent), spinner_(new ProgressSpinner(this)), cornerRadius_(cornerRadius), padded_(false) {
    setFixedSize(size);
    load(imageUrl);
}

void ImageSearchView::load(const QString& imageUrl) {
    const QUrl url(imageUrl);
    if (imageUrl.isEmpty() || !url.isValid()) {
        setStatus(Status::failed);
        return;
    }
    QNetworkRequest request(url);
    // A cached copy is used even when it is stale; the network is asked only if there is none.
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::PreferCache);
    request.setTransferTimeout(loadTimeoutMs);
    reply_ = network().get(request);
    connect(reply_, &QNetworkReply::finished, this, &ImageSearchView::finished);
}

ImageSearchView::~ImageSearchView() {
    // abort() makes the reply emit finished, so finished() runs while the members still exist and
    // schedules the reply's deletion.
    if (reply_) reply_->abort();
}

void ImageSearchView::finished() {
    QNetworkReply* reply = reply_;
    if (!reply) return;
    reply->deleteLater();
    // Cleared once the reply is done, so that the destructor does not abort it.
    reply_ = nullptr;
    if (reply->error() == QNetworkReply::NoError) {
        image_.loadFromData(reply->readAll());
    } else {
        debugLog()->debug("picture not loaded: {}", reply->errorString().toStdString());
    }
    // Data that arrives but cannot be decoded leaves image_ null and counts as failed too.
    setStatus(image_.isNull() ? Status::failed : Status::loaded);
}

void ImageSearchView::setStatus(Status status) {
    status_ = status;
    spinner_->setVisible(status == Status::loading);
    // The fallback goes into image_ itself, so after a failure image_ no longer tells whether a
    // picture was loaded; status_ does.
    if (status == Status::failed) image_ = AppAssets::pixmap(AppAssets::imgNotImage).toImage();
    update();
    Q_EMIT statusChanged(status);
}

void ImageSearchView::resizeEvent(QResizeEvent*) {
    const QSize hint = spinner_->sizeHint().boundedTo(size());
    spinner_->setGeometry(QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint));
}

void ImageSearchView::paintEvent(QPaintEvent*) {
    if (status_ == Status::loading) return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const int padding = !padded_ ? 0 : status_ == Status::loaded ? picturePadding : fallbackPadding;
    // A padded 48 pixel square leaves 40 by 40 for a loaded picture and 44 by 44 for the fallback.
    const QRectF target = QRectF(rect()).adjusted(padding, padding, -padding, -padding);
    if (cornerRadius_ > 0) {
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath corners;
        corners.addRoundedRect(target, cornerRadius_, cornerRadius_);
        painter.setClipPath(corners);
    }
    drawCovering(painter, target, image_);
}

}  // namespace pos
