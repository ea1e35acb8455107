#pragma once

#include <QByteArray>
#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace pos {

// The pictures the controls draw, built into the program and looked up by their
// asset path ("assets/icons/ic_back.svg").
class AppAssets {
public:
    static constexpr const char* icBack = "assets/icons/ic_back.svg";
    static constexpr const char* icConfigStore = "assets/icons/ic_config_store.svg";
    static constexpr const char* icClose = "assets/icons/ic_close.svg";
    static constexpr const char* icArrowDown = "assets/icons/ic_arrow_down.svg";
    static constexpr const char* icBarCode = "assets/icons/authentication/ic_bar_code.svg";
    // The main menu's options.
    static constexpr const char* icOpenProcess = "assets/icons/ic_open_process.svg";
    static constexpr const char* icRegisterSell = "assets/icons/ic_register_sell.svg";
    static constexpr const char* icClosingProcess = "assets/icons/ic_closing_process.svg";
    static constexpr const char* icCashInspection = "assets/icons/ic_cash_inspection.svg";
    static constexpr const char* icPractice = "assets/icons/ic_practice.svg";
    static constexpr const char* icSetting = "assets/icons/ic_setting.svg";
    static constexpr const char* icWithdrawalMoney = "assets/icons/ic_withdrawal_money.svg";
    // The opening and its check-in list.
    static constexpr const char* icCalendar = "assets/icons/ic_calendar.svg";
    static constexpr const char* icReload = "assets/icons/ic_reload.svg";
    static constexpr const char* icTickV = "assets/icons/ic_tick_v.svg";
    static constexpr const char* icTickX = "assets/icons/ic_tick_x.svg";
    // The cart table's delete button.
    static constexpr const char* icBin = "assets/icons/ic_bin.svg";
    // The checkout page: its app bar and its row of action buttons.
    static constexpr const char* icBackAppbar = "assets/icons/ic_back_appbar.svg";
    static constexpr const char* icSearchProduct = "assets/icons/ic_search_product.svg";
    static constexpr const char* icSearchMember = "assets/icons/ic_search_member.svg";
    static constexpr const char* icLeaflets = "assets/icons/ic_leaflets.svg";
    static constexpr const char* icFlyer = "assets/icons/ic_flyer.svg";
    static constexpr const char* icPriceNegotiation = "assets/icons/ic_price_negotiation.svg";
    static constexpr const char* icReserved = "assets/icons/ic_reserved.svg";
    static constexpr const char* icRemove = "assets/icons/ic_remove.svg";
    static constexpr const char* icConfirmOrder = "assets/icons/ic_confirm_order.svg";
    static constexpr const char* icMainMenu = "assets/icons/ic_main_menu.svg";
    static constexpr const char* logo = "assets/images/logo.svg";
    // The splash page's picture: the logo at 414 x 150.
    static constexpr const char* imgLogo = "assets/images/img_logo.png";
    static constexpr const char* imgNotImage = "assets/images/img_not_image.png";

    // The SVG source of an icon; empty for an unknown path.
    static QByteArray svg(const QString& path);

    // An SVG asset drawn at `size` (device-independent pixels) for the given
    // device pixel ratio; tinted in `tint` when it is valid. Null for an unknown path.
    static QPixmap svgPixmap(const QString& path, QSize size, const QColor& tint = QColor(), qreal pixelRatio = 1);

    // A raster asset (the missing-picture image, the splash page's logo); null for an unknown path.
    static QPixmap pixmap(const QString& path);
};

}  // namespace pos
