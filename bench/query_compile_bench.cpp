// Building statements: a filtered read over the products declaration and the
// insert of a sale's lines.
#include <benchmark/benchmark.h>

#include "infrastructure/data_sources/local_tables.h"
#include "infrastructure/tablequery/query.h"

namespace {

void BM_CompileFilteredRead(benchmark::State& state) {
    const auto& table = pos::local_tables::products();
    for (auto _ : state) {
        // The query is built anew on each pass, so the figure covers declaring the filters as well
        // as compiling them.
        pos::Query q(table.columns);
        q.where("code")->equals("4901234000612");
        q.where("deleted_at")->isNull();
        q.orderBy("id");
        q.limit = 15;
        pos::Statement s;
        // Assigned, not appended: anything already in `s.text` would be lost, so this comes before
        // compileInto is given the same statement.
        s.text = q.compileRead(std::nullopt, pos::tableReference(table.tableName));
        q.compileInto(s);
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_CompileFilteredRead);

void BM_CompileInsertOfLines(benchmark::State& state) {
    const auto& table = pos::local_tables::orderProductLinks();
    std::vector<std::string> columns;
    for (const auto& c : table.columns) columns.push_back(c.name);
    std::vector<pos::Json> rows;
    for (int i = 0; i < state.range(0); ++i) {
        pos::Json row = pos::Json::object();
        // The row's index goes into every column whatever its type: the statement is only compiled
        // here, never sent, so no database checks the values.
        for (const auto& c : table.columns) row[c.name] = i;
        rows.push_back(row);
    }
    for (auto _ : state) {
        auto s = pos::Query::compileInsert(rows, columns, pos::tableReference(table.tableName));
        benchmark::DoNotOptimize(s);
    }
}
BENCHMARK(BM_CompileInsertOfLines)->Arg(5)->Arg(50);

}  // namespace
