#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;

namespace pos {

class AppTextFormField;
class CustomButton;

// Shown when the first page of a paged list failed: "Something went wrong",
// the failure's text and a "Try Again" button that asks for the page again.
class FirstPageErrorIndicator : public QWidget {
    Q_OBJECT
public:
    static constexpr const char* title = "Something went wrong";
    static constexpr const char* unknownError = "The application has encountered an unknown error";
    static constexpr const char* tryAgain = "Try Again";

    FirstPageErrorIndicator(const std::optional<QString>& error, std::function<void()> onTryAgain,
                            QWidget* parent = nullptr);

    // The error's text (or the unknown error), then ".\nPlease try again later.".
    static QString messageOf(const std::optional<QString>& error);
    QString message() const;
    CustomButton* tryAgainButton() const { return button_; }

private:
    QLabel* message_;
    CustomButton* button_;
};

// The item-independent part of PagedSearchList: the search field, the
// debounce, and the list that asks for its pages as it is scrolled to its end.
class PagedSearchListBase : public QWidget {
    Q_OBJECT
public:
    enum class Display { waiting, list, empty, firstPageError };

    struct Settings {
        QString term;          // the seed term, searched once it has settled like a typed one
        QString emptyText;     // shown when the first page is empty
        int pageSize = 20;     // a shorter page is the last one
        int debounceMs = 200;  // a term is searched once typing has paused this long
        int height = 384;
    };

    Display display() const { return display_; }
    AppTextFormField* searchField() const { return search_; }
    // The term of the list shown now (the last one that settled).
    QString currentTerm() const { return term_; }
    int rowCount() const;
    QWidget* rowAt(int index) const;
    QScrollArea* scrollArea() const { return scroll_; }
    FirstPageErrorIndicator* firstPageError() const { return firstPageError_; }
    bool hasMorePages() const { return nextPage_.has_value(); }
    bool loadingPage() const { return loading_; }
    // As a tap on row `index` does.
    void pick(int index);
    // Asks for the next page when the list is at its end (the scroll does this).
    void loadMoreAtEnd();

protected:
    PagedSearchListBase(Settings settings, QWidget* parent);

    // Asks for `page` (from 0) of `term`; the answer comes through pageLoaded
    // or pageFailed with the same `request`.
    virtual void requestPage(int request, const QString& term, int page) = 0;
    // The widgets of rows [from, from + count) of the items kept.
    virtual QWidget* buildRow(int index) = 0;
    virtual void picked(int index) = 0;
    virtual void dropItems() = 0;

    // `count` items were appended to the kept ones for `request`.
    void pageLoaded(int request, int count);
    void pageFailed(int request, const QString& error);
    // Whether `request` is still the one the list waits for.
    bool isCurrent(int request) const { return request == request_; }

    void resizeEvent(QResizeEvent* event) override;

private:
    void termChanged(const QString& text);
    void startTerm(const QString& term);
    void fetch();
    void showDisplay(Display display);

    Settings settings_;
    AppTextFormField* search_;
    QTimer debounce_;
    QString pending_;
    QString term_;
    QStackedWidget* stack_;
    QScrollArea* scroll_;
    QWidget* rowsHost_;
    QVBoxLayout* rowsLayout_;
    QWidget* moreSpinner_;
    QWidget* moreError_;
    QLabel* moreErrorText_;
    QWidget* errorHost_;
    FirstPageErrorIndicator* firstPageError_ = nullptr;
    Display display_ = Display::waiting;
    std::optional<int> nextPage_;
    std::optional<QString> lastError_;
    bool loading_ = false;
    int rows_ = 0;
    int request_ = 0;
};

// A search field over a paged list of items of type T: the settled term asks
// for page 0, and each later page is asked for as the list reaches its end,
// until a page comes back shorter than a full one. A term typed while pages of
// an older one are on their way drops their answers.
template <typename T>
class PagedSearchList : public PagedSearchListBase {
public:
    using Rows = std::function<void(std::vector<T>)>;
    using Failed = std::function<void(const QString& error)>;

    struct Params {
        Settings settings;
        // Answers once, through `rows` or `failed`; may answer later on the UI thread.
        std::function<void(const QString& term, int page, Rows rows, Failed failed)> fetchPage;
        std::function<QWidget*(const T& item)> buildRow;
        std::function<void(const T& item)> onPicked;
    };

    explicit PagedSearchList(Params params, QWidget* parent = nullptr)
        : PagedSearchListBase(params.settings, parent), params_(std::move(params)) {}

    const std::vector<T>& items() const { return items_; }

protected:
    void requestPage(int request, const QString& term, int page) override {
        QPointer<QWidget> self(this);
        params_.fetchPage(
            term, page,
            [this, self, request](std::vector<T> rows) {
                if (!self || !isCurrent(request)) return;
                const int count = static_cast<int>(rows.size());
                for (T& row : rows) items_.push_back(std::move(row));
                pageLoaded(request, count);
            },
            [this, self, request](const QString& error) {
                if (self) pageFailed(request, error);
            });
    }
    QWidget* buildRow(int index) override { return params_.buildRow(items_.at(static_cast<size_t>(index))); }
    void picked(int index) override {
        if (params_.onPicked) params_.onPicked(items_.at(static_cast<size_t>(index)));
    }
    void dropItems() override { items_.clear(); }

private:
    Params params_;
    std::vector<T> items_;
};

}  // namespace pos
