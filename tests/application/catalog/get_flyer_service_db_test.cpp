/*
 * Checks which flyers count as in use on the current day of the test clock, keeping one for each
 * template. Flyers are inserted with chosen use periods, read through the service, and read again
 * after the clock moves, with no change to the rows. Broken data and a dropped table must both
 * surface as the same exception type.
 */
#include "application/catalog/get_flyer_service.h"

#include <vector>

#include "application/services_db_fixture.h"

namespace pos {
namespace {

class GetFlyerServiceTest : public test::ServicesDbTest {
protected:
    // A flyer of `flyerTemplate` in use from `from` to `to` (dates).
    void flyer(int id, const char* flyerTemplate, const char* from, const char* to) {
        // The arguments are pasted into the SQL text unescaped, so they must not contain quotes.
        // Release dates cover all of 2024, which leaves the use dates to decide the outcome.
        exec(std::string("INSERT INTO flyers (id, name, start_of_release_date, end_of_release_date,"
                         " start_of_use_date, end_of_use_date, description, flyer_template, flyer_type, code,"
                         " status, applicable_product_codes, applicable_store_codes) VALUES (") +
             std::to_string(id) + ", 'チラシ', '2024-01-01', '2024-12-31', '" + from + "', '" + to + "', '', '" +
             flyerTemplate + "', 'store', 'F" + std::to_string(id) + "', 'active', '[]', '[]')");
    }

    GetFlyerService& flyers() { return service<GetFlyerService>(); }
};

TEST_F(GetFlyerServiceTest, TodaysFlyerOfEachTemplate) {
    EXPECT_TRUE(flyers().getAvailableFlyers().empty()) << "no flyer in use today";

    // Today is 1 March 2024 on the test clock. Flyers 1, 2 and 3 are in use, and since 2 and 3
    // share template d, one of them has to give way.
    flyer(1, "b", "2024-02-25", "2024-03-05");
    flyer(2, "d", "2024-02-28", "2024-03-02");
    flyer(3, "d", "2024-02-27", "2024-03-10");
    flyer(4, "a", "2024-03-02", "2024-03-10");  // from tomorrow
    flyer(5, "c", "2024-02-01", "2024-02-29");  // ended yesterday
    const auto today = flyers().getAvailableFlyers();
    std::vector<FlyerTemplate> templates;
    for (const auto& [key, value] : today) templates.push_back(key);
    EXPECT_EQ(templates, (std::vector<FlyerTemplate>{FlyerTemplate::b, FlyerTemplate::d}));
    EXPECT_EQ(today.at(FlyerTemplate::b).idRM, 1);
    EXPECT_EQ(today.at(FlyerTemplate::d).idRM, 2) << "the first one read of a template";

    // The day follows the register's clock.
    clock->set(DateTime::local(2024, 3, 8, 12).toTimePoint());
    // By 8 March flyers 1, 2 and 5 have ended and 4 has begun. Flyer 3 now stands for template d,
    // which flyer 2 held before.
    templates.clear();
    for (const auto& [key, value] : flyers().getAvailableFlyers()) templates.push_back(key);
    EXPECT_EQ(templates, (std::vector<FlyerTemplate>{FlyerTemplate::a, FlyerTemplate::d}));
}

TEST_F(GetFlyerServiceTest, AnyFailureIsAGetFlyerException) {
    flyer(1, "b", "2024-02-25", "2024-03-05");
    // The NOT NULL constraint has to go first, or the update would be refused. The flyer's dates
    // still include today, so the bad row is among those read.
    exec("ALTER TABLE flyers ALTER COLUMN flyer_template DROP NOT NULL; UPDATE flyers SET flyer_template = NULL");
    EXPECT_THROW(flyers().getAvailableFlyers(), GetFlyerException) << "a flyer without a template";
    exec("UPDATE flyers SET flyer_template = 'z'");
    EXPECT_THROW(flyers().getAvailableFlyers(), GetFlyerException) << "a template of no kind";
    // Comes last because the two cases before it need the table.
    exec("DROP TABLE flyers");
    EXPECT_THROW(flyers().getAvailableFlyers(), GetFlyerException);
}

}  // namespace
}  // namespace pos
