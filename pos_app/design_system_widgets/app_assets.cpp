/*
 * Supplies the program's pictures from code: SVG texts looked up by asset path, and a placeholder
 * painted by hand. An icon goes from the table through svg to svgPixmap, which renders it at the
 * wanted size and can recolour it. pixmap serves two picture paths, the logo, itself rendered
 * through svgPixmap, and the placeholder, and keeps both as images after the first request. An
 * unknown path gives an empty result at each entry point instead of an error.
 */
#include "design_system_widgets/app_assets.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

namespace pos {
namespace {

// The table is built at the first call and lives until the program ends, so the returned reference
// stays valid. The icons share a 24 by 24 view box and the logo has one of 240 by 87. The icons
// are drawn in black for tinting, except the two ticks, which carry their own green and red.
const QHash<QString, QByteArray>& svgSources() {
    // Each raw string ends at the first closing parenthesis followed directly by a double quote.
    // An SVG attribute that ends in a parenthesis, such as a transform, would therefore cut the
    // text short unless the literal gets its own delimiter. If a key is listed twice, the later
    // entry wins.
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
        {AppAssets::icBarCode,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="#000">
<path d="M2 4h2v16H2zM5.5 4h1v16h-1zM8 4h2.5v16H8zM12 4h1v16h-1zM14.5 4h2v16h-2zM18 4h1v16h-1zM20.5 4h1.5v16h-1.5z"/></svg>)"},
        {AppAssets::icOpenProcess,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><rect x="3" y="10" width="18" height="7" rx="1"/>
<path d="M2 17h20v3.5H2z"/><path d="M6 10V7h7v3"/><path d="M17 8V2.5M14.5 5 17 2.5 19.5 5"/>
<path d="M6.5 13.5h2M10.5 13.5h2M14.5 13.5h2"/></svg>)"},
        {AppAssets::icRegisterSell,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><path d="M1.5 3h3l2.6 11.5h11.4L21.5 6.5H5.9"/>
<circle cx="9" cy="19" r="1.7"/><circle cx="17" cy="19" r="1.7"/><path d="M11 10.5h5"/></svg>)"},
        {AppAssets::icClosingProcess,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><rect x="2" y="10" width="14" height="7" rx="1"/>
<path d="M1 17h16v3.5H1z"/><path d="M5 10V7h6v3"/><rect x="16.5" y="5.5" width="6" height="5" rx="0.8"/>
<path d="M17.8 5.5V4a1.7 1.7 0 0 1 3.4 0v1.5"/></svg>)"},
        {AppAssets::icCashInspection,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><rect x="1.5" y="5" width="15" height="9" rx="1"/>
<circle cx="9" cy="9.5" r="2"/><circle cx="16.5" cy="15.5" r="4"/><path d="M19.4 18.4 22.5 21.5"/></svg>)"},
        {AppAssets::icPractice,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><path d="M12 4 1.5 9 12 14l10.5-5z"/>
<path d="M6 11.2v4.8c0 1.5 2.7 3 6 3s6-1.5 6-3v-4.8"/><path d="M22.5 9v6"/></svg>)"},
        {AppAssets::icSetting,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round"><circle cx="12" cy="12" r="3.2"/>
<path d="M10.3 2h3.4l.5 2.7 1.9.8 2.3-1.6 2.4 2.4-1.6 2.3.8 1.9 2.7.5v3.4l-2.7.5-.8 1.9 1.6 2.3-2.4 2.4-2.3-1.6-1.9.8-.5 2.7h-3.4l-.5-2.7-1.9-.8-2.3 1.6-2.4-2.4 1.6-2.3-.8-1.9L1.3 13.7v-3.4l2.7-.5.8-1.9-1.6-2.3 2.4-2.4 2.3 1.6 1.9-.8z"/></svg>)"},
        {AppAssets::icWithdrawalMoney,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><rect x="2" y="8" width="20" height="11" rx="1"/>
<circle cx="12" cy="13.5" r="2.5"/><path d="M5 11v5M19 11v5"/><path d="M8 5h9M14.5 2.5 17 5l-2.5 2.5"/></svg>)"},
        {AppAssets::icCalendar,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><rect x="3" y="5" width="18" height="16" rx="1.5"/>
<path d="M3 10h18M8 3v4M16 3v4M7 14h2M11 14h2M15 14h2M7 17.5h2M11 17.5h2"/></svg>)"},
        {AppAssets::icReload,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="2"
stroke-linejoin="round" stroke-linecap="round"><path d="M20 12a8 8 0 1 1-2.3-5.7"/><path d="M20 3.5v5h-5"/></svg>)"},
        {AppAssets::icTickV,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#2E9E4F" stroke-width="3"
stroke-linejoin="round" stroke-linecap="round"><path d="M4.5 12.5 10 18 19.5 6.5"/></svg>)"},
        {AppAssets::icTickX,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#DC333C" stroke-width="3"
stroke-linecap="round"><path d="M6 6l12 12M18 6L6 18"/></svg>)"},
        {AppAssets::icBin,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.7"
stroke-linejoin="round" stroke-linecap="round"><path d="M3.5 6h17"/><path d="M9 6V3.5h6V6"/>
<path d="M5.5 6l1.2 14.5h10.6L18.5 6"/><path d="M10 10v7M14 10v7"/></svg>)"},
        {AppAssets::icBackAppbar,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="2"
stroke-linejoin="round" stroke-linecap="round"><path d="M9 5 3 11l6 6"/><path d="M3 11h11a7 7 0 0 1 0 14h-2"/></svg>)"},
        {AppAssets::icSearchProduct,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><path d="M3 7.5 10 4l7 3.5v5"/><path d="M3 7.5V16l7 3.5"/>
<path d="M3 7.5 10 11l7-3.5M10 11v8.5"/><circle cx="17" cy="16.5" r="3.2"/><path d="M19.4 18.9 22 21.5"/></svg>)"},
        {AppAssets::icSearchMember,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><circle cx="9" cy="7.5" r="3.5"/><path d="M2.5 20c0-4 3-6.5 6.5-6.5 1.3 0 2.5.3 3.5.9"/>
<circle cx="17" cy="16.5" r="3.2"/><path d="M19.4 18.9 22 21.5"/></svg>)"},
        {AppAssets::icLeaflets,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><path d="M5 2.5h10l4 4v15H5z"/><path d="M15 2.5v4h4"/>
<path d="M8 10h8M8 13.5h8M8 17h5"/></svg>)"},
        {AppAssets::icFlyer,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><path d="M3 4h18v16H3z"/><path d="M3 9h18"/>
<path d="M7 13h4v4H7zM14 13h3M14 16h3"/></svg>)"},
        {AppAssets::icPriceNegotiation,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><path d="M12.5 2.5H21v8.5l-10 10-8.5-8.5z"/><circle cx="16.5" cy="7" r="1.5"/>
<path d="M8 13.5l3 3M10.5 11l3 3"/></svg>)"},
        {AppAssets::icReserved,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><rect x="3" y="7" width="18" height="14" rx="1.5"/>
<path d="M8 7V4.5h8V7"/><circle cx="12" cy="14" r="3.5"/><path d="M12 12.3V14l1.2 1"/></svg>)"},
        {AppAssets::icRemove,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><path d="M3.5 6h17M9 6V3.5h6V6"/><path d="M5.5 6l1.2 15h10.6L18.5 6"/>
<path d="M10 10v7M14 10v7"/></svg>)"},
        {AppAssets::icConfirmOrder,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><path d="M6 3h9l4 4v14H6z"/><path d="M9 9h6M9 12.5h6"/>
<path d="M9.5 17l2 2 4-4.5"/></svg>)"},
        {AppAssets::icMainMenu,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 24 24" fill="none" stroke="#000" stroke-width="1.6"
stroke-linejoin="round" stroke-linecap="round"><rect x="3" y="3" width="7.5" height="7.5" rx="1"/>
<rect x="13.5" y="3" width="7.5" height="7.5" rx="1"/><rect x="3" y="13.5" width="7.5" height="7.5" rx="1"/>
<rect x="13.5" y="13.5" width="7.5" height="7.5" rx="1"/></svg>)"},
        // The name is drawn from outlines, not from a font: the splash page
        // shows the logo before the fonts have been read.
        {AppAssets::logo,
         R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 240 87">
<rect x="2" y="8" width="71" height="71" rx="16" fill="#4FAAAF"/>
<path d="M18 30h39M37.5 30v32" stroke="#fff" stroke-width="9" stroke-linecap="round"/>
<path fill="#2E6F6F" d="M86.2 30.8L113.1 30.8L113.1 36.5L103.4 36.5L103.4 60L95.9 60L95.9 36.5L86.2 36.5L86.2 30.8
M130.3 35.8C128 35.8 126.2 36.6 124.9 38.3C123.7 40 123 42.4 123 45.5C123 48.5 123.7 50.9 124.9 52.6
C126.2 54.3 128 55.1 130.3 55.1C132.6 55.1 134.4 54.3 135.6 52.6C136.9 50.9 137.5 48.5 137.5 45.5
C137.5 42.4 136.9 40 135.6 38.3C134.4 36.6 132.6 35.8 130.3 35.8M130.3 30.3
C135 30.3 138.6 31.7 141.3 34.3C144 37 145.3 40.7 145.3 45.5C145.3 50.2 144 53.9 141.3 56.5
C138.6 59.2 135 60.6 130.3 60.6C125.6 60.6 121.9 59.2 119.3 56.5C116.6 53.9 115.3 50.2 115.3 45.5
C115.3 40.7 116.6 37 119.3 34.3C121.9 31.7 125.6 30.3 130.3 30.3M146.4 30.8L154 30.8L161.7 52.4
L169.4 30.8L177 30.8L166.2 60L157.2 60L146.4 30.8M180.8 30.8L188.3 30.8L188.3 60L180.8 60L180.8 30.8
M212 45.1L222.1 60L214.2 60L207.4 50L200.7 60L192.8 60L202.9 45.1L193.2 30.8L201 30.8L207.4 40.2
L213.8 30.8L221.7 30.8L212 45.1Z"/>
</svg>)"},
    };
    return sources;
}

// A grey frame with a crossed-out picture: what a product shows without a picture.
QImage notImagePicture() {
    // All coordinates below are pixels of this 256 by 256 square, with y growing downwards. A new
    // QImage has undefined pixels, so the fill that follows has to cover it before anything is
    // painted.
    QImage picture(256, 256, QImage::Format_ARGB32_Premultiplied);
    picture.fill(QColor(0xF0, 0xF0, 0xF0));
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink(0x9E, 0x9E, 0x9E);
    // The pen is centred on the outline, 4 pixels to each side, so the frame's ink spans x 44 to
    // 212 and y 60 to 196, leaving 52 to 204 by 68 to 188 free inside.
    painter.setPen(QPen(ink, 8));
    // Without a brush the frame stays hollow and the grey ground shows through.
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(48, 64, 160, 128), 12, 12);
    // From here shapes are filled and have no outline, so the hills and the disc keep exactly the
    // size of their coordinates.
    painter.setBrush(ink);
    painter.setPen(Qt::NoPen);
    QPainterPath hills;
    // Two peaks, at y 120 and 130, stand on a base line at y 180 with a dip to 150 between them.
    // The base runs from x 60 to 196, which leaves 8 pixels to the frame's ink at the left, the
    // right and below.
    hills.moveTo(60, 180);
    hills.lineTo(110, 120);
    hills.lineTo(140, 150);
    hills.lineTo(165, 130);
    hills.lineTo(196, 180);
    hills.closeSubpath();
    painter.drawPath(hills);
    // A disc of radius 12 reaches from y 86 to 110, so it clears the second peak at 130 by 20
    // pixels.
    painter.drawEllipse(QPointF(160, 98), 12, 12);
    // The pen was switched off for the filled shapes and must be set again, or the line would not
    // appear.
    painter.setPen(QPen(ink, 10, Qt::SolidLine, Qt::RoundCap));
    // At both ends x and y add up to 256, so the stroke runs at 45 degrees through the centre
    // (128, 128). It extends beyond the frame on both sides, which lets it read as a crossing-out
    // although it has the same colour.
    painter.drawLine(QPointF(40, 216), QPointF(216, 40));
    return picture;
}

}  // namespace

// An unknown path gives an empty array, which svgPixmap takes as its sign to draw nothing.
QByteArray AppAssets::svg(const QString& path) { return svgSources().value(path); }

// `size` is in logical pixels and `pixelRatio` tells how many device pixels each of them takes. An
// invalid `tint` leaves the drawing its own colours; a valid one replaces them all.
QPixmap AppAssets::svgPixmap(const QString& path, QSize size, const QColor& tint, qreal pixelRatio) {
    const QByteArray source = svg(path);
    // A size counts as empty when its width or height is zero or less; the caller then gets a null
    // pixmap.
    if (source.isEmpty() || size.isEmpty()) return {};
    QSvgRenderer renderer(source);
    // The image is made in device pixels: 24 by 24 at a ratio of 1.5 gives 36 by 36, so the
    // drawing is rendered sharp and not scaled up later.
    QImage image(size * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    // Clears the undefined pixels; the tint below also depends on untouched pixels having zero
    // alpha.
    image.fill(Qt::transparent);
    {
        // The inner block ends the painter before the image's pixel ratio is changed and the image
        // is converted.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // The drawing is stretched over the whole image, so a size with proportions other than the
        // view box's distorts it.
        renderer.render(&painter);
        if (tint.isValid()) {
            // SourceIn keeps the alpha already painted and takes only the colour from the fill. A
            // smoothed edge pixel at half opacity becomes the tint at half opacity, and empty
            // pixels stay empty. A drawing of several colours turns into a silhouette of one.
            painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
            painter.fillRect(image.rect(), tint);
        }
    }
    // Set after painting, so the steps above work in plain device pixels. From here the 36 pixel
    // image of the example reports itself as 24 logical pixels wide.
    image.setDevicePixelRatio(pixelRatio);
    return QPixmap::fromImage(image);
}

// Each call makes a new pixmap from the kept image, so the first request for a picture bears the
// cost of drawing it and later ones only that of the conversion.
QPixmap AppAssets::pixmap(const QString& path) {
    // Kept as images: a pixmap must not outlive the application object. The
    // logo is drawn from its SVG once, not at every paint.
    if (path == QLatin1String(imgLogo)) {
        // The requested path is imgLogo, while the drawing is stored under logo. The size follows
        // the view box: 414 / 240 * 87 is about 150, so the logo is not visibly distorted.
        static const QImage image = svgPixmap(logo, QSize(414, 150)).toImage();
        return QPixmap::fromImage(image);
    }
    // Any other path gives a null pixmap, including the icon paths, which are served by svgPixmap.
    if (path != QLatin1String(imgNotImage)) return {};
    static const QImage picture = notImagePicture();
    return QPixmap::fromImage(picture);
}

}  // namespace pos
