/*
 * Shows the chosen store in a box that acts as a button and opens a paged search over it. A mouse
 * release on the box goes through eventFilter to openPicker; the store tapped in the popup comes
 * back through a callback that updates the text and then tells the owner. Closing the popup
 * without a choice changes nothing. The popup works on the field's own search_, so the field has
 * to outlive it and is given as its parent.
 */
#include "presentation/pages/config_store_info/list_store_text_field.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

#include "design_system_widgets/app_assets.h"
#include "design_system_widgets/image_search_view.h"
#include "design_system_widgets/require_widget.h"
#include "design_system_widgets/styled_label.h"
#include "design_system_widgets/text_fields/input_box.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "utils/theme/app_theme.h"
#include "utils/theme/text_style.h"
#include "utils/theme/theme_colors.h"

namespace pos {
namespace {

constexpr int kFieldHeight = 56;
constexpr int kLogoWidth = 64;

// An absent value and an empty one both become an empty string.
QString textOf(const std::optional<std::string>& value) { return QString::fromStdString(value.value_or("")); }

}  // namespace

ListStoreItem::ListStoreItem(const StoreDto& store, QWidget* parent) : QWidget(parent) {
    setObjectName(keyOf(store));
    const TextStyles styles = TextStyles::textStyles(AppTheme::current());
    auto* logo = new ImageSearchView(kLogoWidth, textOf(store.logoUrl));
    logo->setFixedSize(kLogoWidth, kLogoWidth);
    auto* code = new StyledLabel(textOf(store.storeCodeRM), styles.titleMedium);
    auto* kana = new StyledLabel(textOf(store.nameKanaRM), styles.titleMedium);
    auto* address = new StyledLabel(QString::fromStdString(store.info()), styles.bodySmall);

    auto* names = new QVBoxLayout;
    names->setSpacing(5);
    names->addWidget(kana);
    names->addWidget(address);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(16, 8, 16, 8);
    layout->setSpacing(16);
    layout->addWidget(logo);
    // The code gets one part and the names four, so the code takes about a fifth of the width left
    // beside the logo.
    layout->addWidget(code, 1);
    layout->addLayout(names, 4);
}

// The id keeps stores of the same name apart: "Ueno" with id 12 gives "Ueno-12", no name gives
// "-12", and neither gives "--1".
QString ListStoreItem::keyOf(const StoreDto& store) {
    return textOf(store.nameRM) + QStringLiteral("-") + QString::number(store.id());
}

ListSearchResult::ListSearchResult(const QString& term, PagedSearchCubit<StoreDto>& search, QWidget* parent)
    : PagedSearchPopup(
          {.term = term, .emptyText = {}, .height = kHeight}, search,
          [](const StoreDto& store) { return new ListStoreItem(store); }, parent) {}

void ListSearchResult::openOver(QWidget* field, Done done) {
    // The field's box is its last kFieldHeight pixels.
    openOverAt(field, field->height() - kFieldHeight, std::move(done));
}

ListStoreTextField::ListStoreTextField(StorePages pages, BackgroundCalls calls, Chosen chosen, QWidget* parent)
    : QWidget(parent), search_(std::move(pages), std::move(calls)), chosen_(std::move(chosen)) {
    const ThemeData& theme = AppTheme::current();
    const TextStyles styles = TextStyles::textStyles(theme);
    const S& s = S::current();
    auto* label = new StyledLabel(QString::fromStdString(s.config_store_info_subtitle_store()),
                                  FontWeights::bold(styles.titleLarge.withSize(26)));
    label->setMinimumWidth(kSetupLabelWidth);

    auto* box = new InputBox;
    box->setFixedHeight(kFieldHeight);
    box->setCursor(Qt::PointingHandCursor);
    // The box has no tap handling of its own here, so its events are watched. Taps on the text or
    // the arrow count too, as plain labels leave mouse events to their parent.
    box->installEventFilter(this);
    text_ = new QLabel;
    text_->setFont(styles.titleMedium.withSize(20).font());
    auto* arrow = new QLabel;
    arrow->setPixmap(AppAssets::svgPixmap(AppAssets::icArrowDown, QSize(24, 24), Qt::black, devicePixelRatioF()));
    auto* boxLayout = new QHBoxLayout(box);
    boxLayout->setContentsMargins(16, 8, 16, 8);
    boxLayout->addWidget(text_, 1);
    boxLayout->addWidget(arrow);
    field_ = box;

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(label);
    layout->addSpacing(8);
    layout->addWidget(new RequireWidget, 0, Qt::AlignVCenter);
    layout->addSpacing(100);
    layout->addWidget(box, 1);
    showText(QString());
}

QString ListStoreTextField::text() const { return value_; }

// The value is kept apart from the label, which shows a hint while nothing is chosen; otherwise
// the hint would come back from text() and be used as a search term. The hint is drawn in black at
// 40% (0x66 of 0xFF).
void ListStoreTextField::showText(const QString& value) {
    value_ = value;
    const bool empty = value.isEmpty();
    text_->setText(empty ? QString::fromStdString(S::current().config_store_info_hint_store()) : value);
    QPalette palette = text_->palette();
    palette.setColor(QPalette::WindowText, empty ? QColor::fromRgba(0x66000000) : QColor(Qt::black));
    text_->setPalette(palette);
}

void ListStoreTextField::openPicker() {
    // The pointer turns null by itself when the popup is destroyed, so a tap while one exists is
    // ignored and a later one opens a new popup.
    if (popup_) return;
    // The search starts from the name now shown, or from an empty term when no store is chosen.
    popup_ = new ListSearchResult(value_, search_, this);
    popup_->openOver(field_, [this](const std::optional<StoreDto>& store) {
        if (!store) return;  // dismissed: nothing changes
        // The text changes before the owner is told, so an owner that reads text() in its callback
        // gets the new store's kana name.
        showText(textOf(store->nameKanaRM));
        if (chosen_) chosen_(*store);
    });
}

// The release is used up here and does not reach the box; other events pass through unchanged.
bool ListStoreTextField::eventFilter(QObject* watched, QEvent* event) {
    if (watched == field_ && event->type() == QEvent::MouseButtonRelease) {
        openPicker();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace pos
