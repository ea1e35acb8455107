#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "application/background_calls.h"
#include "application/catalog/paged_search_cubit.h"
#include "design_system_widgets/paged_search_list.h"
#include "domain/dtos/store_dto.h"
#include "presentation/shared_feature/paged_search_popup.h"

class QLabel;

namespace pos {

// The width of the setup rows' labels, so that their fields line up.
inline constexpr int kSetupLabelWidth = 170;

// Page `page` (from 0) of the stores matching a term; runs on the store worker.
using StorePages = PagedSearchCubit<StoreDto>::Pages;

// One store of the picker's list: its logo, its code, its kana name above
// its address.
class ListStoreItem : public QWidget {
    Q_OBJECT
public:
    explicit ListStoreItem(const StoreDto& store, QWidget* parent = nullptr);
    // The store's name (empty when absent), "-" and its id (-1 when absent).
    static QString keyOf(const StoreDto& store);
};

// The picker's popup: a search field over the paged list of stores. It ends
// with the store tapped, or with none when a tap lands outside it.
class ListSearchResult : public PagedSearchPopup<StoreDto> {
    Q_OBJECT
public:
    static constexpr int kHeight = 384;

    ListSearchResult(const QString& term, PagedSearchCubit<StoreDto>& search, QWidget* parent = nullptr);

    // Opens as a popup over `field`, as wide as it, from its top edge;
    // `done` hears the store tapped, or none.
    void openOver(QWidget* field, Done done);
};

// The store row of the register setup page: the label, the required badge
// and a field that cannot be typed into; a tap opens the store picker over it.
// `calls` reach the database, where `pages` are read.
class ListStoreTextField : public QWidget {
    Q_OBJECT
public:
    using Chosen = std::function<void(const StoreDto& store)>;

    ListStoreTextField(StorePages pages, BackgroundCalls calls, Chosen chosen, QWidget* parent = nullptr);

    QString text() const;
    QWidget* field() const { return field_; }
    // The popup open now; null when none.
    ListSearchResult* popup() const { return popup_; }
    // As a tap on the field does.
    void openPicker();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showText(const QString& text);

    // The picker's pages, read on the store worker.
    PagedSearchCubit<StoreDto> search_;
    Chosen chosen_;
    QWidget* field_;
    QLabel* text_;
    QString value_;
    QPointer<ListSearchResult> popup_;
};

}  // namespace pos
