// The finders' substring searches on a store's scale: the product search
// (ProductService.search, page 0 of 20) over 1,000,000 products and the
// member search (CustomerService.searchPage, page 0) over 1,000,000 members,
// for a term that many rows hold, one that few hold and one that none
// holds, terms of one and two characters among them (the short-substring
// indexes' terms; three or more go through the trigram indexes).
//
// Each search beside two bounds in the same run, the three in turns:
//  - bare: the statement the program sends for the term, word for word, sent
//    bare and planned with its values as the program has it planned. What
//    the program adds around its statement.
//  - best: a statement written by hand for the kind of term, the best that
//    the indexes allow, answering the same rows (checked before timing):
//    the products' page sorted and cut to 20 before each product's image is
//    looked up; a code or a name of three characters or more by LIKE, through
//    the trigram index or in the code's order; a term of one or two
//    characters that many rows hold by LIKE in the order of the page, one
//    that few rows hold through the short-substring indexes. What a plan
//    that is not the best costs.
//
// The rows are loaded first and the program's start-up then makes its
// indexes over them, as on a store's database that the program meets.
//
// Counters: search_us, bare_us and best_us, median microseconds of one
// search; ratio, the search's against the faster bound, and bare_ratio
// against its own statement; rows, what the page holds; search_cpu_us and
// bare_cpu_us, the client's own processor time for one. A search that sends
// more than one statement fails the bench. Run by `make bench`, which starts the
// server and exports PG*; the program makes its own database and drops it at
// exit.
#include <libpq-fe.h>

#include <algorithm>
#include <array>
#include <chrono>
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

// How the statement written by hand finds a term's rows.
enum class Route {
    // LIKE alone: the trigram index for a term of three characters or more
    // that few rows hold, the page's own order for one that many rows hold.
    like,
    // The short-substring index for a term of one or two characters that few
    // rows hold, LIKE the exact filter beside it.
    shortIndex,
};

// The searches and their terms: products by code and by name, members by phone.
struct Term {
    const char* name;
    const char* text;
    Route best;
};
// Every product code holds "49" and most hold "7"; "0999998" one code;
// "5555555" none. A code is digits only, so no digit or pair of them is rare.
constexpr Term kProductTerms[] = {{"many", "49", Route::like},
                                  {"few", "0999998", Route::like},
                                  {"none", "5555555", Route::like},
                                  {"many, one character", "7", Route::like}};
// "限定品" names five products, "限定" the same five; "醤" and "醤油" a
// thousand; "存在しない" and "鮭" none.
constexpr Term kProductNameTerms[] = {{"few", "限定品", Route::like},
                                      {"none", "存在しない", Route::like},
                                      {"a thousand, one character", "醤", Route::shortIndex},
                                      {"a thousand, two characters", "醤油", Route::shortIndex},
                                      {"few, two characters", "限定", Route::shortIndex},
                                      {"none, one character", "鮭", Route::shortIndex}};
// Every phone holds "090" and "09"; "00999998" one phone; "1234567" none;
// "山" and "山田" ten names; "鮭" none.
constexpr Term kMemberTerms[] = {{"many", "090", Route::like},
                                 {"few", "00999998", Route::like},
                                 {"none", "1234567", Route::like},
                                 {"many, two characters", "09", Route::like},
                                 {"few, one character", "山", Route::shortIndex},
                                 {"few, two characters", "山田", Route::shortIndex},
                                 {"none, one character", "鮭", Route::shortIndex}};

// The condition written by hand on one column; $1 is the contains-pattern,
// $2 the term as the short-substring index holds it.
std::string condition(const std::string& column, Route route) {
    std::string like = column + " LIKE $1";
    if (route == Route::like) return like;
    // IS TRUE: the trigram index would read itself whole for a short term.
    return "(public.register_short_substrings(" + column + ") COLLATE \"C\") @> ARRAY[$2::text] COLLATE \"C\" AND (" +
           like + ") IS TRUE";
}

// The products' page of 20 by code, each with its unit and its first front
// image: the page is sorted and cut before the images are looked up.
std::string bestProductStatement(const std::string& column, Route route) {
    return "SELECT f.url, p.unit, p.id, p.code, p.name_full_size_25, p.price, p.quantity FROM ("
           "SELECT r.value AS unit, p.id, p.code, p.name_full_size_25, p.price, p.quantity FROM products p"
           " JOIN resources r ON r.key = p.unit_type WHERE " +
           condition("p." + column, route) +
           " AND p.deleted_at IS NULL ORDER BY p.code, p.id LIMIT 20) p"
           " LEFT JOIN LATERAL (SELECT fi.url FROM files_related_morphs frm JOIN files fi ON fi.id = frm.file_id"
           " WHERE frm.related_id = p.id AND frm.related_type = 'api::product.product' AND frm.field = 'frontImage'"
           " ORDER BY frm.id LIMIT 1) f ON true ORDER BY p.code, p.id";
}

// The members' page of 20 by id, of which those whose first rank link has a
// rank stay, with that rank.
std::string bestMemberStatement(Route route) {
    std::string conditions;
    for (const char* column : {"phone", "name", "code", "name_kana"}) {
        if (!conditions.empty()) conditions += " OR ";
        conditions += condition(column, route);
    }
    return "SELECT m.*, l.rank_id AS rank FROM (SELECT * FROM customers WHERE " + conditions +
           " ORDER BY id LIMIT 20) m CROSS JOIN LATERAL (SELECT rank_id FROM customers_rank_links"
           " WHERE customer_id = m.id ORDER BY id LIMIT 1) l WHERE l.rank_id > 0 ORDER BY m.id";
}

// The hand-written statement's values for `term`; the bench's terms hold no
// LIKE wildcard and are their own lower case.
std::vector<std::string> bestValues(const Term& term) {
    std::vector<std::string> values = {std::string("%") + term.text + "%"};
    if (term.best == Route::shortIndex) values.emplace_back(term.text);
    return values;
}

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
        makeIndexes();
        pos::bench::run(db_.conn(), "ANALYZE products; ANALYZE customers; ANALYZE customers_rank_links");
        products =
            std::make_unique<pos::ProductService>(std::make_shared<pos::LocalProductRepositoryImpl>(db_.registry),
                                                  std::make_shared<pos::LocalFilesRepositoryImpl>(db_.registry));
        members = std::make_unique<pos::CustomerService>(
            std::make_shared<pos::LocalSearchCustomerRepositoryImpl>(db_.registry));
        bare = std::make_unique<pos::bench::Connection>("dbname=" + db_.name());
    }

    // The one statement a search sends, word for word; a search that sends
    // more fails the bench. A first search beforehand asks whatever the
    // search asks once only.
    static std::string searchStatement(const std::function<void(const std::string&)>& search, const char* term) {
        search(term);
        const auto statements = pos::bench::statementsOf(search, term);
        if (statements.size() != 1) {
            throw std::runtime_error("the search sent " + std::to_string(statements.size()) + " statements");
        }
        return statements.front();
    }

    std::unique_ptr<pos::ProductService> products;
    std::unique_ptr<pos::CustomerService> members;
    std::unique_ptr<pos::bench::Connection> bare;

private:
    // Start-up's indexes over a million rows each. On a busy machine one
    // takes longer than the program's statement time limit, and start-up
    // goes on without it: here they are made without the limit, and the
    // bench fails if one is missing all the same.
    void makeIndexes() {
        pos::PostgresLimits unlimited;
        unlimited.statementTimeout = std::chrono::hours(1);
        pos::ServiceRegistry setUp;
        setUp.registerInstance(std::make_shared<pos::PostgresAccess>("dbname=" + db_.name(), unlimited));
        pos::DataSourceRegistration::schemaFor(setUp).initializeLocalDataSource();
        const std::string made = std::to_string(std::size(kIndexes));
        std::string names;
        for (const char* index : kIndexes) names += std::string(names.empty() ? "'" : ", '") + index + "'";
        const pos::bench::PgResult present(PQexec(
            db_.conn(), ("SELECT count(*) = " + made + " FROM pg_indexes WHERE indexname IN (" + names + ")").c_str()));
        if (PQntuples(present.get()) != 1 || std::string(PQgetvalue(present.get(), 0, 0)) != "t") {
            throw std::runtime_error("start-up did not make every index of the finders");
        }
    }
    static constexpr const char* kIndexes[] = {"idx_products_code",
                                               "idx_products_code_trgm",
                                               "idx_products_name_full_size_25_trgm",
                                               "idx_customers_phone_trgm",
                                               "idx_customers_name_trgm",
                                               "idx_customers_code_trgm",
                                               "idx_customers_name_kana_trgm",
                                               "idx_products_code_short",
                                               "idx_products_name_full_size_25_short",
                                               "idx_customers_phone_short",
                                               "idx_customers_name_short",
                                               "idx_customers_code_short",
                                               "idx_customers_name_kana_short",
                                               "idx_customers_rank_links_customer_first"};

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

// The ids of a result's rows, in order.
std::vector<int64_t> idsOf(const pos::bench::PgResult& rows) {
    const int column = PQfnumber(rows.get(), "id");
    std::vector<int64_t> ids;
    for (int row = 0; row < PQntuples(rows.get()); ++row)
        ids.push_back(std::stoll(PQgetvalue(rows.get(), row, column)));
    return ids;
}

template <typename Records>
std::vector<int64_t> idsOf(const Records& records) {
    std::vector<int64_t> ids;
    for (const auto& record : records) ids.push_back(record.id());
    return ids;
}

// Times the search, its statement bare and the statement written by hand in
// turns over the benchmark's iterations, each going first a third of the
// time, so all three meet the same moments of a busy machine; the medians
// are compared.
void compareWithBounds(benchmark::State& state, const std::function<void()>& search, const std::function<void()>& bare,
                       const std::function<void()>& best) {
    using Clock = std::chrono::steady_clock;
    struct Side {
        explicit Side(const std::function<void()>& once) : run(&once) {}
        const std::function<void()>* run;
        std::vector<double> times;
        double cpu = 0;
    };
    std::array<Side, 3> sides = {Side(search), Side(bare), Side(best)};
    size_t turn = 0;
    for (auto _ : state) {
        for (size_t k = 0; k < sides.size(); ++k) {
            Side& side = sides[(turn + k) % sides.size()];
            const double cpuStart = pos::bench::threadCpuMicros();
            const auto start = Clock::now();
            (*side.run)();
            side.times.push_back(std::chrono::duration<double, std::micro>(Clock::now() - start).count());
            side.cpu += pos::bench::threadCpuMicros() - cpuStart;
        }
        ++turn;
    }
    const double count = static_cast<double>(std::max<size_t>(turn, 1));
    const double searchUs = pos::bench::median(sides[0].times), bareUs = pos::bench::median(sides[1].times),
                 bestUs = pos::bench::median(sides[2].times);
    state.counters["search_us"] = searchUs;
    state.counters["bare_us"] = bareUs;
    state.counters["best_us"] = bestUs;
    state.counters["ratio"] = searchUs / std::min(bareUs, bestUs);
    state.counters["bare_ratio"] = searchUs / bareUs;
    state.counters["search_cpu_us"] = sides[0].cpu / count;
    state.counters["bare_cpu_us"] = sides[1].cpu / count;
}

// One term's search beside its two bounds; `search` answers the records it found.
template <typename Search>
void compare(benchmark::State& state, const Term& term, Search&& search, const std::string& bestStatement) {
    try {
        auto& db = database();
        const std::string statement =
            FinderDatabase::searchStatement([&](const std::string& t) { search(t); }, term.text);
        const auto values = valuesFor(statement, term.text);
        const auto best = bestValues(term);
        // A bound that answers other rows is no bound.
        const auto found = idsOf(search(term.text));
        if (idsOf(db.bare->executeUnprepared(bestStatement, best)) != found) {
            throw std::runtime_error("the statement written by hand answers other rows than the search");
        }
        compareWithBounds(
            state, [&] { benchmark::DoNotOptimize(search(term.text)); },
            [&] { db.bare->executeUnprepared(statement, values); },
            [&] { db.bare->executeUnprepared(bestStatement, best); });
        state.counters["rows"] = static_cast<double>(found.size());
        state.SetLabel(term.name);
    } catch (const std::exception& e) {
        state.SkipWithError(e.what());
    }
}

void BM_ProductFinderByCode(benchmark::State& state) {
    const Term& term = kProductTerms[state.range(0)];
    compare(
        state, term, [](const std::string& t) { return database().products->search(t, 0, kPage); },
        bestProductStatement("code", term.best));
}

void BM_ProductFinderByName(benchmark::State& state) {
    const Term& term = kProductNameTerms[state.range(0)];
    compare(
        state, term, [](const std::string& t) { return database().products->search(t, 0, kPage); },
        bestProductStatement("name_full_size_25", term.best));
}

void BM_MemberFinder(benchmark::State& state) {
    const Term& term = kMemberTerms[state.range(0)];
    compare(
        state, term, [](const std::string& t) { return database().members->searchPage(t, 0); },
        bestMemberStatement(term.best));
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
