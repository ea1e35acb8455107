/*
 * Checks product search by code and by name, paging, the unit and image carried on rows, and
 * reading picked products again by id. Terms made of digits are matched against codes and kana
 * terms against names, with half-width input widened first. Results follow code and then id, which
 * keeps pages stable when products share a code. The tests read one seeded set, and the equal-name
 * test adds its own rows on top.
 */
#include "application/catalog/product_service.h"

#include <algorithm>
#include <string>
#include <vector>

#include "application/catalog/search_term.h"
#include "application/services_db_fixture.h"

namespace pos {
namespace {

// 25 products whose codes contain 4901 (two share a code), and names that
// matter for the name routes.
class ProductServiceTest : public test::ServicesDbTest {
protected:
    void SetUp() override {
        ServicesDbTest::SetUp();
        // Product 25 repeats the code of product 12, product 40 is marked deleted, and product 30
        // has two front images. Products 32 and 33 hold % and _ in their names, so a typed
        // wildcard has exactly one literal match each.
        exec(
            "INSERT INTO resources (key, value) VALUES ('item', '個');"
            "INSERT INTO products (id, code, name_full_size_25, price, quantity, tax_percentage, unit_type)"
            " SELECT n, '4901' || lpad(n::text, 9, '0'), '商品' || n, 100 + n, 10, 10, 'item'"
            " FROM generate_series(1, 24) n;"
            "INSERT INTO products (id, code, name_full_size_25, price, quantity, tax_percentage, unit_type) VALUES"
            "  (25, '4901000000012', '同じコード', 300, 5, 10, 'item'),"
            "  (30, '4500000000001', 'アイスクリーム', 150, 3, 8, 'item'),"
            "  (31, '4500000000002', 'ア１号', 150, 3, 8, 'item'),"
            "  (32, '4500000000003', 'ア%オフ', 150, 3, 8, 'item'),"
            "  (33, '4500000000004', 'ア_セット', 150, 3, 8, 'item'),"
            "  (34, '4500000000005', 'ｱｲｽﾊﾞｰ', 150, 3, 8, 'item');"
            "INSERT INTO products (id, code, name_full_size_25, price, tax_percentage, unit_type, deleted_at) VALUES"
            "  (40, '4901999999999', 'アイス削除', 100, 8, 'item', '2024-01-01');"
            "INSERT INTO files (id, url) VALUES (1, 'https://cdn.example/30-a.png'), (2, "
            "'https://cdn.example/30-b.png');"
            "INSERT INTO files_related_morphs (file_id, related_id, related_type, field) VALUES"
            "  (1, 30, 'api::product.product', 'frontImage'), (2, 30, 'api::product.product', 'frontImage')");
    }

    ProductService& products() { return service<ProductService>(); }

    std::vector<int64_t> ids(const std::optional<std::string>& term, int page = 0, int pageSize = 20) {
        std::vector<int64_t> out;
        for (const auto& p : products().search(term, page, pageSize)) out.push_back(p.id());
        return out;
    }
};

TEST_F(ProductServiceTest, TermsFindCodesOrNamesByTheirCharacters) {
    struct Case {
        std::optional<std::string> term;
        std::vector<int64_t> expected;
    };
    // 901000000001 is found inside 4901000000001, so a code matches on any part and not just from
    // its start. ９９９９ occurs in the code of the deleted product 40 alone, which is why that list
    // is empty.
    const Case cases[] = {
        {std::nullopt, {}},
        {"", {}},
        {"   ", {}},
        {"901000000001", {1}},
        {"000000012", {12, 25}},  // one code, two products: by id
        {"９９９９", {}},         // full-width digits search codes; the deleted product is left out
        {"４５００００００００００１", {30}},
        {"ｱｲｽ", {30}},  // widened: アイス; ｱｲｽﾊﾞｰ is stored in half width
        {"ｱ1", {31}},   // widened: ア１
        {"ｱ%", {32}},   // a typed wildcard finds only itself
        {"ｱ_", {33}},
        {"アイス", {30}},
        {"abc", {}},
        {" 4500000000005 ", {34}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term.value_or("(none)"));
        EXPECT_EQ(ids(c.term), c.expected);
    }
    // Caught by hand because the message is checked as well as the type. ADD_FAILURE reports the
    // case where nothing is thrown.
    try {
        products().search("水a", 0, 20);
        ADD_FAILURE() << "a mixed term was searched";
    } catch (const MixedSearchTermException& e) {
        EXPECT_STREQ(e.what(), "mixed cases: 水a");
    }
}

TEST_F(ProductServiceTest, PagesFollowCodeThenIdWithoutRepeatingOrSkipping) {
    std::vector<int64_t> all = ids("4901", 0, 30);
    // Products 1 to 24 and product 25 have codes containing 4901. The deleted product has one too
    // and must not make it 26.
    ASSERT_EQ(all.size(), 25u);
    std::vector<int64_t> paged;
    // With 6 a page the 25 products come as four full pages and one of a single product.
    for (int page = 0; page < 5; ++page) {
        for (auto id : ids("4901", page, 6)) paged.push_back(id);
    }
    EXPECT_EQ(paged, all);
    // Products 12 and 25 share a code: the id decides, on every page size.
    const auto at12 = std::find(all.begin(), all.end(), 12);
    // Guards the next check, which would otherwise step past the end of the list when product 12
    // is missing.
    ASSERT_NE(at12, all.end());
    EXPECT_EQ(*(at12 + 1), 25);
    EXPECT_EQ(ids("4901", 1, 20), std::vector<int64_t>(all.begin() + 20, all.end())) << "page 1 is the 21st on";
}

TEST_F(ProductServiceTest, RowsCarryTheirUnitAndOneFrontImage) {
    const auto rows = products().search("アイス", 0, 20);
    ASSERT_EQ(rows.size(), 1u) << "two front images are still one product";
    EXPECT_EQ(rows[0].countUnitRM, "個");
    EXPECT_EQ(rows[0].imageUrlRM, "https://cdn.example/30-a.png");
    EXPECT_EQ(rows[0].price(), 150);
    // Product 31 has no image row, and the missing image is an empty optional here, not an empty
    // text.
    EXPECT_EQ(products().search("ｱ1", 0, 20).at(0).imageUrlRM, std::nullopt);
}

TEST_F(ProductServiceTest, PickedProductsAreReadAgainInTheOrderPickedEachOnce) {
    struct Case {
        const char* name;
        std::vector<int64_t> picked;
        std::vector<int64_t> read;
    };
    // The cases cover order, omission, duplicates and an empty list. In {40, 2, 999} product 40 is
    // deleted and 999 does not exist, so both drop out without an error and 2 remains.
    const Case cases[] = {
        {"the order picked, not the table's", {30, 3, 1}, {30, 3, 1}},
        {"deleted and unknown products are left out", {40, 2, 999}, {2}},
        {"a product picked twice is read once", {5, 5, 4}, {5, 4}},
        {"nothing picked reads nothing", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int64_t> read;
        for (const auto& product : products().getAllByIds(c.picked)) read.push_back(product.id());
        EXPECT_EQ(read, c.read);
    }
    // Reading by id must hand back the half-width name unchanged, since widening applies to the
    // search term and not to the stored text.
    EXPECT_EQ(products().getAllByIds({34}).at(0).name25RM, "ｱｲｽﾊﾞｰ") << "read as stored";
}

// Equal names: the code and then the id order them, so no product repeats or
// vanishes where a page ends, whatever the page size.
TEST_F(ProductServiceTest, NamePagesOfEqualNamesNeverRepeatOrSkip) {
    // The 25 products share 11 codes: 100, 111 and 122 all give n % 11 = 1 and so the code
    // 4902000000001. That leaves ties which the id alone can settle.
    exec(
        "INSERT INTO products (id, code, name_full_size_25, price, tax_percentage, unit_type)"
        " SELECT n, '4902' || lpad((n % 11)::text, 9, '0'), 'ウーロン茶', 120, 8, 'item'"
        " FROM generate_series(100, 124) n");
    for (const int pageSize : {20, 7}) {
        SCOPED_TRACE(pageSize);
        std::vector<int64_t> seen;
        // The bound asks for pages beyond the last product as well: size 7 reads pages 0 to 5
        // although 7, 7, 7 and 4 already make 25.
        for (int page = 0; page * pageSize < 40; ++page) {
            for (auto id : ids("ｳｰﾛﾝ", page, pageSize)) seen.push_back(id);
        }
        ASSERT_EQ(seen.size(), 25u);
        // Sorting a copy brings duplicates next to each other for adjacent_find, while seen keeps
        // the page order for the comparison that follows.
        std::vector<int64_t> sorted = seen;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << "a product listed twice";
        // The half-width term read in pages must equal the full-width name read in one page of 40,
        // so this checks the widening together with the order.
        EXPECT_EQ(seen, ids("ウーロン茶", 0, 40)) << "paged as read at once";
    }
}

}  // namespace
}  // namespace pos
