// The finders' substring searches on a store's scale: the product search
// (ProductService.search, page 0 of 20) over 1,000,000 products and the
// member search (CustomerService.searchPage, page 0) over 1,000,000 members,
// for a term that many rows hold, one that few hold and one that none
// holds, terms of one and two characters among them (the short-substring
// indexes' terms; three or more go through the trigram indexes). Each beside
// its bound in the same run: the same statement, indexed as the program's
// start-up indexes it, sent bare and planned with its values as the program
// has it planned; the two in turns.
//
// The rows are loaded first and the program's start-up then makes its
// indexes over them, as on a store's database that the program meets.
//
// Counters: search_us and bare_us, median microseconds of one search; ratio.
// Run by `make bench`, which starts the server and exports PG*; the program
// makes its own database and drops it at exit.
#include <libpq-fe.h>

#include <cstdint>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "application/catalog/customer_service.h"
#include "application/catalog/product_service.h"
#include "bench_connection.h"
#include "bench_database.h"
#include "infrastructure/impl_repositories/local_files_repository_impl.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/impl_repositories/local_search_customer_repository_impl.h"
#include "logged_statement.h"
#include "lookup_comparison.h"

namespace {

constexpr int64_t kRows = 1'000'000;
constexpr int kPage = 20;

// The searches and their terms: products by code and by name, members by phone.
struct Term {
    const char* name;
    const char* text;
};
// Every product code holds "49" and most hold "7"; "0999998" one code;
// "5555555" none. A code is digits only, so no digit or pair of them is rare.
constexpr Term kProductTerms[] = {
    {"many", "49"}, {"few", "0999998"}, {"none", "5555555"}, {"many, one character", "7"}};
// "限定品" names five products, "限定" the same five; "醤" and "醤油" a
// thousand; "存在しない" and "鮭" none.
constexpr Term kProductNameTerms[] = {{"few", "限定品"},
                                      {"none", "存在しない"},
                                      {"a thousand, one character", "醤"},
                                      {"a thousand, two characters", "醤油"},
                                      {"few, two characters", "限定"},
                                      {"none, one character", "鮭"}};
// Every phone holds "090" and "09"; "00999998" one phone; "0801234" none;
// "山" and "山田" ten names; "鮭" none.
constexpr Term kMemberTerms[] = {{"many", "090"},
                                 {"few", "00999998"},
                                 {"none", "0801234"},
                                 {"many, two characters", "09"},
                                 {"few, one character", "山"},
                                 {"few, two characters", "山田"},
                                 {"none, one character", "鮭"}};

class FinderDatabase {
public:
    FinderDatabase() : db_("finder_search_bench") {
        // The indexes are made over the rows, as when the program meets a store's database.
        pos::bench::run(db_.conn(),
                        "DROP INDEX IF EXISTS idx_products_code_trgm, idx_products_name_full_size_25_trgm,"
                        " idx_customers_phone_trgm, idx_customers_name_trgm, idx_customers_code_trgm,"
                        " idx_customers_name_kana_trgm, idx_products_code_short,"
                        " idx_products_name_full_size_25_short, idx_customers_phone_short, idx_customers_name_short,"
                        " idx_customers_code_short, idx_customers_name_kana_short");
        db_.growProducts(kRows);
        pos::bench::run(db_.conn(),
                        "INSERT INTO resources (key, value) VALUES ('ko', '個');"
                        "UPDATE products SET name_full_size_25 = '限定品 ' || id WHERE id % 200000 = 7;"
                        "UPDATE products SET name_full_size_25 = '濃口醤油 ' || id WHERE id % 1000 = 3;"
                        "INSERT INTO ranks (id, discount_value, key, name) VALUES (1, 0, 1, 'レギュラー');");
        pos::bench::runOverRange(
            db_.conn(),
            "INSERT INTO customers (id, code, name, phone, name_kana, point)"
            " SELECT n, '2' || lpad(n::text, 19, '0'),"
            " CASE WHEN n % 100000 = 11 THEN '山田' ELSE '会員' END || n, '090' || lpad(n::text, 8, '0'),"
            " 'カイイン' || n, 0 FROM generate_series($1::bigint, $2::bigint) n",
            1, kRows);
        pos::bench::runOverRange(db_.conn(),
                                 "INSERT INTO customers_rank_links (customer_id, rank_id)"
                                 " SELECT n, 1 FROM generate_series($1::bigint, $2::bigint) n",
                                 1, kRows);
        pos::DataSourceRegistration::schemaFor(db_.registry).initializeLocalDataSource();
        pos::bench::run(db_.conn(), "ANALYZE products; ANALYZE customers; ANALYZE customers_rank_links");
        products =
            std::make_unique<pos::ProductService>(std::make_shared<pos::LocalProductRepositoryImpl>(db_.registry),
                                                  std::make_shared<pos::LocalFilesRepositoryImpl>(db_.registry));
        members = std::make_unique<pos::CustomerService>(
            std::make_shared<pos::LocalSearchCustomerRepositoryImpl>(db_.registry));
        bare = std::make_unique<pos::bench::Connection>("dbname=" + db_.name());
    }

    // The statement a search sends for its rows (the members' ranks follow
    // it), word for word.
    static std::string searchStatement(const std::function<void(const std::string&)>& search, const char* term) {
        for (const auto& statement : pos::bench::statementsOf(search, term)) {
            if (statement.find("LIKE") != std::string::npos) return statement;
        }
        throw std::runtime_error("the search logged no LIKE");
    }

    std::unique_ptr<pos::ProductService> products;
    std::unique_ptr<pos::CustomerService> members;
    std::unique_ptr<pos::bench::Connection> bare;

private:
    pos::bench::BenchDatabase db_;
};

FinderDatabase& database() {
    static FinderDatabase db;
    return db;
}

// A search's typed text as the statement binds it: a literal contains-pattern.
std::string pattern(const std::string& text) {
    std::string bound = "%";
    for (char c : text) {
        if (c == '%' || c == '_' || c == '#') bound += '#';
        bound += c;
    }
    return bound + "%";
}

// The values of the statement's placeholders for `text`: the pattern after a
// LIKE, the text itself in lower() (a short term's index), then the page:
// its size, offset 0.
std::vector<std::string> valuesFor(const std::string& statement, const std::string& text) {
    std::vector<std::string> values;
    for (size_t at = statement.find('$'); at != std::string::npos; at = statement.find('$', at + 1)) {
        const std::string before = statement.substr(at >= 8 ? at - 8 : 0, at >= 8 ? 8 : at);
        if (before.ends_with("LIKE ")) {
            values.push_back(pattern(text));
        } else if (before.ends_with("lower(")) {
            values.push_back(text);
        } else if (before.ends_with("OFFSET ")) {
            values.push_back("0");
        } else {
            values.push_back(std::to_string(kPage));
        }
    }
    return values;
}

template <typename Search, typename Bare>
void compare(benchmark::State& state, const Term& term, Search&& search, Bare&& bare) {
    try {
        pos::bench::compareWithBare(state, {term.text}, "search", search, bare);
        state.SetLabel(term.name);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

// The product finder's search against the statement it sends for the term, run bare.
void compareProductSearch(benchmark::State& state, const Term& term) {
    auto& db = database();
    const std::string statement =
        FinderDatabase::searchStatement([&db](const std::string& t) { db.products->search(t, 0, kPage); }, term.text);
    compare(
        state, term, [&](const std::string& t) { return db.products->search(t, 0, kPage).size(); },
        [&](const std::string& t) { db.bare->executeUnprepared(statement, valuesFor(statement, t)); });
}

void BM_ProductFinderByCode(benchmark::State& state) { compareProductSearch(state, kProductTerms[state.range(0)]); }

void BM_ProductFinderByName(benchmark::State& state) { compareProductSearch(state, kProductNameTerms[state.range(0)]); }

void BM_MemberFinder(benchmark::State& state) {
    auto& db = database();
    const Term& term = kMemberTerms[state.range(0)];
    const std::string statement =
        FinderDatabase::searchStatement([&db](const std::string& t) { db.members->searchPage(t, 0); }, term.text);
    // The member search binds its pattern once per column it looks in.
    compare(
        state, term, [&](const std::string& t) { return db.members->searchPage(t, 0).size(); },
        [&](const std::string& t) { db.bare->executeUnprepared(statement, valuesFor(statement, t)); });
}

// Each search over its terms 0..last, three runs of half a second each.
void terms(benchmark::internal::Benchmark* bench, int last) {
    bench->DenseRange(0, last)
        ->Unit(benchmark::kMicrosecond)
        ->MinTime(0.5)
        ->Repetitions(3)
        ->DisplayAggregatesOnly(true);
}
BENCHMARK(BM_ProductFinderByCode)->Apply([](auto* bench) {
    terms(bench, static_cast<int>(std::size(kProductTerms)) - 1);
});
BENCHMARK(BM_ProductFinderByName)->Apply([](auto* bench) {
    terms(bench, static_cast<int>(std::size(kProductNameTerms)) - 1);
});
BENCHMARK(BM_MemberFinder)->Apply([](auto* bench) { terms(bench, static_cast<int>(std::size(kMemberTerms)) - 1); });

}  // namespace
