#include "application/catalog/product_detail_cubit.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "application/sale/sale_db_fixture.h"
#include "infrastructure/impl_repositories/category_repository_impl.h"
#include "infrastructure/impl_repositories/local_products_product_links_repository_impl.h"
#include "platform/store_worker.h"
#include "support/test_loop.h"

namespace pos {
namespace {

using Pictures = std::map<int64_t, std::optional<std::string>>;

// Tea (101) with a front picture, rice (102) without one, soap (103) whose
// picture row names an empty address.
class ProductDetailPicturesTest : public test::SaleDbTest {
public:
    void SetUp() override {
        SaleDbTest::SetUp();
        product(101, "4901234567894", 1000);
        product(102, "4909876543210", 800);
        product(103, "4900000000001", 300);
        exec(
            "INSERT INTO files (id, name, url) VALUES (1, 'tea.png', 'http://127.0.0.1:9/tea.png'),"
            " (2, 'soap.png', '')");
        exec(
            "INSERT INTO files_related_morphs (file_id, related_id, related_type, field) VALUES"
            " (1, 101, 'api::product.product', 'frontImage'), (2, 103, 'api::product.product', 'frontImage')");
        cubit = std::make_unique<ProductDetailCubit>(
            nullptr,
            ProductDetailCubit::Services{
                registry.getShared<LocalProductRepository>(),
                std::make_shared<CategoryRepositoryImpl>(ConnectionSource(registry)),
                std::make_shared<LocalProductsProductLinksRepositoryImpl>(ConnectionSource(registry))},
            BackgroundCalls(worker, loop));
        listening = cubit->listen([this](const ProductDetailState& state) { heard.push_back(state.pictures); });
    }

    void settle() { ASSERT_TRUE(loop->settle(*worker)); }

    std::shared_ptr<test::TestLoop> loop = std::make_shared<test::TestLoop>();
    std::shared_ptr<StoreWorker> worker = std::make_shared<StoreWorker>();
    std::unique_ptr<ProductDetailCubit> cubit;
    std::vector<Pictures> heard;
    Subscription listening;
};

// Each answer is published as it comes back, in the order asked: a picture's
// address, none for a product without one (or with an empty address), none at
// once for a row without a product id.
TEST_F(ProductDetailPicturesTest, EachAnswerIsPublishedAsItComesBack) {
    cubit->pictureOf(101);
    cubit->pictureOf(102);
    cubit->pictureOf(103);
    cubit->pictureOf(-1);
    EXPECT_EQ(heard, (std::vector<Pictures>{{{-1, std::nullopt}}})) << "no id: answered without a read";
    settle();

    const std::optional<std::string> tea = "http://127.0.0.1:9/tea.png";
    EXPECT_EQ(heard,
              (std::vector<Pictures>{{{-1, std::nullopt}},
                                     {{-1, std::nullopt}, {101, tea}},
                                     {{-1, std::nullopt}, {101, tea}, {102, std::nullopt}},
                                     {{-1, std::nullopt}, {101, tea}, {102, std::nullopt}, {103, std::nullopt}}}));
}

// A look-up that fails is logged and published as no picture; the dialog
// never shows an error for it.
TEST_F(ProductDetailPicturesTest, AFailedLookUpIsPublishedAsNoPicture) {
    exec("ALTER TABLE files RENAME TO files_gone");
    cubit->pictureOf(101);
    settle();
    EXPECT_EQ(heard, (std::vector<Pictures>{{{101, std::nullopt}}}));
    EXPECT_EQ(cubit->state().pictures, (Pictures{{101, std::nullopt}}));

    // The next product's look-up is not held up by it.
    exec("ALTER TABLE files_gone RENAME TO files");
    cubit->pictureOf(103);
    settle();
    EXPECT_EQ(cubit->state().pictures, (Pictures{{101, std::nullopt}, {103, std::nullopt}}));
}

// A picture known or asked for is not asked again: the cards of the
// recommended products are built anew, and each asks as it comes.
TEST_F(ProductDetailPicturesTest, APictureKnownOrAskedForIsNotAskedAgain) {
    cubit->pictureOf(101);
    cubit->pictureOf(101);
    settle();
    ASSERT_EQ(heard.size(), 1u);
    // Asked again after the picture went: the address already known stays.
    exec("DELETE FROM files_related_morphs");
    cubit->pictureOf(101);
    settle();
    EXPECT_EQ(heard.size(), 1u);
    EXPECT_EQ(cubit->state().pictures.at(101), "http://127.0.0.1:9/tea.png");
}

// The detail's holder going while a look-up runs: nothing comes back into it.
TEST_F(ProductDetailPicturesTest, ALookUpRunningWhenTheHolderGoesDeliversNothing) {
    cubit->pictureOf(101);
    cubit->pictureOf(102);
    cubit.reset();
    settle();
    EXPECT_TRUE(heard.empty());
}

}  // namespace
}  // namespace pos
