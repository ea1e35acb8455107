#pragma once

#include <cstdint>
#include <vector>

#include <QAbstractButton>
#include <QWidget>

class QHBoxLayout;

namespace pos {

class PagerItem;

// The page numbers of a pager: at most four at a time, counted from 1 on
// screen, between a previous-page and a next-page item drawn as "...". It
// shows the selected page and asks for others; the table decides.
class DataPager : public QWidget {
    Q_OBJECT
public:
    static constexpr int visibleItems = 4;
    static constexpr int itemSize = 32;

    explicit DataPager(QWidget* parent = nullptr);

    void setPageCount(int64_t count);
    void setSelectedPage(int page);
    int64_t pageCount() const { return pageCount_; }
    int selectedPage() const { return selected_; }

    // The pages whose numbers show, from 0.
    std::vector<int> visiblePages() const;
    // The items in order: "...", the page numbers, "...".
    std::vector<QAbstractButton*> items() const;

signals:
    void pageRequested(int page);

private:
    void refresh();

    QHBoxLayout* layout_;
    PagerItem* previous_ = nullptr;
    std::vector<PagerItem*> numbers_;
    PagerItem* next_ = nullptr;
    int64_t pageCount_ = 0;
    int selected_ = 0;
    int first_ = 0;  // the first page number on show
};

// One round item of the pager.
class PagerItem : public QAbstractButton {
    Q_OBJECT
public:
    PagerItem(const QString& text, bool selected, QWidget* parent = nullptr);
    bool isSelectedPage() const { return selected_; }
    void setSelectedPage(bool selected);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool selected_;
};

// The pager footer's arrow to the previous or next page.
class PagerArrowButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Direction { back, forward };
    static constexpr int iconSize = 12;

    explicit PagerArrowButton(Direction direction, QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(36, 36); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    Direction direction_;
};

}  // namespace pos
