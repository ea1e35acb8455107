/*
 * Builds a row of two buttons whose second one stays blank and without an action until showConfirm
 * fills it. The constructor keeps the confirm callback in onConfirm_, and showConfirm hands the
 * button a whole new parameter set on each call, so label, icon, colour and action change
 * together.
 */
#include "presentation/pages/config_store_info/re_scan_confirm_buttons.h"

#include <utility>

#include <QHBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/buttons/custom_button.h"
#include "generated/s.h"
#include "utils/qt_text.h"

namespace pos {

namespace {

CustomButton* reScanButtonFor(std::function<void()> onReScan) {
    CustomButtonParams reScan;
    reScan.label = text(S::current().config_store_info_subtitle_re_scan());
    reScan.iconAsset = QString::fromLatin1(AppAssets::icReload);
    reScan.iconAlignment = IconAlignment::end;
    reScan.onPressed = std::move(onReScan);
    return new CustomButton(std::move(reScan));
}

}  // namespace

// Confirmation gets its label with its state (showConfirm).
ReScanConfirmButtons::ReScanConfirmButtons(std::function<void()> onReScan, std::function<void()> onConfirm,
                                           QWidget* parent)
    : DialogButtonRow(reScanButtonFor(std::move(onReScan)), new CustomButton(CustomButtonParams{}), kGap, parent),
      onConfirm_(std::move(onConfirm)) {}

// Index 1 leaves the layout's first item ahead of the new button. The cast relies on the base
// row's layout being a QHBoxLayout.
void ReScanConfirmButtons::addLeading(QWidget* button) { static_cast<QHBoxLayout*>(layout())->insertWidget(1, button); }

void ReScanConfirmButtons::showConfirm(bool enabled, const QColor& labelColor) {
    CustomButtonParams confirm;
    confirm.label = text(S::current().button_title_confirmation());
    confirm.iconAsset = QString::fromLatin1(AppAssets::icConfigStore);
    confirm.iconAlignment = IconAlignment::end;
    confirm.enabled = enabled;
    confirm.foregroundColor = labelColor;
    // Copied, not moved, so that a later call can enable the button again.
    if (enabled) confirm.onPressed = onConfirm_;
    confirmButton()->setParams(std::move(confirm));
}

}  // namespace pos
