/*
 * Checks the store search on a real database: paging, the matching of search terms, the logo
 * attached to each store, and what is returned when a query fails. SetUp inserts the same 50
 * stores and three files for each test, and the tests compare the ids of the returned pages, in
 * order, with lists worked out from those rows. The tables renamed in the failure test show that
 * logos and stores are read separately.
 */
#include "application/register/find_store_service.h"

#include <string>
#include <vector>

#include "application/services_db_fixture.h"

namespace pos {
namespace {

// 45 stores, codes T001..T045, and a few whose texts matter.
class FindStoreServiceTest : public test::ServicesDbTest {
protected:
    void SetUp() override {
        ServicesDbTest::SetUp();
        // Stores 101 and 105 share the code A123, store 2 has two files in its images field, and
        // store 3 has a file under another field. The logo test depends on these three oddities,
        // and the paging test on the total of 50.
        exec(
            "INSERT INTO stores (id, store_code, name, name_kana)"
            " SELECT n, 'T' || lpad(n::text, 3, '0'), '店' || n, 'ミセ' || n FROM generate_series(1, 45) n;"
            "INSERT INTO stores (id, store_code, name, name_kana) VALUES"
            "  (101, 'A123', '北口店', 'キタグチテン'), (102, 'B12A', '南口店', 'ミナミグチテン'),"
            "  (103, 'C999', '100%還元店', 'ヒャクパーセント'), (104, 'D999', 'ﾀﾞｲ_ｲﾁ店', NULL),"
            "  (105, 'A123', '二号店', NULL);"
            "INSERT INTO files (id, url) VALUES (1, 'https://cdn.example/a123.png'), (2, "
            "'https://cdn.example/t002.png'),"
            "  (3, 'https://cdn.example/t002-new.png');"
            "INSERT INTO files_related_morphs (file_id, related_id, related_type, field) VALUES"
            "  (1, 101, 'api::store.store', 'images'), (2, 2, 'api::store.store', 'images'),"
            "  (3, 2, 'api::store.store', 'images'), (1, 3, 'api::store.store', 'logo')");
    }

    FindStoreService& finder() { return service<FindStoreService>(); }

    // Keeps the order of the page, so comparisons with the result check the sorting as well as the
    // content.
    static std::vector<int64_t> ids(const std::vector<StoreDto>& stores) {
        std::vector<int64_t> out;
        for (const auto& s : stores) out.push_back(s.id());
        return out;
    }
};

TEST_F(FindStoreServiceTest, PagesOfTwentyNeverRepeatOrSkipAStore) {
    std::vector<int64_t> seen;
    // The loop has no upper bound and ends at the first page with fewer than 20 stores. With 50
    // stores the pages hold 20, 20 and 10, so it stops after page 2.
    for (int page = 0;; ++page) {
        const auto stores = finder().getPage("", page);
        for (auto id : ids(stores)) seen.push_back(id);
        if (stores.size() < 20) break;
    }
    std::vector<int64_t> expected;
    // The expected order is by id: 1 to 45, then 101 to 105. A repeated, skipped or misplaced
    // store would make the lists differ.
    for (int64_t n = 1; n <= 45; ++n) expected.push_back(n);
    for (int64_t n = 101; n <= 105; ++n) expected.push_back(n);
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(ids(finder().getPage("", 2)).front(), 41) << "page 2 starts at the 41st store";
}

TEST_F(FindStoreServiceTest, TermsAreNormalisedAndTakenLiterally) {
    struct Case {
        const char* term;
        std::vector<int64_t> expected;
    };
    // T04 finds the codes T040 to T045 but not T004, as the characters must stand together. The
    // percent sign and the underscore, if taken as wildcards, would match far more than the one
    // store whose name contains them; the hash sign and the backslash occur in no store and must
    // give an empty list.
    const Case cases[] = {
        {"１２３", {101, 105}},  // full-width digits search for 123
        {"12a", {102}},          // searched as typed: the code in capitals, the names as they are
        {"北口", {101}},        {"キタグチ", {101}}, {"%", {103}},  // a typed wildcard finds only itself
        {"_", {104}},           {"#", {}},           {"\\", {}},   {"T04", {40, 41, 42, 43, 44, 45}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        EXPECT_EQ(ids(finder().getPage(c.term, 0)), c.expected);
    }
}

TEST_F(FindStoreServiceTest, LogosGoToTheFirstStoreOfTheirCode) {
    const auto stores = finder().getPage("A123", 0);
    ASSERT_EQ(ids(stores), (std::vector<int64_t>{101, 105}));
    EXPECT_EQ(stores[0].logoUrl, "https://cdn.example/a123.png");
    EXPECT_EQ(stores[1].logoUrl, std::nullopt) << "of two stores with one code only the first gets the logo";

    // With no term the page is ordered by id, so index 0 is store 1, index 1 is store 2 and index
    // 2 is store 3.
    const auto page = finder().getPage("", 0);
    const auto twoFiles = page[1].logoUrl.value_or("");
    // Store 2 has two image files and either may be its logo, so the check accepts both and prints
    // the one it got.
    EXPECT_TRUE(twoFiles == "https://cdn.example/t002.png" || twoFiles == "https://cdn.example/t002-new.png")
        << twoFiles;
    EXPECT_EQ(page[2].logoUrl, std::nullopt) << "a file that is not the store's images field";
    EXPECT_EQ(page[0].logoUrl, std::nullopt);
}

TEST_F(FindStoreServiceTest, FailuresGiveStoresWithoutLogosOrAnEmptyList) {
    // With the files table gone the logo lookup fails, but the stores themselves must still be
    // listed.
    exec("ALTER TABLE files RENAME TO files_gone");
    const auto stores = finder().getPage("A123", 0);
    EXPECT_EQ(ids(stores), (std::vector<int64_t>{101, 105}));
    EXPECT_EQ(stores[0].logoUrl, std::nullopt);

    // Now the store query fails as well. The caller gets an empty list instead of an exception,
    // both without a term and with one.
    exec("ALTER TABLE stores RENAME TO stores_gone");
    EXPECT_TRUE(finder().getPage("", 0).empty());
    EXPECT_TRUE(finder().getPage("A", 0).empty());
}

}  // namespace
}  // namespace pos
