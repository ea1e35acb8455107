#include "design_system_widgets/app_assets.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace pos {
namespace {

const QHash<QString, QByteArray>& svgSources() {
    static const QHash<QString, QByteArray> sources{
        {AppAssets::icBack,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24">
<path d="M21 10.8H7.6l5.5-5.5L11.4 3.6 3 12l8.4 8.4 1.7-1.7-5.5-5.5H21z" fill="#000"/></svg>)"},
        {AppAssets::icConfigStore,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.8"
stroke-linejoin="round"><path d="M3.5 4h17l1.5 5.2H2z"/><path d="M4 9.2V20h16V9.2"/><path d="M9.5 20v-6h5v6"/></svg>)"},
        {AppAssets::icClose,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" stroke="#000" stroke-width="2.2"
stroke-linecap="round"><path d="M6 6l12 12M18 6L6 18"/></svg>)"},
        {AppAssets::icArrowDown,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24"><path d="M6 9l6 6 6-6z" fill="#000"/></svg>)"},
        {AppAssets::logo,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 87">
<rect x="2" y="8" width="71" height="71" rx="16" fill="#4FAAAF"/>
<path d="M18 30h39M37.5 30v32" stroke="#fff" stroke-width="9" stroke-linecap="round"/>
<text x="86" y="60" font-family="sans-serif" font-size="40" font-weight="700" letter-spacing="4" fill="#2E6F6F">TOVIX</text>
</svg>)"},
    };
    return sources;
}

// A grey frame with a crossed-out picture: what a product shows without a picture.
QImage notImagePicture() {
    QImage picture(256, 256, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x9E, 0x9E, 0x9E);
    painter.setPen(QPen(ink, 8));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(48, 64, 160, 128), 12, 12);
    painter.setBrush(ink);
    painter.setPen(Qt::NoPen);
    QPainterPath hills;
    hills.moveTo(60, 180);
    hills.lineTo(110, 120);
    hills.lineTo(140, 150);
    hills.lineTo(165, 130);
    hills.lineTo(196, 180);
    hills.closeSubpath();
    painter.drawPath(hills);
    painter.drawEllipse(QPointF(160, 98), 12, 12);
    painter.setPen(QPen(ink, 10, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(40, 216), QPointF(216, 40));
    return picture;
}

}  // namespace

QByteArray AppAssets::svg(const QString& path) { return svgSources().value(path); }

QPixmap AppAssets::svgPixmap(const QString& path, QSize size, const QColor& tint, qreal pixelRatio) {
    const QByteArray source = svg(path);
    if (source.isEmpty() || size.isEmpty()) return {};
    QSvgRenderer renderer(source);
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        if (tint.isValid()) {
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), tint);
        }
    }
    image.setDevicePixelRatio(pixelRatio);
    return QPixmap::fromImage(image);
}

QPixmap AppAssets::pixmap(const QString& path) {
    if (path != QLatin1String(imgNotImage)) return {};
    // Kept as an image: a pixmap must not outlive the application object.
    static const QImage picture = notImagePicture();
    return QPixmap::fromImage(picture);
}

}  // namespace pos
