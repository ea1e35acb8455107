#pragma once

#include <functional>
#include <memory>
#include <utility>

#include <QString>
#include <QWidget>

#include "application/background_calls.h"
#include "domain/core/basic_query.h"
#include "platform/subscription.h"

class QLabel;

namespace pos {

class AppTextFormField;
class BaseDataTable;
class TextEditingController;
class StoreWorker;
class TableSource;

// A finder's table area: "Enter text to search" while there is no term;
// otherwise the paged table of what the term finds, made anew for each query
// and grown at its end as it is scrolled there. Nothing found says "Data is
// empty", a failed search the catalog's message of the failure's kind. The
// finder's holder hands each new query to `rebuild`.
class FinderTable : public QWidget {
    Q_OBJECT
public:
    // The table of the current term; null while there is none.
    BaseDataTable* table() const { return table_; }
    // The text shown in place of a table while there is no term.
    QLabel* prompt() const { return prompt_; }
    // Searches the term again when its search failed.
    void retryFailed();
    // The finder's search field with the scanner mark, keeping the focus. A
    // scanner ends its code with Enter: the code stays the term, and the next
    // code scanned or typed takes its place instead of joining it. Enter also
    // searches again after a failed search.
    AppTextFormField* makeSearchField(TextEditingController* controller, const QString& hint,
                                      std::function<void(const QString& typed)> onChanged);

protected:
    FinderTable(std::shared_ptr<StoreWorker> worker, QString tableName, QWidget* parent);

    // The rows of `query`, read through `calls`, their cells `rowHeight` high.
    virtual std::shared_ptr<TableSource> sourceFor(const BasicQuery& query, BackgroundCalls calls, int rowHeight) = 0;
    virtual BasicQuery currentQuery() const = 0;
    // What the table area says while there is no term: "Enter text to search".
    virtual QString promptText() const;
    void rebuild(const BasicQuery& query);
    void showEvent(QShowEvent* event) override;

private:
    std::shared_ptr<StoreWorker> worker_;
    QString tableName_;
    QLabel* prompt_ = nullptr;
    BaseDataTable* table_ = nullptr;
    AppTextFormField* searchField_ = nullptr;
    bool built_ = false;
};

// A finder's table over its holder and its table manager: each query the
// holder publishes is searched; the manager is let go with the table.
template <typename Cubit, typename Manager>
class FinderTableOver : public FinderTable {
public:
    ~FinderTableOver() override {
        listening_.cancel();
        manager_->dispose();
    }

protected:
    FinderTableOver(std::shared_ptr<Manager> manager, Cubit& cubit, std::shared_ptr<StoreWorker> worker,
                    QString tableName, QWidget* parent)
        : FinderTable(std::move(worker), std::move(tableName), parent), manager_(std::move(manager)), cubit_(cubit) {
        // The holder publishes only a changed query.
        listening_ = cubit_.listen([this](const auto& state) { rebuild(state.query); });
    }

    BasicQuery currentQuery() const override { return cubit_.state().query; }

    std::shared_ptr<Manager> manager_;

private:
    Cubit& cubit_;
    Subscription listening_;
};

}  // namespace pos
