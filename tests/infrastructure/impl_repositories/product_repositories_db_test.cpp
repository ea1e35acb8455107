// The product reads on the store server's tables: what a scan, the product
// search and the receipt's images get back.
#include <gtest/gtest.h>

#include "domain/core/database_error.h"
#include "domain/core/not_implemented_error.h"
#include "infrastructure/impl_repositories/category_repository_impl.h"
#include "infrastructure/impl_repositories/local_files_repository_impl.h"
#include "infrastructure/impl_repositories/local_product_repository_impl.h"
#include "infrastructure/impl_repositories/local_products_product_links_repository_impl.h"
#include "platform/service_registry.h"
#include "store_database.h"

namespace pos {
namespace {

// A small catalogue shared by the tests below: two live products with a known unit, a deleted one,
// and a live one whose unit is unknown. Several tests count on these exact rows, so a new live
// product here shifts their pages and totals.
class ProductRepositoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name_manufacturer column is filled for products 1 and 2 so that a read which took it
        // instead of the joined manufacturer would show up as 'own column'.
        store.exec(
            "INSERT INTO products (id, code, name_full_size_25, name_full_size_14, unit_type, price, tax_percentage, "
            "name_manufacturer, deleted_at) VALUES "
            "(1, '4901111111111', 'お茶 500ml', 'お茶', 'hon', 120, 8, 'own column', NULL),"
            "(2, '4902222222222', '洗剤 詰替', '洗剤', 'ko', 398, 10, 'own column', NULL),"
            "(3, '4903333333333', '廃番 商品', '廃番', 'ko', 500, 10, NULL, '2024-01-01 00:00:00'),"
            "(4, '4904444444444', 'Green Tea', 'Tea', 'none', 150, 8, NULL, NULL)");
        // Product 1 has two manufacturers and two front images, to catch joins that multiply rows.
        // Product 2 has no manufacturer link and only an 'images' relation. File 4 is not related
        // to anything yet; the logo test links it to a store.
        store.exec(
            "INSERT INTO manufacturers (id, name) VALUES (1, 'First Maker'), (2, 'Second Maker');"
            "INSERT INTO products_manufacturer_links (id, product_id, manufacturer_id) VALUES (1, 1, 1), (2, 1, 2);"
            "INSERT INTO resources (key, value) VALUES ('hon', '本'), ('ko', '個');"
            "INSERT INTO files (id, url, image) VALUES (1, '/img/tea-front.png', 'a'), (2, '/img/tea-side.png', 'b'),"
            "  (3, '/img/soap-back.png', 'c'), (4, '/logo/s1.png', 'd');"
            "INSERT INTO files_related_morphs (file_id, related_id, related_type, field) VALUES "
            "  (1, 1, 'api::product.product', 'frontImage'), (2, 1, 'api::product.product', 'frontImage'),"
            "  (3, 2, 'api::product.product', 'images');");
    }

    // Declared ahead of the repository, which is built from this store's registry.
    test::StoreDatabase store;
    LocalProductRepositoryImpl products{store.registry};
};

TEST_F(ProductRepositoryTest, ProductByCodeOrIdIsALiveProductWithItsManufacturer) {
    struct Case {
        const char* name;
        std::string code;
        int64_t id;
        std::optional<std::string> manufacturer;  // none: the product is not found
    };
    const std::vector<Case> cases = {
        // Two manufacturer links: the product still comes back, named by the first joined row.
        {"two manufacturers", "4901111111111", 1, "First Maker"},
        // No link: the manufacturer's name is null, whatever the product's own column holds.
        {"no manufacturer link", "4902222222222", 2, std::nullopt},
        {"deleted", "4903333333333", 3, std::nullopt},
        {"unknown", "4909999999999", 99, std::nullopt},
        {"a code that reads like SQL", "' OR '1'='1", 98, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The id decides, not the manufacturer: product 2 is found although its manufacturer is
        // null. Ids 1 and 2 are the live products in the table of cases; 3 is deleted, and 98 and
        // 99 have no row.
        const bool found = c.id <= 2;
        if (!found) {
            EXPECT_THROW(products.getByCode(c.code), NotFoundProductException);
            EXPECT_THROW(products.getById(c.id), NotFoundProductException);
            continue;
        }
        // Both lookups must answer the same product, so one body checks the two results.
        for (const auto& product : {products.getByCode(c.code), products.getById(c.id)}) {
            EXPECT_EQ(product.code(), c.code);
            EXPECT_EQ(product.id(), c.id);
            EXPECT_EQ(product.manufacturerNameRM, c.manufacturer);
        }
    }
    EXPECT_EQ(products.getByCode("4901111111111").price(), 120);
    EXPECT_EQ(products.getByCode("4901111111111").taxPercentage(), 8);
}

TEST_F(ProductRepositoryTest, ADatabaseFailureIsNotANotFoundProduct) {
    // The product row is still there; it is the join that can no longer run. The failure must
    // surface as a DatabaseError, or a broken database would look like an unknown product.
    store.exec("DROP TABLE manufacturers");
    EXPECT_THROW(products.getByCode("4901111111111"), DatabaseError);
    EXPECT_THROW(products.getById(1), DatabaseError);
}

TEST_F(ProductRepositoryTest, ProductsByIdsLeaveOutDeletedAndUnknownOnes) {
    std::vector<int64_t> ids;
    for (const auto& p : products.getAllByIds({3, 1, 99, 2})) ids.push_back(p.id());
    // Sorted before comparing, so the test does not tie getAllByIds to an order.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2}));
}

TEST(ProductRepositoryWithoutDatabase, EmptyKeyListsAnswerEmptyWithoutAStatement) {
    // No connection is registered: any statement would fail the call.
    ServiceRegistry registry;
    // The repositories are built with an empty registry, so construction alone must not need a
    // connection either.
    EXPECT_TRUE(LocalProductRepositoryImpl(registry).getAllByIds({}).empty());
    LocalFilesRepositoryImpl files(registry);
    EXPECT_TRUE(files.getListStoreLogo({}).empty());
    EXPECT_TRUE(files.getListProductImageByIds({}, "frontImage").empty());
}

TEST_F(ProductRepositoryTest, SearchPagesHoldFiveLiveProductsOrderedByCode) {
    // Makes the codes 10149 to 11249, twelve in all. The deleted 100049 would sort before them, so
    // if it slipped in, every page would shift by one.
    store.exec(
        "INSERT INTO products (id, code, name_full_size_25, price, tax_percentage) "
        "SELECT 100 + n, '1' || lpad(n::text, 2, '0') || '49', 'バナナ ' || n, 100, 8 FROM generate_series(1, 12) n;"
        "INSERT INTO products (id, code, name_full_size_25, price, tax_percentage, deleted_at) "
        "VALUES (200, '100049', 'バナナ 0', 100, 8, now())");
    auto codes = [](const std::vector<ProductDto>& list) {
        std::vector<std::string> out;
        for (const auto& p : list) out.push_back(p.code());
        return out;
    };
    // The page size argument does not change the page of 5.
    EXPECT_EQ(codes(products.getPageByCodeAndNegotiable("49", 20, 5)),
              (std::vector<std::string>{"10649", "10749", "10849", "10949", "11049"}));
    // '49' is found in 12 new codes and 3 of the fixture's live products, 15 in all. Offset 10
    // therefore gives the last two new codes and the three long ones, and offset 15 gives nothing.
    EXPECT_EQ(codes(products.getPageByCodeAndNegotiable("49", 5, 10)),
              (std::vector<std::string>{"11149", "11249", "4901111111111", "4902222222222", "4904444444444"}));
    EXPECT_TRUE(products.getPageByCodeAndNegotiable("49", 5, 15).empty());
    // Twelve names match, so offset 10 leaves two.
    EXPECT_EQ(codes(products.getPageByNameFullSize25AndNegotiable("バナナ", 5, 10)),
              (std::vector<std::string>{"11149", "11249"}));
    EXPECT_TRUE(products.getPageByCodeAndNegotiable("no such code", 5, 0).empty());
}

TEST_F(ProductRepositoryTest, JoinSearchNeedsAUnitAndListsEachProductOnce) {
    const auto rows = products.getPageByCodeJoinToFindUnitAndImageUrl("490", 10, 0);
    std::vector<std::tuple<std::string, std::string, std::optional<std::string>>> seen;
    // A missing unit would show as '?', which the expected rows do not hold.
    for (const auto& r : rows) seen.emplace_back(r.code(), r.countUnitRM.value_or("?"), r.imageUrlRM);
    // Product 4's unit has no resources row; product 1 has two front images and
    // is one row of the page with the first of them; product 2's only image is
    // not a front image; product 3 is deleted.
    const decltype(seen) expected = {{"4901111111111", "本", "/img/tea-front.png"},
                                     {"4902222222222", "個", std::nullopt}};
    EXPECT_EQ(seen, expected);

    // Case does not matter, and limit and offset page through the rows.
    const auto byName = products.getPageByNameFullSize25JoinToFindUnitAndImageUrl(" ", 1, 1);
    // The fixture's live names all hold a space, but product 4 drops out for want of a unit. That
    // leaves products 1 and 2, and offset 1 with limit 1 picks the second.
    ASSERT_EQ(byName.size(), 1u);
    EXPECT_EQ(byName[0].code(), "4902222222222");
    // 'hon' has a resources row, so product 4 now passes the unit join and can be found by its
    // name in another letter case.
    store.exec("UPDATE products SET unit_type = 'hon' WHERE id = 4");
    EXPECT_EQ(products.getPageByNameFullSize25JoinToFindUnitAndImageUrl("green TEA", 10, 0).size(), 1u);
}

TEST_F(ProductRepositoryTest, BackImageIsTheFrontImageOnly) {
    const auto url = products.getProductBackImage(1);
    // Product 1 has two front images and this read promises no particular one, so either is
    // accepted.
    EXPECT_TRUE(url == "/img/tea-front.png" || url == "/img/tea-side.png") << url;
    // Product 2 does have a file, but under 'images', which does not count here. An unknown
    // product gives the same exception.
    EXPECT_THROW(products.getProductBackImage(2), NotFoundProductBackImageException);
    EXPECT_THROW(products.getProductBackImage(99), NotFoundProductBackImageException);
}

TEST_F(ProductRepositoryTest, PagedTableReadsLivePagesAndServesNothingElse) {
    store.exec(
        "INSERT INTO products (id, code, price, tax_percentage) "
        "SELECT 100 + n, 'P' || n, 100, 10 FROM generate_series(1, 31) n");  // 34 live products in all
    // Pages count from 0: page 2 holds rows 21 to 30 of 34, and page 3 the remaining 4.
    EXPECT_EQ(products.getPaginationData(Pagination{2, 10}, std::nullopt).size(), 10u);
    // No product is called x, yet the page has its 4 rows, so the query does not filter.
    EXPECT_EQ(products.getPaginationData(Pagination{3, 10}, BasicQuery("x")).size(), 4u);
    std::set<int64_t> ids;
    for (int page = 0; page < 4; ++page) {
        for (const auto& p : products.getPaginationData(Pagination{page, 10}, std::nullopt)) ids.insert(p.id());
    }
    // The four pages hold 34 rows together. As many distinct ids means that no row was repeated or
    // skipped between pages.
    EXPECT_EQ(ids.size(), 34u);
    EXPECT_FALSE(ids.count(3));
    // Always zero here in spite of the 34 live products, so a caller cannot work out the number of
    // pages from it.
    EXPECT_EQ(products.countRecords(BasicQuery()), 0);
    EXPECT_THROW(products.getAllByQuery(BasicQuery()), NotImplementedError);
    EXPECT_THROW(products.add(ProductDto{}), NotImplementedError);
    EXPECT_THROW(products.update(ProductDto{}), NotImplementedError);
}

TEST_F(ProductRepositoryTest, PagedTableReadsGoInIdOrderWhereverTheRowsLie) {
    // Rows written in another order, and a changed row that moves to the end of the table's storage.
    store.exec(
        "INSERT INTO products (id, code, price, tax_percentage) "
        "SELECT 20 - n, 'Q' || n, 100, 10 FROM generate_series(1, 9) n;"
        "UPDATE products SET price = 130 WHERE id = 1");
    // Left unsorted on purpose, since the order is what is tested. The fixture gives 1, 2 and 4,
    // the insert gives 19 down to 11, and pages of 5 hold 5, 5 and 2 of these twelve.
    std::vector<int64_t> ids;
    for (int page = 0; page < 3; ++page) {
        for (const auto& p : products.getPaginationData(Pagination{page, 5}, std::nullopt)) ids.push_back(p.id());
    }
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, 4, 11, 12, 13, 14, 15, 16, 17, 18, 19}));
}

TEST_F(ProductRepositoryTest, ImagesAndLogosAnswerByPosition) {
    LocalFilesRepositoryImpl files(store.registry);
    using Urls = std::vector<std::optional<std::string>>;
    // A key given twice fills only its first slot; of two images one wins.
    const auto images = files.getListProductImageByIds({4, 1, 2, 1}, "images");
    // One slot for each key asked, in the order 4, 1, 2, 1. A product without a front image keeps
    // its slot as null, so callers can pair the answer with their keys by index.
    ASSERT_EQ(images.size(), 4u);
    EXPECT_EQ(images[0], std::nullopt);
    EXPECT_TRUE(images[1] == "/img/tea-side.png" || images[1] == "/img/tea-front.png");
    EXPECT_EQ(images[2], std::nullopt);  // an "images" relation is not the front image
    EXPECT_EQ(images[3], std::nullopt);

    // The second relation belongs to product 2, which has the same id as store S002. It must not
    // become that store's logo, so the related type has to be part of the lookup.
    store.exec(
        "INSERT INTO stores (id, store_code, name) VALUES (1, 'S001', '本店'), (2, 'S002', '支店');"
        "INSERT INTO files_related_morphs (file_id, related_id, related_type, field) VALUES "
        "  (4, 1, 'api::store.store', 'images'), (1, 2, 'api::product.product', 'images')");
    // S002 has no image and S999 no store; both keep a null slot, and the logo stays in S001's
    // place.
    EXPECT_EQ(files.getListStoreLogo({"S002", "S001", "S999"}), (Urls{std::nullopt, "/logo/s1.png", std::nullopt}));
}

TEST_F(ProductRepositoryTest, CategoryNameAndLinkedProducts) {
    // Products 2 and 4 point to product 1, and product 1 points to 2. The lookup goes by
    // inv_product_id only, so product 4, which appears just as product_id, finds no links.
    store.exec(
        "INSERT INTO categories (code, name) VALUES ('C01', '飲料');"
        "INSERT INTO products_product_links (product_id, inv_product_id, product_order) VALUES (2, 1, 1), (4, 1, 2), "
        "(1, 2, 1)");
    CategoryRepositoryImpl categories(store.registry);
    EXPECT_EQ(categories.getByCategoryLv2("C01").name, "飲料");
    // An unknown category throws the same exception type as a missing product image, so a handler
    // for that type catches both.
    EXPECT_THROW(categories.getByCategoryLv2("C99"), NotFoundProductBackImageException);

    LocalProductsProductLinksRepositoryImpl links(store.registry);
    std::vector<int64_t> linked;
    // A link without a product id would turn into -1 and fail the comparison below, not vanish
    // from it.
    for (const auto& l : links.findByInvProductId(1)) linked.push_back(l.productId.value_or(-1));
    std::sort(linked.begin(), linked.end());
    EXPECT_EQ(linked, (std::vector<int64_t>{2, 4}));
    EXPECT_TRUE(links.findByInvProductId(4).empty());
}

}  // namespace
}  // namespace pos
