/*
 * Checks that StoreService finds the current store through this machine's register row, and throws
 * StateError while the row or its store is missing.
 */
#include "application/register/store_service.h"

#include "application/services_db_fixture.h"
#include "domain/core/state_error.h"

namespace pos {
namespace {

class StoreServiceTest : public test::ServicesDbTest {
protected:
    void SetUp() override {
        ServicesDbTest::SetUp();
        loadDemonstrationData();
    }
    StoreService& stores() { return service<StoreService>(); }
};

TEST_F(StoreServiceTest, TheRegistersStoreIsTheOneSetUpForIt) {
    EXPECT_THROW(stores().getCurrent(), StateError) << "no register row yet";
    // Creates the row but assigns no store, so the next refusal has a different cause from the
    // first.
    service<PosService>().createIfNotExist();
    EXPECT_THROW(stores().getCurrent(), StateError) << "a register without a store";

    service<PosService>().configPos("レジ1", 2);
    const auto store = stores().getCurrent();
    EXPECT_EQ(store.id(), 2);
    EXPECT_EQ(store.storeCodeRM, "S002");
    EXPECT_EQ(store.nameRM, "駅前店");
    // Looking up by id does not depend on the register, which belongs to store 2.
    EXPECT_EQ(stores().getCurrentById(3).storeCodeRM, "S003");
    EXPECT_THROW(stores().getCurrentById(99), StateError);
}

}  // namespace
}  // namespace pos
