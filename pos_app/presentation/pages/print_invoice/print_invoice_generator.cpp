/*
 * Turns the data of one receipt into the bytes of a PDF. The work has two phases: a composer
 * measures texts and pictures against the PDF device and stacks them down one continuous strip,
 * recording a vertical range and a draw function for each element; the strip is then cut into
 * pages and those draw functions run. While composing, a shared cursor holds the next free height,
 * so the order of the composing steps is the order on paper. Fonts, pictures or a layout that
 * cannot be used end the work with a ReceiptError, whereas a coupon picture that does not decode
 * is left out with a logged warning.
 */
#include "presentation/pages/print_invoice/print_invoice_generator.h"

#include <QBuffer>
#include <QFont>
#include <QFontInfo>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPainterPath>
#include <QPdfWriter>
#include <QTextLayout>
#include <QTextOption>

#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <string>
#include <utility>

#include "domain/dtos/product_dto.h"
#include "domain/utils/currency.h"
#include "generated/message_registry.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "presentation/pages/print_invoice/code128_symbol.h"
#include "presentation/pages/print_invoice/receipt_layout.h"

namespace pos {
namespace {

constexpr int kResolution = 1200;  // dots per inch of the drawing; the PDF itself is vectors
constexpr double kPixelsPerPoint = kResolution / 72.0;
// checkFonts compares the installed family with this exact string, so the name must be spelled as
// Qt reports it, not as a file or package is called.
const QString kFontFamily = QStringLiteral("Noto Sans CJK JP");

const QColor kTicketGrey(145, 147, 153);
const QColor kBorderGrey(108, 117, 125);

QString q(const std::string& text) { return QString::fromStdString(text); }

// The parts appended in turn: GCC 12 at -O3 takes `"(" + std::string(...)`
// for an overlapping copy (-Wrestrict) that cannot happen.
template <typename... Parts>
std::string joined(const Parts&... parts) {
    // The fold runs from the left, ((text += a) += b), so the parts land in argument order in the
    // one string.
    std::string text;
    (text += ... += parts);
    return text;
}

// Points to device pixels: at 1200 dots per inch one point is 1200 / 72, about 16.67 pixels. Page
// margins, hairlines and page heights go through here directly, since they are not subject to the
// design scale that u() applies.
double px(double points) { return points * kPixelsPerPoint; }
// Design units to device pixels.
double u(double units) { return px(units * PrintInvoiceGenerator::scale); }

// The size is given in design units and scaled as u() scales lengths, but left in points: the text
// layout converts points to pixels itself through the device's resolution. Passing u(units) here
// would apply that conversion twice.
QFont makeFont(QFont::Weight weight, double units) {
    QFont font(kFontFamily);
    font.setWeight(weight);
    font.setPointSizeF(units * PrintInvoiceGenerator::scale);
    font.setHintingPreference(QFont::PreferNoHinting);
    // The font's own glyphs, as its character map gives them: shaping swaps in
    // digit variants that have no character, which the PDF's text layer then
    // lacks. Japanese needs no shaping.
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

struct Styles {
    QFont base = makeFont(QFont::Normal, 30);
    QFont title = makeFont(QFont::Bold, 40);
    QFont medium = makeFont(QFont::Medium, 30);

    // Copies the style and changes its size alone, so weight, hinting and the no-shaping strategy
    // carry over to the PDF text.
    static QFont sized(const QFont& style, double units) {
        QFont font = style;
        font.setPointSizeF(units * PrintInvoiceGenerator::scale);
        return font;
    }
};

// A text laid out in lines no wider than a width; drawn at its top left.
struct Text {
    // Shared because a QTextLayout cannot be copied, while a Text is captured by value in draw
    // functions that run long after the method that measured it has returned. Copies therefore
    // point to the same finished layout, which must not be laid out again.
    std::shared_ptr<QTextLayout> layout;
    double width = 0;   // of its widest line
    double height = 0;  // of its lines

    // For centred text, x is the left edge of the width given to layOut, not of the visible
    // glyphs: the alignment is already inside the layout's lines. Sets the painter's pen, so a
    // caller that strokes shapes afterwards has to set its own again.
    void draw(QPainter& painter, double x, double y, const QColor& colour = Qt::black) const {
        painter.setPen(colour);
        layout->draw(&painter, QPointF(x, y));
    }
};

// Breaks the text into lines and measures them with the metrics of `device`, which must be the
// device it is later drawn on. With `maxLines` 0 the text takes as many lines as it needs;
// otherwise what follows the last permitted line is not laid out and so not drawn.
Text layOut(QPaintDevice* device, const std::string& content, const QFont& font, double maxWidth, int maxLines = 0,
            Qt::Alignment alignment = Qt::AlignLeft) {
    QString string = q(content);
    // QTextLayout does not break at a plain newline; the Unicode line separator is what forces a
    // new line inside one layout.
    string.replace(QLatin1Char('\n'), QChar::LineSeparator);
    Text text{std::make_shared<QTextLayout>(string, font, device)};
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(alignment);
    text.layout->setTextOption(option);
    text.layout->beginLayout();
    int lines = 0;
    while (maxLines == 0 || lines < maxLines) {
        QTextLine line = text.layout->createLine();
        if (!line.isValid()) break;
        // Callers compute widths by subtraction, which can reach zero or less; one pixel is the
        // floor, so that a line still has a width to break at.
        line.setLineWidth(std::max(maxWidth, 1.0));
        line.setPosition(QPointF(0, text.height));
        text.height += line.height();
        text.width = std::max(text.width, line.naturalTextWidth());
        ++lines;
    }
    text.layout->endLayout();
    // Without a line the text still claims one line's height of its font, so the rows below it do
    // not move up.
    if (lines == 0) text.height = QFontMetricsF(font, device).height();
    return text;
}

std::string money(int64_t amount) { return FormatMoneyInt::formatMoney(amount); }

// The order time in the display language: the date by the skeleton yMMMEd,
// two spaces, the time by the skeleton Hm ("2024年12月14日(土)  9:05").
// Printed with the time's own wall-clock digits, as the register wrote them:
// the formatter works on those digits in GMT, so no zone can move them.
std::string orderTimeText(const DateTime& time) {
    // The wall-clock parts are read as if they were UTC, and the formatter below is set to GMT, so
    // the two cancel out: 9:05 goes in and 9:05 comes out, whatever zone the machine or the time
    // has. Changing one of the two alone would shift the printed hour. Microseconds are divided by
    // 1000 because ICU's UDate counts milliseconds.
    const auto p = time.parts();
    const int64_t wholeMilliseconds =
        DateTime::utc(p.year, p.month, p.day, p.hour, p.minute, p.second, p.millisecond).microsecondsSinceEpoch() /
        1000;
    const std::string localeName = MessageRegistry::instance().defaultLocale();
    const icu::Locale locale(localeName.c_str());
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::DateTimePatternGenerator> patterns(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) throw ReceiptError("no date patterns for the locale " + localeName);
    // A skeleton names the wanted fields and the generator picks their order and separators for
    // the locale. ICU calls do nothing once the error code holds a failure, so one check after the
    // last call covers the whole chain.
    auto format = [&](const char* skeleton) {
        UErrorCode error = U_ZERO_ERROR;
        const icu::UnicodeString pattern = patterns->getBestPattern(icu::UnicodeString(skeleton), error);
        icu::SimpleDateFormat formatter(pattern, locale, error);
        formatter.setTimeZone(*icu::TimeZone::getGMT());
        icu::UnicodeString out;
        formatter.format(static_cast<UDate>(wholeMilliseconds), out);
        if (U_FAILURE(error)) throw ReceiptError("the order time cannot be formatted");
        std::string text;
        out.toUTF8String(text);
        return text;
    };
    return format("yMMMEd") + "  " + format("Hm");
}

// A percentage as the shortest decimal that reads back as the same number,
// with at least one digit after the point: 10 -> "10.0", 12.5 -> "12.5".
std::string percentText(double value) {
    char buffer[64];
    // Without a format argument to_chars gives the shortest text that reads back as the same
    // double, which fits well within 64 bytes. It writes 10 as "10", hence the ".0" added below; a
    // text with an exponent, or "inf" and "nan" (caught by the "n"), is left as it is.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, result.ptr);
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

QPen dottedPen(const QColor& colour) {
    QPen pen(colour, px(1));
    pen.setCapStyle(Qt::FlatCap);
    pen.setDashPattern({1, 1});  // in pen widths: 1 pt on, 1 pt off
    return pen;
}

// A dotted rule along the bottom of a box that ends at `bottom`.
ReceiptLayout::Draw dottedRule(double left, double width, double bottom, const QColor& colour = Qt::black) {
    // The pen is 1 pt wide and centred on its line, so the line is drawn half a point above
    // `bottom` and the stroke fills exactly the last point. That matches the range from y_ - px(1)
    // to y_ under which the blocks register their rules.
    return [=](QPainter& painter) {
        painter.setPen(dottedPen(colour));
        const double y = bottom - px(0.5);
        painter.drawLine(QPointF(left, y), QPointF(left + width, y));
    };
}

// For pictures built into the program: one that cannot be read stops the receipt, unlike a
// coupon's picture, which decodePicture lets go.
QImage loadAsset(const QString& path) {
    QImage image(path);
    if (image.isNull()) throw ReceiptError("the picture " + path.toStdString() + " cannot be read");
    return image;
}

void checkFonts(const Styles& styles) {
    // Qt silently substitutes another family when the requested one is missing. QFontInfo tells
    // the family really matched, so the receipt is refused here rather than printed with other
    // metrics or without its Japanese glyphs.
    for (const QFont* font : {&styles.base, &styles.title, &styles.medium}) {
        if (QFontInfo(*font).family() != kFontFamily) {
            throw ReceiptError("the font " + kFontFamily.toStdString() + " is not installed (fonts-noto-cjk)");
        }
    }
}

// Lays the receipt out block by block down a strip of the content's width.
class Composer {
public:
    // Keeps the device and the data by pointer and reference, so both must outlive the composer.
    // The device needs its final resolution by now, because texts are measured against it. The
    // fonts are checked before anything is laid out.
    Composer(QPaintDevice* device, const ReceiptData& data)
        : device_(device),
          data_(data),
          left_(px(PrintInvoiceGenerator::marginPage)),
          width_(px(PrintInvoiceGenerator::widthPage - 2 * PrintInvoiceGenerator::marginPage)) {
        checkFonts(styles_);
    }

    // Good for one call: y_ is not set back and the layout is moved out at the end. The blocks
    // must stay in this order, as each one starts at the height the one before it left in y_. The
    // last y_ is handed to the layout separately because it can lie below the last drawn element,
    // where there is only blank space.
    ReceiptLayout compose() {
        header();
        y_ += u(35);
        title();
        productLines();
        totals();
        payment();
        receivedAndChange();
        points();
        taxLegendAndBarcode();
        closingLines();
        tickets();
        layout_.reach(y_);
        return std::move(layout_);
    }

private:
    const S& s() const { return S::current(); }

    // A text at (x, y_) over `maxWidth`; moves y_ below it.
    void textLine(const std::string& content, const QFont& font, double x, double maxWidth,
                  Qt::Alignment alignment = Qt::AlignLeft) {
        const Text text = layOut(device_, content, font, maxWidth, 0, alignment);
        const double top = y_;
        layout_.add(top, top + text.height, [text, x, top](QPainter& p) { text.draw(p, x, top); });
        y_ += text.height;
    }

    // A row with a text at the left and one at the right end, centred on
    // each other; the left one wraps before the right one.
    void spreadRow(const std::string& leftText, const std::string& rightText, double x, double width,
                   const QFont& leftFont, const QFont& rightFont) {
        // The right text is measured first at the full width, and the left one gets what remains
        // less a gap of 10 units. For a row 500 units wide with a value of 120, the label wraps at
        // 370. The label's width has a floor of 10 units, so a very wide value leaves it a narrow
        // column instead of none.
        const Text right = layOut(device_, rightText, rightFont, width);
        const Text left = layOut(device_, leftText, leftFont, std::max(width - right.width - u(10), u(10)));
        const double height = std::max(left.height, right.height);
        const double top = y_;
        const double rightX = x + width - right.width;
        layout_.add(top, top + height, [=](QPainter& p) {
            left.draw(p, x, top + (height - left.height) / 2);
            right.draw(p, rightX, top + (height - right.height) / 2);
        });
        y_ += height;
    }

    void header() {
        layout_.beginBlock();
        const StoreDto& store = data_.store;
        const OrderDto& order = data_.order;
        y_ += u(35);
        const QImage logo = loadAsset(QStringLiteral(":/assets/images/invoice_logo.png"));
        const double boxHeight = u(86);
        // The smaller of the two ratios fits the logo inside the box without distorting it; the
        // space left over in the other direction is split evenly by the centring below. The cursor
        // moves by the full box height whatever the logo's shape, so the lines below stay put.
        const double fit = std::min(width_ / logo.width(), boxHeight / logo.height());
        const QRectF logoRect(left_ + (width_ - logo.width() * fit) / 2, y_ + (boxHeight - logo.height() * fit) / 2,
                              logo.width() * fit, logo.height() * fit);
        layout_.add(y_, y_ + boxHeight, [logo, logoRect](QPainter& p) { p.drawImage(logoRect, logo); });
        y_ += boxHeight + u(35);

        textLine(store.nameRM.value_or(""), styles_.base, left_, width_);
        y_ += u(20);
        textLine(store.info(), styles_.base, left_, width_);
        y_ += u(20);
        textLine(s().phone_number_title() + " " + store.phoneRM.value_or(""), styles_.base, left_, width_);
        y_ += u(20);
        // A sale without a stored order time shows the time of printing instead.
        textLine(orderTimeText(order.orderTimeRM.value_or(data_.printedAt)), styles_.medium, left_, width_);
        y_ += u(20);
        textLine(s().registration_code_title() + " " + store.registrationCodeRM.value_or(""), styles_.base, left_,
                 width_);
        y_ += u(20);

        // Two texts 10 pt apart, the second on a line of its own when both do not fit.
        const Text pos = layOut(device_, s().pos_id_title() + " " + order.posNameRM.value_or(""), styles_.base, width_);
        const Text employee =
            layOut(device_, s().employee_name_title() + " " + order.userNameRM.value_or(""), styles_.base, width_);
        const double top = y_;
        // Both texts were measured at the full width, so their widths are those of their widest
        // lines. They share a row if these and the 10 pt gap fit; in the other case they are
        // stacked without extra space between them.
        if (pos.width + px(10) + employee.width <= width_) {
            const double height = std::max(pos.height, employee.height);
            const double x = left_;
            const double secondX = left_ + pos.width + px(10);
            layout_.add(top, top + height, [=](QPainter& p) {
                pos.draw(p, x, top);
                employee.draw(p, secondX, top);
            });
            y_ += height;
        } else {
            const double x = left_;
            const double secondTop = top + pos.height;
            layout_.add(top, secondTop + employee.height, [=](QPainter& p) {
                pos.draw(p, x, top);
                employee.draw(p, x, secondTop);
            });
            y_ = secondTop + employee.height;
        }
    }

    void title() {
        layout_.beginBlock();
        textLine(s().invoice_title(), Styles::sized(styles_.medium, 45), left_, width_, Qt::AlignHCenter);
    }

    void productLines() {
        layout_.beginBlock();
        y_ += u(31);
        for (const auto& line : data_.lines) {
            // The entity is dereferenced without a check, so a receipt line must carry its
            // product.
            const CartItemEntity& row = *line.product;
            const int64_t quantity = row.quantity();
            const int64_t unitPrice = row.sellPrice();

            // ★ | name | amount | tax mark, top-aligned.
            const std::string taxMark = row.product()->taxPercentage() == 8   ? s().tax_8()
                                        : row.product()->taxPercentage() == 0 ? s().tax_0()
                                                                              : std::string();
            // A row that is not marked still gets an empty star text, and the columns are placed
            // by fixed widths, so names start at the same x with or without the star.
            const Text star = layOut(device_, row.isPharmacy() ? "★" : "", styles_.base, u(20));
            const Text amount = layOut(device_, s().currency() + money(quantity * unitPrice), styles_.base, width_);
            const Text tax = layOut(device_, taxMark, styles_.base, u(35), 1);
            const double nameX = left_ + u(20) + u(10);
            // The columns add up to the content's width: 20 for the star, 10 gap, the name, 10
            // gap, the amount, 10 gap, 35 for the tax mark. The name absorbs whatever the amount
            // leaves, which puts the amount's right edge 45 units from the right side. A change to
            // one column has to be made in nameX, taxX and the coupon rows too.
            const double nameWidth = width_ - u(20) - u(10) - u(10) - amount.width - u(10) - u(35);
            const Text name = layOut(device_, row.name14(), styles_.base, std::max(nameWidth, u(10)));
            const double amountX = nameX + nameWidth + u(10);
            const double taxX = left_ + width_ - u(35);
            const double top = y_;
            const double height = std::max({star.height, name.height, amount.height, tax.height});
            const double starX = left_;
            layout_.add(top, top + height, [=](QPainter& p) {
                star.draw(p, starX, top);
                name.draw(p, nameX, top);
                amount.draw(p, amountX, top);
                tax.draw(p, taxX, top);
            });
            y_ += height + u(10);

            // For a single piece the amount already is the unit price; from two pieces on, a line
            // such as "(3", the unit text, "100)" tells how 300 came about.
            if (quantity >= 2) {
                textLine(joined("(", std::to_string(quantity), s().pcs_unit(), money(unitPrice), ")"), styles_.base,
                         left_ + u(30), width_ - u(30));
                y_ += u(10);
            }
            for (const auto& coupon : line.coupons) {
                // One pair of brackets spans the row: the name's text opens it and the value's
                // text closes it, so the two have to change together.
                const Text value = layOut(device_, joined("-", money(coupon.couponValue), ")"), styles_.base, width_);
                // The 45 units kept at the right are the tax column and its gap (35 + 10), so a
                // coupon's value ends at the same x as the product amounts above it.
                const double couponNameWidth = width_ - u(30) - u(10) - value.width - u(45);
                const Text couponName =
                    layOut(device_, "(" + coupon.name, styles_.base, std::max(couponNameWidth, u(10)));
                const double rowTop = y_;
                const double rowHeight = std::max(value.height, couponName.height);
                const double nameLeft = left_ + u(30);
                const double valueLeft = nameLeft + couponNameWidth + u(10);
                layout_.add(rowTop, rowTop + rowHeight, [=](QPainter& p) {
                    couponName.draw(p, nameLeft, rowTop + (rowHeight - couponName.height) / 2);
                    value.draw(p, valueLeft, rowTop + (rowHeight - value.height) / 2);
                });
                y_ += rowHeight + u(10);
            }
        }
        y_ += u(37);
        layout_.add(y_ - px(1), y_, dottedRule(left_, width_, y_));
    }

    void totals() {
        layout_.beginBlock();
        const OrderDto& order = data_.order;
        const double x = left_ + u(30);
        const double width = width_ - u(30) - u(24);
        y_ += u(28);

        // Three texts spread across the width, the middle one midway.
        const Text first = layOut(device_, s().payment_title(), styles_.title, width);
        const Text middle =
            layOut(device_, std::to_string(order.totalQuantityRM) + s().total_number_products(), styles_.base, width);
        const Text last = layOut(device_, s().currency() + money(order.finalBill()), styles_.title, width);
        // Half the space the three texts leave goes on either side of the middle one. With a width
        // of 1000 and texts of 200, 100 and 300 the gap is 200, so the middle text starts at 400
        // and the last at 700. The floor of zero keeps the middle text from sliding back over the
        // first.
        const double gap = std::max(0.0, (width - first.width - middle.width - last.width) / 2);
        const double top = y_;
        const double height = std::max({first.height, middle.height, last.height});
        const double middleX = x + first.width + gap;
        const double lastX = x + width - last.width;
        layout_.add(top, top + height, [=](QPainter& p) {
            first.draw(p, x, top + (height - first.height) / 2);
            middle.draw(p, middleX, top + (height - middle.height) / 2);
            last.draw(p, lastX, top + (height - last.height) / 2);
        });
        y_ += height;

        const QFont& base = styles_.base;
        y_ += u(20);
        // An amount the order does not hold is printed as zero, so both tax rates appear on the
        // receipt even when one has no products. In the VAT rows the label opens the bracket and
        // the value closes it.
        spreadRow(s().tax("8%"), s().currency() + money(order.billForProductsWithTax8RM.value_or(0)), x, width, base,
                  base);
        y_ += u(10);
        spreadRow(" (" + s().vat_title(), s().currency() + money(order.tax8Value()) + ")", x, width, base, base);
        y_ += u(10);
        spreadRow(s().tax("10%"), s().currency() + money(order.billForProductsWithTax10RM.value_or(0)), x, width, base,
                  base);
        y_ += u(10);
        spreadRow(" (" + s().vat_title(), s().currency() + money(order.tax10Value()) + ")", x, width, base, base);
        y_ += u(15);
        layout_.add(y_ - px(1), y_, dottedRule(left_, width_, y_));
    }

    // The frame of the payment, change and points blocks: rows of a label at
    // the left and a value at the right end.
    template <typename Rows>
    void framedRows(double paddingTop, double paddingBottom, Rows rows) {
        // `rows` is called between the two paddings and is expected to move y_ itself as it adds
        // rows; the rule is then placed at wherever y_ has got to. It receives the left edge and
        // width inside the insets, 30 units at the left and 24 at the right, the same as in
        // totals().
        layout_.beginBlock();
        y_ += u(paddingTop);
        rows(left_ + u(30), width_ - u(30) - u(24));
        y_ += u(paddingBottom);
        layout_.add(y_ - px(1), y_, dottedRule(left_, width_, y_));
    }

    void row(const std::string& label, const std::string& value, double x, double width) {
        spreadRow(label, value, x, width, styles_.base, styles_.base);
    }

    void payment() {
        const OrderDto& order = data_.order;
        framedRows(38, 50, [&](double x, double width) {
            y_ += u(20);
            row(s().point(), money(order.usedPoint()) + "P", x, width);
            y_ += u(10);
            const std::string received = s().currency() + money(order.receivedMoneyRM.value_or(0));
            // The received amount is labelled as a debt for an incomplete order and with the
            // payment method for a complete one. Another status gets no such row, though the gap
            // above it has already been added.
            if (order.statusRM == OrderStatus::incomplete) {
                row(s().debit(), received, x, width);
            } else if (order.statusRM == OrderStatus::complete) {
                row(order.paymentMethodNameRM.value_or(""), received, x, width);
            }
            const std::string serial = order.debitCreditCardSerialRM.value_or("");
            // Prints the last four characters behind a fixed mask: "12345678" becomes "xxxx xxxx
            // xxxx 5678". The length check keeps substr in range and leaves the row out for a
            // serial of four characters or fewer, which would otherwise appear in full.
            if (serial.size() >= 5) {
                y_ += u(10);
                row(s().visa(), "xxxx xxxx xxxx " + serial.substr(serial.size() - 4), x, width);
            }
        });
    }

    void receivedAndChange() {
        const OrderDto& order = data_.order;
        // Points count one yen each.
        const int64_t received = order.receivedMoneyRM.value_or(0) + order.usedPoint();
        // With 1000 received, 200 points used and a bill of 1100, the total received is 1200 and
        // the change 100. The points have to be in both rows, or the change would come out too low
        // by their number.
        framedRows(34, 31, [&](double x, double width) {
            y_ += u(20);
            row(s().total_received(), s().currency() + money(received), x, width);
            y_ += u(10);
            row(s().change(), s().currency() + money(received - order.finalBill()), x, width);
        });
    }

    void points() {
        const OrderDto& order = data_.order;
        framedRows(17, 34, [&](double x, double width) {
            y_ += u(20);
            row(s().return_point(), money(order.returnPoint()) + "P", x, width);
            y_ += u(10);
            row(s().current_point(), money(order.currentPointRM.value_or(0)) + "P", x, width);
        });
    }

    // Bars of `code` across (x, width) from y_, `barHeight` high, and the code
    // centred `textGap` below them.
    void barcode(const std::string& code, double x, double width, double barHeight, double textGap, const QFont& font) {
        // An empty code is not passed to the encoder: it gives a symbol without bars, and the
        // barcode's height stays reserved. Bar positions and widths are fractions of the whole
        // symbol, so multiplying by `width` stretches it to the space given.
        const auto symbol = code.empty() ? Code128Symbol{} : Code128Symbol::encode(code);
        const double top = y_;
        layout_.add(top, top + barHeight, [symbol, x, width, top, barHeight](QPainter& p) {
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            for (const auto& bar : symbol.bars) {
                p.drawRect(QRectF(x + bar.x * width, top, bar.width * width, barHeight));
            }
        });
        y_ += barHeight + textGap;
        textLine(code, font, x, width, Qt::AlignHCenter);
    }

    void taxLegendAndBarcode() {
        layout_.beginBlock();
        const double x = left_ + u(5);
        const double width = width_ - u(10);
        y_ += u(24);
        textLine(s().label_tax_description(), styles_.base, x, width);
        y_ += u(35);
        barcode(data_.order.codeRM.value_or(""), x + u(32), width - u(64), u(126), u(11), styles_.base);
        y_ += u(34);
        layout_.add(y_ - px(1), y_, dottedRule(left_, width_, y_));
    }

    void closingLines() {
        layout_.beginBlock();
        y_ += u(29);
        textLine(s().tovix_title_bottom(), styles_.base, left_, width_, Qt::AlignHCenter);
        textLine(s().thank_you(), styles_.base, left_, width_, Qt::AlignHCenter);
        y_ += u(31);
    }

    void tickets() {
        // The block is opened before the check for coupons, and the tickets all go into this one
        // block, since neither cutLine nor ticket opens another.
        layout_.beginBlock();
        if (data_.issuedCoupons.empty()) return;
        const QImage scissors = loadAsset(QStringLiteral(":/assets/images/scissors.png"));
        for (std::size_t i = 0; i < data_.issuedCoupons.size(); ++i) {
            cutLine(scissors);
            // The list of pictures may be shorter than that of coupons; a missing entry counts as
            // no picture. The conditional yields a temporary copy, whose life the reference
            // extends to the end of the loop's pass.
            const auto& bytes = i < data_.couponPictures.size() ? data_.couponPictures[i] : std::nullopt;
            ticket(data_.issuedCoupons[i], bytes ? decodePicture(data_.issuedCoupons[i], *bytes) : QImage());
        }
    }

    static QImage decodePicture(const CouponDto& coupon, const std::string& bytes) {
        // The result may be a null image; ticket() tests for that and gives the name the picture's
        // room.
        QImage picture = QImage::fromData(QByteArray::fromStdString(bytes));
        // A receipt is never lost for want of a picture.
        if (picture.isNull())
            debugLog()->warn("coupon {}: its picture does not decode; printed without it", coupon.code());
        return picture;
    }

    void cutLine(const QImage& scissors) {
        const double icon = u(32);
        // The line, a gap of 7 units and the icon of 32 together fill the content's width.
        const double lineWidth = width_ - u(7) - icon;
        const double top = y_;
        const double x = left_;
        const double iconX = left_ + lineWidth + u(7);
        layout_.add(top, top + icon, [=](QPainter& p) {
            // A box 1 pt high, centred on the icon, with a dotted bottom border.
            dottedRule(x, lineWidth, top + (icon + px(1)) / 2, kTicketGrey)(p);
            p.drawImage(QRectF(iconX, top, icon, icon), scissors);
        });
        y_ += icon;
    }

    // Measures the whole ticket first and registers it as a single element, because the frame is
    // drawn first and its height depends on all the content. Measuring and drawing walk through
    // the same distances separately, so a spacing changed in one part must be changed in the
    // other.
    void ticket(const CouponDto& coupon, const QImage& picture) {
        const double border = u(5);
        const double radius = u(30);
        const double x = left_ + u(10);
        const double width = width_ - u(20);
        y_ += u(49);
        const double top = y_;

        // Band title on the ticket's grey.
        const QFont bandFont = Styles::sized(styles_.title, 40);
        const Text band =
            layOut(device_, s().discount_coupon_title(), bandFont, width - 2 * border, 0, Qt::AlignHCenter);
        const double bandTop = top + border + u(25);
        const double cardTop = bandTop + band.height + u(15);

        // The card's content, from the top of its padding.
        const double cardX = x + border;
        const double cardWidth = width - 2 * border;
        const double innerX = cardX + border + u(38);
        const double innerWidth = cardWidth - 2 * border - u(38) - u(38);
        const double pictureWidth = picture.isNull() ? 0 : u(108);
        const double pictureHeight = u(97);
        // With a picture the name gives up 146 units, 108 for the picture and 38 for the gap;
        // without one it takes the full inner width.
        const double nameWidth = innerWidth - (picture.isNull() ? 0 : u(38) + pictureWidth);
        // Three lines at most: the rest of a longer name is not printed, which bounds the height
        // of this row.
        const Text name = layOut(device_, coupon.name(), styles_.base, std::max(nameWidth, u(10)), 3);
        const double rowHeight = std::max(name.height, picture.isNull() ? 0 : pictureHeight);

        const bool amount = coupon.isAmountCoupon();
        const std::string valueText =
            amount ? FormatMoney::formatMoney(coupon.discountAmount()) : percentText(coupon.discountAmount());
        const std::string unitText = s().coupon_discount(amount ? s().yen() : std::string("%"));
        const Text value = layOut(device_, valueText, Styles::sized(styles_.title, 96), innerWidth);
        const Text unit = layOut(device_, unitText, styles_.base, innerWidth);
        // Value and unit share a line if they fit with 31 units between them; otherwise the unit
        // goes below and both heights count. The draw function uses this same flag, so the
        // reserved height matches what is drawn.
        const bool oneLine = value.width + u(31) + unit.width <= innerWidth;
        const double discountHeight = oneLine ? std::max(value.height, unit.height) : value.height + unit.height;

        const QFont codeFont = Styles::sized(styles_.base, 17);
        const Text codeText = layOut(device_, coupon.code(), codeFont, innerWidth - u(48), 0, Qt::AlignHCenter);
        const QFont noteFont = Styles::sized(styles_.base, 20);
        std::vector<Text> notes;
        double notesHeight = 0;
        for (const std::string& note : {s().note(), s().note_1(), s().note_2(), s().note_3()}) {
            notes.push_back(layOut(device_, note, noteFont, innerWidth));
            notesHeight += notes.back().height;
        }
        const double barcodeHeight = u(80) + u(6) + codeText.height;
        // The sum of the vertical steps that y takes in the draw function, apart from the discount
        // area. A step added there and not here would push the notes into the card's bottom
        // padding or past it.
        const double fixedHeight = rowHeight + u(25) + px(1) + barcodeHeight + u(21) + notesHeight;

        // The ticket is 650 units high; the discount takes what the card has
        // left, and a ticket whose content needs more grows rather than clip.
        const double cardPaddingTop = border + u(43);
        const double cardPaddingBottom = u(36) + border;
        double ticketHeight = u(650);
        // What remains of the standard height below the band and above the ticket's bottom border.
        // Say it is 500 units: with paddings of 48 and 41 and 300 of fixed content, 111 are left
        // for the discount. A discount needing 96 gets the 111 and the card stays at 500; one
        // needing 150 makes the card 539 and the ticket 689.
        double cardHeight = top + ticketHeight - border - cardTop;
        const double discountArea =
            std::max(discountHeight, cardHeight - cardPaddingTop - cardPaddingBottom - fixedHeight);
        cardHeight = cardPaddingTop + fixedHeight + discountArea + cardPaddingBottom;
        ticketHeight = cardTop + cardHeight + border - top;

        const auto symbol = Code128Symbol::encode(coupon.code());
        const double innerTop = cardTop + cardPaddingTop;
        // Captured by value, since this runs after ticket() has returned. The painter's changed
        // hints, pens and brushes do not reach later elements, because generatePdf saves and
        // restores the painter around each one.
        layout_.add(top, top + ticketHeight, [=](QPainter& p) {
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(QPen(kBorderGrey, border));
            p.setBrush(kTicketGrey);
            // A stroke is centred on its outline, so the rectangle is inset by half the border on
            // each side; the outer edge of the frame then falls exactly on the ticket's bounds.
            // The card below follows the same rule.
            p.drawRoundedRect(QRectF(x + border / 2, top + border / 2, width - border, ticketHeight - border), radius,
                              radius);
            band.draw(p, x + border, bandTop, Qt::white);
            // Drawing the band's title has set the pen to white, so the border's pen is set again
            // before the card is framed.
            p.setPen(QPen(kBorderGrey, border));
            p.setBrush(Qt::white);
            p.drawRoundedRect(QRectF(cardX + border / 2, cardTop + border / 2, cardWidth - border, cardHeight - border),
                              radius, radius);

            double y = innerTop;
            name.draw(p, innerX, y + (rowHeight - name.height) / 2);
            if (!picture.isNull()) {
                // Scaled to cover the box, the overflow cut off at the edges.
                const QRectF box(innerX + nameWidth + u(38), y + (rowHeight - pictureHeight) / 2, pictureWidth,
                                 pictureHeight);
                // The larger ratio makes the picture cover the box, and `source` is the centred
                // part of it that shows. A picture of 400 by 200 in a box of 108 by 97 has ratios
                // 0.27 and 0.485; at 0.485 about 223 by 200 of its pixels are shown, starting some
                // 89 from the left.
                const double cover = std::max(box.width() / picture.width(), box.height() / picture.height());
                const QSizeF shown(box.width() / cover, box.height() / cover);
                const QRectF source((picture.width() - shown.width()) / 2, (picture.height() - shown.height()) / 2,
                                    shown.width(), shown.height());
                p.drawImage(box, picture, source);
            }
            y += rowHeight + u(25);
            dottedRule(innerX, innerWidth, y + px(1), kTicketGrey)(p);
            y += px(1);
            if (oneLine) {
                const double line = std::max(value.height, unit.height);
                // Both texts end at the same bottom edge, so the small unit stands at the foot of
                // the large value rather than at its top.
                value.draw(p, innerX, y + line - value.height);
                unit.draw(p, innerX + value.width + u(31), y + line - unit.height);
            } else {
                value.draw(p, innerX, y);
                unit.draw(p, innerX, y + value.height);
            }
            // Moves by the whole area, not by the height of the texts, so the spare room of a
            // standard ticket lies between the discount and the barcode.
            y += discountArea;
            const double barX = innerX + u(24);
            const double barWidth = innerWidth - u(48);
            p.setPen(Qt::NoPen);
            p.setBrush(Qt::black);
            for (const auto& bar : symbol.bars) {
                p.drawRect(QRectF(barX + bar.x * barWidth, y, bar.width * barWidth, u(80)));
            }
            codeText.draw(p, barX, y + u(80) + u(6));
            y += barcodeHeight + u(21);
            for (const auto& note : notes) {
                note.draw(p, innerX, y);
                y += note.height;
            }
        });
        y_ = top + ticketHeight + u(49);
    }

    QPaintDevice* device_;
    const ReceiptData& data_;
    Styles styles_;
    double left_;
    double width_;
    // Device pixels from the top of the strip, not of a page; pages are cut out of the strip
    // later.
    double y_ = 0;
    ReceiptLayout layout_;
};

// Takes a height in device pixels. The small amount subtracted before rounding up absorbs
// floating-point noise: 300.0000001 points stay 300 instead of becoming 301. ExactMatch keeps Qt
// from replacing the size with a similar standard paper size, and a height of at least one point
// keeps the page valid.
QPageLayout pageOf(double heightPixels) {
    // Page sizes are whole points in the PDF; a page is rounded up, never cut.
    const double height = std::ceil(heightPixels / kPixelsPerPoint - 1e-6);
    return QPageLayout(QPageSize(QSizeF(PrintInvoiceGenerator::widthPage, std::max(height, 1.0)), QPageSize::Point,
                                 QString(), QPageSize::ExactMatch),
                       QPageLayout::Portrait, QMarginsF(0, 0, 0, 0), QPageLayout::Point);
}

// Qt writes page sizes in whole points; the width is set back to its exact
// value in place. Both texts are equally long, so the file's table of object
// offsets stays right.
void exactWidth(QByteArray& pdf) {
    // The search text depends on how Qt formats the page box; if that differs, nothing is replaced
    // and the pages keep the whole-point width. The replacement covers each page of the file. The
    // assertion ties the literal to widthPage, so changing the page width fails the build until
    // both texts are adapted.
    const QByteArray written = "/MediaBox [0 0 164.000000 ";
    const QByteArray exact = "/MediaBox [0 0 164.409449 ";
    static_assert(PrintInvoiceGenerator::widthPage > 164.409 && PrintInvoiceGenerator::widthPage < 164.4095);
    pdf.replace(written, exact);
}

}  // namespace

QByteArray PrintInvoiceGenerator::generatePdf(const ReceiptData& data) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        // The inner scope destroys the painter and the writer before the buffer is closed and its
        // bytes are used.
        QPdfWriter writer(&buffer);
        // Must come before the composer is made: texts are measured against the writer, and px()
        // assumes exactly this resolution.
        writer.setResolution(kResolution);
        writer.setCreator(QStringLiteral("pos_register"));
        writer.setTitle(QStringLiteral("Document"));

        Composer composer(&writer, data);
        const ReceiptLayout layout = composer.compose();
        std::vector<ReceiptLayout::Page> pages;
        try {
            // The layout's own error is turned into a ReceiptError, so callers have one type to
            // handle for a receipt that cannot be made.
            pages = layout.paginate(px(maxPageHeight), maxPagesPerBlock);
        } catch (const ReceiptLayoutError& e) {
            throw ReceiptError(e.what());
        }

        // The first page's size has to be set before the painter starts, as starting it opens that
        // page. For the later pages the size is set just before newPage(), which applies it.
        writer.setPageLayout(pageOf(pages.front().height));
        QPainter painter(&writer);
        if (!painter.isActive()) throw ReceiptError("the PDF document cannot be started");
        for (std::size_t i = 0; i < pages.size(); ++i) {
            if (i > 0) {
                writer.setPageLayout(pageOf(pages[i].height));
                writer.newPage();
            }
            painter.save();
            // Elements draw at strip coordinates; shifting by the page's top brings its part of
            // the strip to the top of the page.
            painter.translate(0, -pages[i].top);
            for (const auto* element : pages[i].elements) {
                painter.save();
                element->draw(painter);
                painter.restore();
            }
            painter.restore();
        }
        // Ending the painter completes the document in the buffer; until then the bytes are not a
        // whole PDF.
        painter.end();
    }
    buffer.close();
    if (bytes.isEmpty()) throw ReceiptError("the PDF document is empty");
    // Done on the finished bytes, as the page boxes are written by Qt itself.
    exactWidth(bytes);
    return bytes;
}

}  // namespace pos
