/*
 * Checks the product finder for negotiable prices against seeded products: pages of five ordered
 * by code and then id, terms matched in the width they were typed, and the front image address
 * carried on each row. Terms that can match nothing give an empty list, while a term mixing kinds
 * of characters throws. The tests share one set of rows, so a product added to it can shift the
 * expected pages.
 */
#include "application/catalog/find_negotiable_product_service.h"

#include <string>
#include <vector>

#include "application/catalog/search_term.h"
#include "application/services_db_fixture.h"

namespace pos {
namespace {

class FindNegotiableProductServiceTest : public test::ServicesDbTest {
protected:
    void SetUp() override {
        ServicesDbTest::SetUp();
        // Product 13 repeats the code of product 5, which makes the id decide between them.
        // Product 2 has a front image and product 3 just a back image.
        exec(
            "INSERT INTO products (id, code, name_full_size_25, price, tax_percentage)"
            " SELECT n, '4901' || lpad(n::text, 9, '0'), '商品' || n, 100, 10 FROM generate_series(1, 12) n;"
            "INSERT INTO products (id, code, name_full_size_25, price, tax_percentage) VALUES"
            "  (13, '4901000000005', '同じコード', 100, 10),"
            "  (30, '4500000000001', 'アイスクリーム', 150, 8),"
            "  (31, '4500000000002', 'ｱｲｽﾊﾞｰ', 150, 8),"
            "  (32, '4500000000003', 'ｱ_ｾｯﾄ', 150, 8),"
            "  (33, '4500000000004', 'ｱｲｾｯﾄ', 150, 8);"
            "INSERT INTO files (id, url) VALUES (1, 'https://cdn.example/2.png'), (2, "
            "'https://cdn.example/3-back.png');"
            "INSERT INTO files_related_morphs (file_id, related_id, related_type, field) VALUES"
            "  (1, 2, 'api::product.product', 'frontImage'), (2, 3, 'api::product.product', 'backImage')");
    }

    FindNegotiableProductService& finder() { return service<FindNegotiableProductService>(); }

    std::vector<int64_t> ids(const std::string& term, int page = 0) {
        std::vector<int64_t> out;
        for (const auto& p : finder().searchNegotiable(term, page)) out.push_back(p.id());
        return out;
    }
};

TEST_F(FindNegotiableProductServiceTest, PagesOfFiveByCodeThenId) {
    std::vector<int64_t> paged;
    // The 13 matches come as 5, 5 and 3, so the loop ends at page 2, the first short page. The
    // fixed limit keeps a search that ignores the page number from looping forever.
    for (int page = 0; page < 4; ++page) {
        const auto found = ids("4901", page);
        paged.insert(paged.end(), found.begin(), found.end());
        if (found.size() < 5) break;
    }
    EXPECT_EQ(paged, (std::vector<int64_t>{1, 2, 3, 4, 5, 13, 6, 7, 8, 9, 10, 11, 12}));
    EXPECT_EQ(ids("4901", 1), (std::vector<int64_t>{13, 6, 7, 8, 9})) << "page 1 starts at the 6th product";
}

TEST_F(FindNegotiableProductServiceTest, HalfWidthTermsAreSearchedAsTyped) {
    struct Case {
        const char* term;
        std::vector<int64_t> expected;
    };
    // Full-width digits are the exception to matching as typed: ４５００ finds codes stored as 4500.
    const Case cases[] = {
        {"ｱｲｽ", {31}},  // only the name stored in half width
        {"アイス", {30}},
        {"ｱ_", {32}},  // a typed wildcard finds only itself
        {"４５００", {30, 31, 32, 33}},
        {"  ", {}},
        {"abc", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        EXPECT_EQ(ids(c.term), c.expected);
    }
    // A mixed term is reported by an exception, so the caller can tell it from abc, which simply
    // finds nothing.
    EXPECT_THROW(finder().searchNegotiable("水a", 0), MixedSearchTermException);
}

TEST_F(FindNegotiableProductServiceTest, ProductsCarryTheirFrontImageOrEmptyText) {
    // The twelve digits match products 1 to 9 and 13, and the first page holds 1 to 5, so found[0]
    // to found[2] are products 1 to 3.
    const auto found = finder().searchNegotiable("490100000000", 0);
    ASSERT_EQ(found.size(), 5u);
    EXPECT_EQ(found[0].imageUrlRM, "");
    EXPECT_EQ(found[1].imageUrlRM, "https://cdn.example/2.png");
    EXPECT_EQ(found[2].imageUrlRM, "") << "a back image is not the front image";
}

}  // namespace
}  // namespace pos
