#pragma once

#include <exception>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "application/background_calls.h"
#include "application/outcome.h"
#include "generated/s.h"
#include "platform/debug_log.h"
#include "platform/operation_queue.h"
#include "platform/state_holder.h"

namespace pos {

// The page of a paged search that came back last.
template <typename Row>
struct PagedSearchState {
    // The asking it answers (PagedSearchCubit::ask); 0 before any.
    int asked = 0;
    std::vector<Row> rows;
    // How reading it ended: the catalog message of a page that could not be
    // read; every answer takes the next serial.
    Outcome outcome;

    // Every answer is news: its asking's number and its serial tell it apart.
    bool operator==(const PagedSearchState& other) const { return asked == other.asked && outcome == other.outcome; }
};

// The pages of a search popup's list (stores, negotiable products), read on
// the store worker one at a time in the order asked for. The popup keeps
// the rows it shows; a page that comes back once it has gone reaches nobody.
template <typename Row>
class PagedSearchCubit : public StateHolder<PagedSearchState<Row>> {
public:
    // Page `page` (from 0) of the rows matching a term; runs on the store worker.
    using Pages = std::function<std::vector<Row>(const std::string& term, int page)>;

    PagedSearchCubit(Pages pages, BackgroundCalls calls)
        : StateHolder<PagedSearchState<Row>>(PagedSearchState<Row>{}),
          pages_(std::move(pages)),
          calls_(std::move(calls)) {}

    // Asks for page `page` of `term`, behind the pages asked for before, and
    // answers the asking's number: the state of its page carries it.
    int ask(const std::string& term, int page) {
        const int asked = ++asked_;
        operations_.enqueue(
            "search page",
            [this, term, page, asked](const OperationQueue::Handle& op) {
                debugLog()->info("search list: page {} for \"{}\"", page, term);
                calls_.run([pages = pages_, term, page] { return pages(term, page); },
                           op.finish([this, asked](std::vector<Row> rows) {
                               PagedSearchState<Row> next;
                               next.asked = asked;
                               next.rows = std::move(rows);
                               next.outcome = this->state().outcome.next();
                               this->emit(std::move(next));
                           }),
                           op.failure());
            },
            [this, asked](std::exception_ptr error) {
                debugLog()->error("search list: a page could not be read: {}", describeFailure(error));
                // The cause stays in the log; the cashier reads the catalog's message.
                PagedSearchState<Row> next;
                next.asked = asked;
                next.outcome = this->state().outcome.next(S::current().err_com_007());
                this->emit(std::move(next));
            });
        return asked;
    }

private:
    Pages pages_;
    BackgroundCalls calls_;
    int asked_ = 0;
    // Last: closed first, so no step comes back into a holder being taken apart.
    OperationQueue operations_;
};

}  // namespace pos
