/*
 * Reads products from PostgreSQL: single products by code or id, pages of products whose code or
 * name contains a text, and lighter search rows with unit and image. Most reads build a Statement
 * piece by piece: SQL text is appended, column names pass through requireColumnName, and values go
 * in through bind. The public methods mainly choose a column and hand over to findOne, livePage or
 * searchPage. Full products come back through products_.readStatement or products_.read, while
 * searchPage and getProductBackImage take raw Json rows from products_.access().
 */
#include "infrastructure/impl_repositories/local_product_repository_impl.h"

#include "domain/core/not_implemented_error.h"
#include "infrastructure/impl_repositories/bound_list.h"
#include "platform/debug_log.h"

namespace pos {

namespace {

// The manufacturer's name comes after the product's own column of that name
// and so replaces it in the row: a product without a link reads null there.
constexpr const char* kProductWithManufacturer =
    "SELECT p.*, m.name AS name_manufacturer FROM products p "
    "LEFT JOIN products_manufacturer_links pml ON pml.product_id = p.id "
    "LEFT JOIN manufacturers m ON m.id = pml.manufacturer_id "
    "WHERE p.deleted_at IS NULL AND p.";

// A null cell becomes an empty optional. For any other cell get<T> converts or throws, so
// searchRow checks the kinds before it calls this.
template <typename T>
std::optional<T> optionalOf(const Json& value) {
    if (value.is_null()) return std::nullopt;
    return value.get<T>();
}

// A search row, or none when one of its cells holds an unexpected kind.
std::optional<SearchProductDto> searchRow(const Json& row) {
    // These names must match the columns that searchPage selects, because subscripting a const row
    // cannot add a missing key. Null is accepted: a product without a front image has a null url
    // and still gives a row. A price that arrives as the text "100" makes the whole row none,
    // where get<int64_t> would throw and lose the rest of the page.
    for (const char* key : {"id", "price", "quantity"}) {
        if (!row[key].is_null() && !row[key].is_number_integer()) return std::nullopt;
    }
    for (const char* key : {"code", "name_full_size_25", "unit", "url"}) {
        if (!row[key].is_null() && !row[key].is_string()) return std::nullopt;
    }
    SearchProductDto product;
    product.idRM = optionalOf<int64_t>(row["id"]);
    product.codeRM = optionalOf<std::string>(row["code"]);
    product.name25RM = optionalOf<std::string>(row["name_full_size_25"]);
    product.priceRM = optionalOf<int64_t>(row["price"]);
    product.quantityRM = optionalOf<int64_t>(row["quantity"]);
    product.countUnitRM = optionalOf<std::string>(row["unit"]);
    product.imageUrlRM = optionalOf<std::string>(row["url"]);
    return product;
}

}  // namespace

// The column name completes the "p." that ends kProductWithManufacturer: "code" gives "... AND
// p.code = " followed by the bound value. The name becomes part of the SQL text and cannot be
// bound, hence requireColumnName. Deleted products are excluded by the constant, so they end in
// NotFoundProductException just like unknown ones.
ProductDto LocalProductRepositoryImpl::findOne(const std::string& column, const Json& value) {
    Statement statement;
    statement.text = std::string(kProductWithManufacturer) + requireColumnName(column) + " = ";
    statement.text += statement.bind(value);
    auto products = products_.readStatement(statement);
    if (products.empty()) throw NotFoundProductException();
    return products.front();
}

// getByCode, getPageByCodeAndNegotiable and getProductBackImage trace a
// failure on the debug level as it passes through; the code that handles it
// logs it as the error, once.
ProductDto LocalProductRepositoryImpl::getByCode(const std::string& code) {
    try {
        return findOne("code", code);
    } catch (const NotFoundProductException&) {
        // A code without a product is an ordinary answer, so it passes on without a debug line.
        throw;
    } catch (const std::exception& e) {
        debugLog()->debug("getByCode failed: {}", e.what());
        throw;
    }
}

// Uses the same join as getByCode, so the manufacturer's name is filled in the same way and a
// deleted product counts as not found.
ProductDto LocalProductRepositoryImpl::getById(int64_t id) { return findOne("id", id); }

// Reads all the ids in one statement. Unknown and deleted ids are simply absent, an id given twice
// yields its product once, and the rows have no set order, so callers must match them by id and
// not by position. There is no manufacturer join here: name_manufacturer is the product's own
// column.
std::vector<ProductDto> LocalProductRepositoryImpl::getAllByIds(const std::vector<int64_t>& ids) {
    if (ids.empty()) return {};
    Statement statement;
    statement.text = "SELECT * FROM products WHERE deleted_at IS NULL AND id = ANY(";
    statement.text += boundList(statement, Json(ids), "bigint") + ")";
    return products_.readStatement(statement);
}

// The page is fixed at five rows and offset counts rows, not pages: offset 10 gives the 11th to
// 15th match. Callers must therefore advance by 5, whatever page size they passed to the public
// method.
std::vector<ProductDto> LocalProductRepositoryImpl::livePage(const std::string& column, const std::string& text,
                                                             int offset) {
    // Codes repeat in the master, so the id decides between equal codes and a
    // page never repeats or skips a product.
    Statement statement;
    statement.text = std::string(PostgresAccess::kPlannedWithItsValues) + "select * from " +
                     tableReference(products_.tableName()) + " where ";
    // LIKE is case-sensitive in PostgreSQL, while searchPage uses ILIKE, so the same text can find
    // more there. The availability object is asked with the same access that belongs to the data
    // source being read.
    statement.text += WhereBuilder::literalContainsCondition(statement, requireColumnName(column), "LIKE", text,
                                                             shortTerms_.serves(products_.access(), text));
    statement.text += " and deleted_at IS NULL ORDER BY code ASC, id ASC LIMIT 5 OFFSET " + statement.bind(offset);
    debugLog()->debug("read: {}", statement.text);
    return products_.readStatement(statement);
}

// The page size is not consulted; livePage sets it.
std::vector<ProductDto> LocalProductRepositoryImpl::getPageByCodeAndNegotiable(const std::string& text, int,
                                                                               int offset) {
    debugLog()->debug("getByCode: {}", text);
    try {
        return livePage("code", text, offset);
    } catch (const std::exception& e) {
        debugLog()->debug("getPageByCodeAndNegotiable failed: {}", e.what());
        throw;
    }
}

// The same page as for codes, matched on the name but still ordered by code. Failures pass through
// without a trace line.
std::vector<ProductDto> LocalProductRepositoryImpl::getPageByNameFullSize25AndNegotiable(const std::string& text, int,
                                                                                         int offset) {
    return livePage("name_full_size_25", text, offset);
}

// Builds the search rows for both public join methods. A row that searchRow refuses is dropped
// after the database has applied LIMIT, so a page can be shorter than limit although more rows
// follow. The next offset must count limit rows, not the rows returned.
std::vector<SearchProductDto> LocalProductRepositoryImpl::searchPage(const std::string& column, const std::string& text,
                                                                     int limit, int offset) {
    Statement statement;
    // One front image per product, so a product with two is still one row of
    // the page; the typed text is matched literally.
    statement.text = PostgresAccess::kPlannedWithItsValues;
    // The inner join leaves out a product whose unit_type has no key in resources. The lateral
    // join is a left join on true, so a product without a front image stays in the page with a
    // null url.
    statement.text +=
        "SELECT f.url, r.value AS unit, p.id, p.code, p.name_full_size_25, p.price, p.quantity FROM products p "
        "INNER JOIN resources r ON r.key = p.unit_type "
        "LEFT JOIN LATERAL (SELECT fi.url FROM files_related_morphs frm JOIN files fi ON fi.id = frm.file_id "
        "WHERE frm.related_id = p.id AND frm.related_type = 'api::product.product' AND frm.field = 'frontImage' "
        "ORDER BY frm.id LIMIT 1) f ON true "
        "WHERE ";
    // The bare name is checked first and then qualified with "p.", since the statement joins other
    // tables whose columns could share the name.
    statement.text += WhereBuilder::literalContainsCondition(statement, "p." + requireColumnName(column), "ILIKE", text,
                                                             shortTerms_.serves(products_.access(), text));
    statement.text += " AND p.deleted_at IS NULL ORDER BY p.code ASC, p.id ASC LIMIT " + statement.bind(limit);
    statement.text += " OFFSET " + statement.bind(offset);
    std::vector<SearchProductDto> result;
    for (const auto& row : products_.access().query(statement)) {
        if (auto product = searchRow(row)) result.push_back(std::move(*product));
    }
    return result;
}

// Here the caller's limit is used, unlike in the pages that livePage reads.
std::vector<SearchProductDto> LocalProductRepositoryImpl::getPageByCodeJoinToFindUnitAndImageUrl(
    const std::string& text, int limit, int offset) {
    return searchPage("code", text, limit, offset);
}

std::vector<SearchProductDto> LocalProductRepositoryImpl::getPageByNameFullSize25JoinToFindUnitAndImageUrl(
    const std::string& text, int limit, int offset) {
    return searchPage("name_full_size_25", text, limit, offset);
}

std::string LocalProductRepositoryImpl::getProductBackImage(int64_t productId) {
    debugLog()->debug("getProductBackImage {}", productId);
    Statement statement;
    statement.text =
        "SELECT DISTINCT p.id, f.url FROM products p "
        "JOIN files_related_morphs frm ON frm.related_id = p.id "
        "JOIN files f ON f.id = frm.file_id "
        "WHERE p.id = ";
    statement.text += statement.bind(productId);
    statement.text += " AND frm.related_type = 'api::product.product' AND frm.field = 'frontImage' LIMIT 1";
    debugLog()->debug("raw query {}", statement.text);
    try {
        const auto rows = products_.access().query(statement);
        debugLog()->debug("getProductBackImage {}", Json(rows).dump());
        // Thrown inside the try on purpose of the handlers below: the first one passes it on
        // without a debug line, as getByCode does for an unknown code.
        if (rows.empty()) throw NotFoundProductBackImageException();
        const auto& url = rows.front()["url"];
        // A linked file whose url is null gives an empty string, while a product without a linked
        // file throws. Callers have to handle both.
        return url.is_string() ? url.get<std::string>() : std::string();
    } catch (const NotFoundProductBackImageException&) {
        throw;
    } catch (const std::exception& e) {
        debugLog()->debug("getProductBackImage failed: {}", e.what());
        throw;
    }
}

std::vector<ProductDto> LocalProductRepositoryImpl::getPaginationData(const Pagination& page,
                                                                      const std::optional<BasicQuery>&) {
    Query query(products_.columns());
    query.require("deleted_at").isNull();
    // By the key, so that pages neither repeat nor skip a product.
    query.orderBy("id");
    query.limit = page.pageSize;
    // Pages count from zero: with a page size of 20, page 2 starts at offset 40.
    query.offset = page.pageSize * page.page;
    return products_.read(query);
}

std::vector<ProductDto> LocalProductRepositoryImpl::getAllByQuery(const BasicQuery&) {
    throw NotImplementedError("getAllByQuery");
}

// Returns without a query and, unlike its neighbours, without throwing, so the number says nothing
// about how many products exist.
int64_t LocalProductRepositoryImpl::countRecords(const BasicQuery&) { return 0; }

void LocalProductRepositoryImpl::add(const ProductDto&) { throw NotImplementedError("add"); }

void LocalProductRepositoryImpl::update(const ProductDto&) { throw NotImplementedError("update"); }

}  // namespace pos
