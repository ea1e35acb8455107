#pragma once

#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include <QPointer>
#include <QStringList>
#include <QWidget>

#include "platform/latest.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QToolButton;

namespace pos {

// How the drop-down's list opens.
struct DropDownPopupSettings {
    bool showSearchBox = true;
    int maxHeight = 350;
};

// The item-independent part of DropDownSearchBox: the title, the field with its
// clear button or open arrow, and the list with its search line.
class DropDownSearchBoxBase : public QWidget {
    Q_OBJECT
public:
    bool hasValue() const { return hasValue_.value().value_or(false); }
    // The has-value flag as a stream; it starts false and closes with the box.
    Latest<bool>& hasValueStream() { return hasValue_; }

    QToolButton* clearButton() const { return clearButton_; }
    QToolButton* arrowButton() const { return arrowButton_; }
    QString shownText() const;
    QWidget* popup() const { return popup_; }
    QLineEdit* popupSearch() const { return popupSearch_; }
    QListWidget* popupList() const { return popupList_; }

    void openPopup();
    // As the clear button does.
    void clearSelection();
    // As a pick in the open list does.
    void pick(int row);

protected:
    DropDownSearchBoxBase(const QString& title, const QString& hint, DropDownPopupSettings settings, QWidget* parent);

    // Asks for the items matching `search`; the answer comes through showCandidates.
    virtual void requestCandidates(const QString& search) = 0;
    // The user picked candidate `row`, or cleared the selection (none).
    virtual void picked(std::optional<int> row) = 0;

    void showCandidates(const QStringList& labels);
    void showSelection(const std::optional<QString>& label);
    void setHasValue(bool value) { hasValue_.add(value); }

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString hint_;
    DropDownPopupSettings settings_;
    QLabel* field_;
    QToolButton* clearButton_;
    QToolButton* arrowButton_;
    QWidget* popup_;
    QLineEdit* popupSearch_;
    QListWidget* popupList_;
    Latest<bool> hasValue_{false};
};

// A title beside a searchable drop-down of items of type T.
template <typename T>
class DropDownSearchBox : public DropDownSearchBoxBase {
public:
    using Loader = std::function<void(const QString& search, std::function<void(std::vector<T>)> done)>;

    struct Params {
        QString title;
        QString hint;
        std::vector<T> items;
        std::function<void(const std::optional<T>&)> onChanged;
        Loader loadItems;  // none: `items` filtered by the search text
        DropDownPopupSettings popupSettings;
        std::function<QString(const T&)> itemAsString;
    };

    explicit DropDownSearchBox(Params params, QWidget* parent = nullptr)
        : DropDownSearchBoxBase(params.title, params.hint, params.popupSettings, parent), params_(std::move(params)) {}

    const std::optional<T>& selected() const { return selected_; }

protected:
    void requestCandidates(const QString& search) override {
        if (params_.loadItems) {
            QPointer<QWidget> self(this);
            const int request = ++requests_;
            params_.loadItems(search, [this, self, request](std::vector<T> items) {
                if (!self || request != requests_) return;  // a later search has taken over
                setCandidates(std::move(items));
            });
            return;
        }
        std::vector<T> matching;
        for (const T& item : params_.items) {
            if (search.isEmpty() || label(item).contains(search, Qt::CaseInsensitive)) matching.push_back(item);
        }
        setCandidates(std::move(matching));
    }

    void picked(std::optional<int> row) override {
        if (row && (*row < 0 || *row >= static_cast<int>(candidates_.size()))) return;
        selected_ = row ? std::optional<T>(candidates_[static_cast<size_t>(*row)]) : std::nullopt;
        showSelection(selected_ ? std::optional<QString>(label(*selected_)) : std::nullopt);
        if (params_.onChanged) params_.onChanged(selected_);
        setHasValue(selected_.has_value());
    }

private:
    QString label(const T& item) const {
        if (params_.itemAsString) return params_.itemAsString(item);
        if constexpr (std::is_convertible_v<T, QString>) {
            return QString(item);
        } else {
            return QString();
        }
    }

    void setCandidates(std::vector<T> items) {
        candidates_ = std::move(items);
        QStringList labels;
        for (const T& item : candidates_) labels << label(item);
        showCandidates(labels);
    }

    Params params_;
    std::vector<T> candidates_;
    std::optional<T> selected_;
    int requests_ = 0;
};

}  // namespace pos
