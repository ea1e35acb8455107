#include "presentation/pages/config_store_info/re_scan_confirm_buttons.h"

#include <utility>

#include <QHBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "generated/s.h"
#include "utils/qt_text.h"

namespace pos {

ReScanConfirmButtons::ReScanConfirmButtons(std::function<void()> onReScan, std::function<void()> onConfirm,
                                           QWidget* parent)
    : QWidget(parent), onConfirm_(std::move(onConfirm)) {
    CustomButtonParams reScan;
    reScan.label = text(S::current().config_store_info_subtitle_re_scan());
    reScan.iconAsset = QString::fromLatin1(AppAssets::icReload);
    reScan.iconAlignment = IconAlignment::end;
    reScan.onPressed = std::move(onReScan);
    reScan_ = new CustomButton(std::move(reScan));
    confirm_ = new CustomButton(CustomButtonParams{});

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(64);
    layout->addStretch();
    layout->addWidget(reScan_);
    layout->addWidget(confirm_);
    layout->addStretch();
}

void ReScanConfirmButtons::addLeading(QWidget* button) { static_cast<QHBoxLayout*>(layout())->insertWidget(1, button); }

void ReScanConfirmButtons::showConfirm(bool enabled, const QColor& labelColor) {
    CustomButtonParams confirm;
    confirm.label = text(S::current().button_title_confirmation());
    confirm.iconAsset = QString::fromLatin1(AppAssets::icConfigStore);
    confirm.iconAlignment = IconAlignment::end;
    confirm.enabled = enabled;
    confirm.foregroundColor = labelColor;
    if (enabled) confirm.onPressed = onConfirm_;
    confirm_->setParams(std::move(confirm));
}

}  // namespace pos
