/*
 * Finds members for the customer search and lists those with unpaid orders. Both search methods
 * build a Query and pass it to readRanked, which adds the rank and ends in the virtual
 * readCustomers; the enter-money form overrides only that step, so the same SQL yields its own
 * record kind. The debtor lists write their SQL directly and return EnterMoneyCustomerDto in
 * either form.
 */
#include "infrastructure/impl_repositories/local_search_customer_repository_impl.h"

#include "domain/core/not_implemented_error.h"
#include "platform/debug_log.h"

namespace pos {

namespace {
// Used by both search methods in place of the caller's page size, so callers must advance the
// offset by 20.
constexpr int kMemberPageRows = 20;
}

// The range constructor turns each record into a CustomerEntity holding that record's kind.
std::vector<CustomerEntity> LocalSearchCustomerRepositoryImpl::readCustomers(const Statement& statement) {
    const auto read = customers_.readStatement(statement);
    return {read.begin(), read.end()};
}

// Runs the statement unchanged and differs only in the record type that the rows are read into.
std::vector<CustomerEntity> LocalEnterMoneySearchCustomerRepositoryImpl::readCustomers(const Statement& statement) {
    const auto read = LocalEnterMoneyCustomerDataSource(connection_).readStatement(statement);
    return {read.begin(), read.end()};
}

std::vector<CustomerEntity> LocalSearchCustomerRepositoryImpl::getCustomer(int, int offset) {
    Query query = customerQuery();
    query.orderBy("id");
    query.limit = kMemberPageRows;
    query.offset = offset;
    return readRanked(query);
}

std::vector<CustomerEntity> LocalSearchCustomerRepositoryImpl::getCustomerByFilter(int, int offset,
                                                                                   const std::string& term) {
    Query query = customerQuery();
    // Asked once per search, so that all four conditions are built the same way.
    const bool shortIndexed = shortTerms_.serves(access(), term);
    query.require("phone").containsLiteral(term, shortIndexed);
    // A match in any one column is enough: "090" finds a member by phone or by code. A condition
    // added without orWhere would no longer be a plain alternative.
    query.orWhere();
    query.require("name").containsLiteral(term, shortIndexed);
    query.orWhere();
    query.require("code").containsLiteral(term, shortIndexed);
    query.orWhere();
    query.require("name_kana").containsLiteral(term, shortIndexed);
    query.plannedWithItsValues = true;
    query.orderBy("id");
    query.limit = kMemberPageRows;
    query.offset = offset;
    return readRanked(query);
}

std::vector<CustomerEntity> LocalSearchCustomerRepositoryImpl::readRanked(const Query& page) {
    // The page is read first and only then narrowed to the ranked members, so
    // a page may hold fewer than 20 though more follow, and the next page
    // starts where this one's rows ended. Each member takes the rank of its
    // first link: one index probe per row of the page, in the same statement.
    Statement statement;
    // The prefix has to lead the whole statement, and the page itself becomes a subquery, so it is
    // written here ahead of the outer SELECT.
    if (page.plannedWithItsValues) statement.text = PostgresAccess::kPlannedWithItsValues;
    statement.text += "SELECT m.*, l.rank_id AS rank FROM (";
    statement.text += Query().compileRead(std::nullopt, tableReference(customers_.tableName()));
    page.compileInto(statement);
    // The cross join drops members without a link, and rank_id > 0 drops null, zero and negative
    // ranks. If 3 of 20 rows have no link and 1 has rank 0, 16 members come back, yet the next
    // offset is still 20 further. The order is repeated outside because a join does not promise to
    // keep the subquery's order.
    statement.text +=
        ") m CROSS JOIN LATERAL (SELECT crl.rank_id FROM customers_rank_links crl WHERE crl.customer_id = m.id"
        " ORDER BY crl.id LIMIT 1) l WHERE l.rank_id > 0 ORDER BY m.id";
    std::vector<CustomerEntity> ranked = readCustomers(statement);
    // The finder's members carry no date of birth, as they never have: each is
    // the record's copy, of its own kind.
    for (auto& member : ranked) {
        // The return type is spelled out because std::visit needs one common type for all the
        // alternatives.
        member = std::visit([](const auto& read) -> CustomerEntity { return read.copyWith(); }, member);
    }
    return ranked;
}

// The join gives one row per incomplete order, so a member with three such orders is listed three
// times; getDebtors lists a code once. Each row then costs one more query for its rank.
std::vector<EnterMoneyCustomerDto> LocalSearchCustomerRepositoryImpl::getAllDebtors() {
    Statement statement;
    statement.text = "SELECT c.* FROM customers c INNER JOIN orders o ON o.customer_code = c.code WHERE o.status = ";
    statement.text += statement.bind("incomplete");
    std::vector<EnterMoneyCustomerDto> debtors;
    for (const auto& row : access().query(statement)) debtors.push_back(fromJson<EnterMoneyCustomerDto>(row));
    Json listed = Json::array();
    for (const auto& debtor : debtors) listed.push_back(debtor.toString());
    debugLog()->debug("members with unpaid orders: {}", listed.dump());
    for (auto& debtor : debtors) {
        try {
            debtor = debtor.copyWith(std::nullopt, getRankIdByCustomerId(debtor.id()));
        } catch (const std::exception& e) {
            // The member stays listed with the rank it was read with.
            debugLog()->debug("no rank link for customer {}: {}", debtor.id(), e.what());
        }
    }
    return debtors;
}

std::vector<EnterMoneyCustomerDto> LocalSearchCustomerRepositoryImpl::getDebtors(int pageSize, int offset) {
    debugLog()->debug("members with unpaid orders: a page of {} from {}", pageSize, offset);
    // Member codes are not unique: a code is listed once, as its first
    // member, and its orders are counted once.
    Statement statement;
    // DISTINCT ON keeps the first row of each code, which the inner ORDER BY makes the lowest id;
    // that order must begin with c.code, so sorting by name happens outside. Orders are grouped
    // before the join, so members sharing a code do not multiply the count. link_rank is -1 when
    // the first link has no rank, and null when there is no link at all.
    statement.text =
        "SELECT d.* FROM (SELECT DISTINCT ON (c.code) c.*, u.n AS count,"
        " (SELECT COALESCE(crl.rank_id, -1) FROM customers_rank_links crl WHERE crl.customer_id = c.id"
        "  ORDER BY crl.id LIMIT 1) AS link_rank"
        " FROM customers c INNER JOIN (SELECT customer_code, count(*) AS n FROM orders WHERE status = ";
    statement.text += statement.bind("incomplete");
    statement.text += " GROUP BY customer_code) u ON u.customer_code = c.code ORDER BY c.code, c.id) d";
    // The id decides between equal names, which keeps the pages from overlapping.
    statement.text += " ORDER BY d.name_kana, d.id LIMIT ";
    statement.text += statement.bind(pageSize);
    statement.text += " OFFSET ";
    statement.text += statement.bind(offset);
    std::vector<EnterMoneyCustomerDto> debtors;
    for (const auto& row : access().query(statement)) {
        auto debtor = fromJson<EnterMoneyCustomerDto>(row);
        // A null means no link, and the member keeps the rank it was read with; -1 is an integer
        // and does replace it.
        if (row["link_rank"].is_number_integer()) debtor.rankRM = row["link_rank"].get<int64_t>();
        debtors.push_back(std::move(debtor));
    }
    return debtors;
}

// Throws when the member has no link, which getAllDebtors catches for each member, and gives -1
// when the link carries no rank id.
int64_t LocalSearchCustomerRepositoryImpl::getRankIdByCustomerId(int64_t customerId) {
    Query query(rankLinks_.columns());
    query.require("customer_id").equals(customerId);
    const auto links = rankLinks_.read(query);
    if (links.empty()) throw NotFoundCustomerByCodeException();
    return links.front().rankIdRM.value_or(-1);
}

// This and the four methods below always throw, so members can be read only through the searches
// and debtor lists above.
std::vector<CustomerDto> LocalSearchCustomerRepositoryImpl::getPaginationData(const Pagination&,
                                                                              const std::optional<BasicQuery>&) {
    throw NotImplementedError("getPaginationData");
}

std::vector<CustomerDto> LocalSearchCustomerRepositoryImpl::getAllByQuery(const BasicQuery&) {
    throw NotImplementedError("getAllByQuery");
}

int64_t LocalSearchCustomerRepositoryImpl::countRecords(const BasicQuery&) {
    throw NotImplementedError("countRecords");
}

void LocalSearchCustomerRepositoryImpl::add(const CustomerDto&) { throw NotImplementedError("add"); }

void LocalSearchCustomerRepositoryImpl::update(const CustomerDto&) { throw NotImplementedError("update"); }

}  // namespace pos
