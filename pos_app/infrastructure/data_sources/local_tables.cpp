/*
 * Declares the register's tables, one function per table. Each function keeps its declaration in a
 * static local that is built on the first call and then handed out by const reference, so
 * creation, reads and conditions share one object that callers cannot change. The helper col turns
 * a short argument list into a Column, and the order of the col calls is the order of the table's
 * columns. Tables point to one another by plain values, such as order_id in order_product_links,
 * since col has no argument for a foreign key; LocalSchema adds the held carts' keys in a step of
 * its own.
 */
#include "infrastructure/data_sources/local_tables.h"

#include <optional>

namespace pos::local_tables {

namespace {

// A column carries exactly one of these. PostgreSQL allows one primary key per table, and no table
// below marks two columns with primaryKey, so to change a key move the mark instead of adding a
// second.
constexpr auto none = IndexType::none;
constexpr auto primaryKey = IndexType::primaryKey;
constexpr auto unique = IndexType::unique;

// name, type, length (0: none), index, nullable
Column col(const char* name, ColumnType type, int length = 0, IndexType index = none, bool nullable = true) {
    // A length of 0 or less becomes no length at all: gender, given 20, keeps 20, while
    // account_type, left at the default 0, gets nullopt. The type is not looked at, so a length
    // given to an int_ column is passed on too, as with the 8 of vendor_id. The braces go by
    // position and begin with nullable, unlike col's own arguments, so any change to Column's
    // fields has to be matched here.
    return Column{nullable, name, length > 0 ? std::optional<int>(length) : std::nullopt, type, index};
}

// Goes in the place of nullable, hence false. Length and index must be written out before it, as
// in 0, none, notNull. Put straight after the type it would still compile, because false converts
// to a length of 0, and the column would quietly stay nullable.
constexpr bool notNull = false;

}  // namespace

// A writer has to give only username, which no two rows may share; id comes from its sequence and
// the rest may be null. barcode holds 15 characters here but 20 in customers, so an 18-character
// code fits there and is refused here.
const TableDeclaration& upUsers() {
    // C++ builds a static local once, even when two threads make the first call together, and
    // keeps it until the program's static objects are destroyed. A caller may therefore hold on to
    // the reference, and static objects in other files may call this while they are being set up.
    // The same goes for every table below.
    static const TableDeclaration table{"up_users",
                                        {col("id", ColumnType::serial, 0, primaryKey, notNull),
                                         col("username", ColumnType::varchar, 255, unique, notNull),
                                         col("name", ColumnType::varchar, 255),
                                         col("name_kana", ColumnType::varchar, 255),
                                         col("email", ColumnType::varchar, 255),
                                         col("password", ColumnType::varchar, 255),
                                         col("user_code", ColumnType::varchar, 255),
                                         col("confirmed", ColumnType::bool_),
                                         col("blocked", ColumnType::bool_),
                                         col("phone", ColumnType::varchar, 255),
                                         col("dob", ColumnType::date),
                                         col("zip_code", ColumnType::varchar, 255),
                                         col("gender", ColumnType::varchar, 20),
                                         col("city", ColumnType::varchar, 255),
                                         col("district", ColumnType::varchar, 255),
                                         col("prefecture", ColumnType::varchar, 255),
                                         col("full_address", ColumnType::varchar, 255),
                                         col("effective_start_date", ColumnType::timestamp),
                                         col("effective_end_date", ColumnType::timestamp),
                                         col("licensed_seller", ColumnType::bool_),
                                         col("created_at", ColumnType::timestamp),
                                         col("updated_at", ColumnType::timestamp),
                                         col("deleted_at", ColumnType::timestamp),
                                         col("account_type", ColumnType::varchar),
                                         col("member_type", ColumnType::varchar),
                                         col("rank", ColumnType::int_),
                                         col("barcode", ColumnType::varchar, 15),
                                         col("user_role", ColumnType::varchar, 255),
                                         col("licenced_seller", ColumnType::bool_),
                                         col("role_type", ColumnType::varchar, 255)}};
    return table;
}

// PostgreSQL refuses a value longer than its varchar length instead of cutting it. phone takes 11
// characters, so eleven digits fit, but the same number with two hyphens has 13 and the insert
// fails. The same limit applies to customers.phone.
const TableDeclaration& stores() {
    static const TableDeclaration table{"stores",
                                        {col("id", ColumnType::serial, 0, primaryKey, notNull),
                                         col("store_code", ColumnType::varchar, 20),
                                         col("name", ColumnType::varchar, 255),
                                         col("name_kana", ColumnType::varchar, 255),
                                         col("phone", ColumnType::varchar, 11),
                                         col("fax", ColumnType::varchar, 255),
                                         col("email", ColumnType::varchar, 255),
                                         col("zip_code", ColumnType::varchar, 255),
                                         col("prefecture", ColumnType::varchar, 255),
                                         col("city", ColumnType::varchar, 255),
                                         col("full_address", ColumnType::varchar, 255),
                                         col("url_goole_map", ColumnType::varchar, 255),
                                         col("nearest_station", ColumnType::varchar, 255),
                                         col("working_days", ColumnType::varchar, 1000),
                                         col("description", ColumnType::varchar, 1000),
                                         col("status", ColumnType::bool_),
                                         col("created_at", ColumnType::timestamp),
                                         col("updated_at", ColumnType::timestamp),
                                         col("district", ColumnType::varchar, 255),
                                         col("url_google_map", ColumnType::varchar, 255),
                                         col("start_day_off", ColumnType::timestamp),
                                         col("end_day_off", ColumnType::timestamp),
                                         col("is_old_system", ColumnType::bool_),
                                         col("registration_code", ColumnType::varchar)}};
    return table;
}

// The unique columns may be null, and PostgreSQL treats nulls as different from one another, so
// any number of devices can lack a serial_number or a printer_id. Only values that are present
// have to differ. Store null for a missing value: two empty strings would clash.
const TableDeclaration& peripheral() {
    static const TableDeclaration table{
        "peripheral",
        {col("id", ColumnType::serial, 0, primaryKey, notNull), col("name", ColumnType::varchar, 120, none, notNull),
         col("vendor_id", ColumnType::int_, 8), col("product_id", ColumnType::int_, 8),
         col("serial_number", ColumnType::varchar, 50, unique), col("manufacturer", ColumnType::varchar, 120, unique),
         col("printer_id", ColumnType::varchar, 120, unique)}};
    return table;
}

// pos_id has the type of pos.id, and peripheral_id that of peripheral.id. vendor_id, product_id
// and printer_id are declared as in peripheral, so a device can be compared without a join. Every
// column but id may be null, so a reader cannot count on either end of the link. id lacks notNull,
// yet PostgreSQL refuses null in a primary key all the same.
const TableDeclaration& posPeripheralLink() {
    static const TableDeclaration table{
        "pos_peripheral_link",
        {col("id", ColumnType::serial, 0, primaryKey), col("pos_id", ColumnType::uuid),
         col("peripheral_id", ColumnType::int_), col("vendor_id", ColumnType::int_, 8),
         col("product_id", ColumnType::int_, 8), col("printer_id", ColumnType::varchar, 120)}};
    return table;
}

// id is a serial without a key: PostgreSQL fills it from a sequence when an insert leaves it out,
// but this declaration does not make id or code unique. An ON CONFLICT on either needs a unique
// index made elsewhere. Only code, tax_percentage and price must be given, so a reader has to
// expect null in the other prices and in the names.
const TableDeclaration& products() {
    static const TableDeclaration table{"products",
                                        {col("id", ColumnType::serial, 0, none, notNull),
                                         col("code", ColumnType::varchar, 255, none, notNull),
                                         col("quantity", ColumnType::int_),
                                         col("name_full_size_25", ColumnType::varchar, 255),
                                         col("name_full_size_14", ColumnType::varchar, 255),
                                         col("size_width", ColumnType::doublePrecision),
                                         col("size_height", ColumnType::doublePrecision),
                                         col("size_length", ColumnType::doublePrecision),
                                         col("sale_point", ColumnType::int_),
                                         col("product_common_code", ColumnType::varchar),
                                         col("advantage", ColumnType::varchar),
                                         col("manufacturer_name", ColumnType::varchar, 255),
                                         col("retail_price", ColumnType::int_),
                                         col("unit_type", ColumnType::varchar, 12),
                                         col("quality_assurance_period_type", ColumnType::varchar, 20),
                                         col("quality_assurance_unit", ColumnType::varchar, 13),
                                         col("value_time_ensures_quality", ColumnType::doublePrecision),
                                         col("tax_type", ColumnType::varchar, 25),
                                         col("tax_percentage", ColumnType::int_, 0, none, notNull),
                                         col("price", ColumnType::int_, 0, none, notNull),
                                         col("max_discount_rate", ColumnType::int_),
                                         col("above_image", ColumnType::varchar),
                                         col("is_pharma_self_medication", ColumnType::bool_),
                                         col("standard_price", ColumnType::int_),
                                         col("final_price", ColumnType::int_),
                                         col("after_discount_price", ColumnType::int_),
                                         col("price_info_is_negotiation", ColumnType::bool_),
                                         col("category_level_2", ColumnType::varchar),
                                         col("name_manufacturer", ColumnType::varchar, 255),
                                         col("deleted_at", ColumnType::timestamp)}};
    return table;
}

// As in products, id is numbered by a sequence but not declared as a key. PostgreSQL makes a
// serial column not null by itself, so id is filled even though nothing here says notNull; code
// and name may be missing.
const TableDeclaration& categories() {
    static const TableDeclaration table{
        "categories",
        {col("id", ColumnType::serial), col("code", ColumnType::varchar, 255), col("name", ColumnType::varchar, 255),
         col("name_kana", ColumnType::varchar, 255), col("abbreviation", ColumnType::varchar, 255),
         col("description", ColumnType::text)}};
    return table;
}

// Ties a product to a category by their int ids. No pair is declared unique, so the same product
// and category may be linked twice, and a join through this table then gives the product twice.
const TableDeclaration& categoryProductLinks() {
    static const TableDeclaration table{"category_product_links",
                                        {col("id", ColumnType::serial), col("name", ColumnType::varchar, 255),
                                         col("product_id", ColumnType::int_), col("category_id", ColumnType::int_)}};
    return table;
}

// discount_value is the one value a writer must give. key and name may be null, and an SQL
// comparison with null is never true, so a search by either passes over rows that lack it.
const TableDeclaration& ranks() {
    static const TableDeclaration table{
        "ranks",
        {col("id", ColumnType::serial, 0, primaryKey), col("discount_value", ColumnType::int_, 0, none, notNull),
         col("key", ColumnType::int_), col("name", ColumnType::varchar)}};
    return table;
}

// An insert that brings its own id does not move the serial's sequence. If a fresh table first
// gets a row with id 7, the next six inserts without an id take 1 to 6, and the seventh tries 7
// and fails on the primary key. This holds for each serial key here, so avoid mixing the two ways
// or reset the sequence.
const TableDeclaration& customers() {
    static const TableDeclaration table{
        "customers",
        {col("id", ColumnType::serial, 0, primaryKey, notNull), col("code", ColumnType::varchar, 255, none, notNull),
         col("name", ColumnType::varchar), col("name_kana", ColumnType::varchar, 255),
         col("full_address", ColumnType::varchar, 255), col("phone", ColumnType::varchar, 11),
         col("member_type", ColumnType::varchar), col("rank", ColumnType::int_),
         col("barcode", ColumnType::varchar, 20), col("dob", ColumnType::timestamp), col("gender", ColumnType::varchar),
         col("email", ColumnType::varchar), col("point", ColumnType::int_)}};
    return table;
}

// order_id is an int_ while orders.id is a uuid, and PostgreSQL has no comparison between the two.
// order_code and orders.code are both varchar and can be compared. The customer is not in this row
// but in customer_point_histories_customer_links.
const TableDeclaration& customerPointHistories() {
    static const TableDeclaration table{"customer_point_histories",
                                        {col("id", ColumnType::serial, 0, primaryKey, notNull),
                                         col("point", ColumnType::int_), col("use_date", ColumnType::timestamp),
                                         col("order_id", ColumnType::int_), col("order_code", ColumnType::varchar)}};
    return table;
}

// The history and the order are required but customer_id may be null, so an inner join to
// customers drops the links that have no customer; use a left join to keep them.
const TableDeclaration& customerPointHistoriesCustomerLinks() {
    static const TableDeclaration table{
        "customer_point_histories_customer_links",
        {col("id", ColumnType::serial, 0, primaryKey, notNull), col("order_id", ColumnType::int_, 0, none, notNull),
         col("customer_point_history_id", ColumnType::int_, 0, none, notNull), col("customer_id", ColumnType::int_)}};
    return table;
}

// Nothing here may be null, so an insert has to bring every column but id. An empty string passes
// in the text columns but not in applicable_product_codes, because it is not valid JSON: no
// products is written as []. Nothing checks that a start date comes before its end date.
const TableDeclaration& flyers() {
    // applicable_product_codes hands the flyer reader a list, not a text.
    static const TableDeclaration table{
        "flyers",
        {col("id", ColumnType::serial, 0, primaryKey, notNull), col("name", ColumnType::varchar, 0, none, notNull),
         col("start_of_release_date", ColumnType::timestamp, 0, none, notNull),
         col("end_of_release_date", ColumnType::timestamp, 0, none, notNull),
         col("start_of_use_date", ColumnType::timestamp, 0, none, notNull),
         col("end_of_use_date", ColumnType::timestamp, 0, none, notNull),
         col("description", ColumnType::varchar, 0, none, notNull),
         col("flyer_template", ColumnType::varchar, 0, none, notNull),
         col("flyer_type", ColumnType::varchar, 0, none, notNull), col("code", ColumnType::varchar, 0, none, notNull),
         col("status", ColumnType::varchar, 0, none, notNull),
         col("applicable_product_codes", ColumnType::jsonb, 0, none, notNull),
         col("applicable_store_codes", ColumnType::text, 0, none, notNull)}};
    return table;
}

// A uuid key has no sequence behind it, so the writer has to bring the id, and can know it before
// the order is stored and use it in the link rows. Names stand beside the user, customer, register
// and payment method, so they can be read without joins. total_flyer_discount also has its own
// step in LocalSchema, whose failure is only logged; start-up alone does not prove that the column
// exists.
const TableDeclaration& orders() {
    static const TableDeclaration table{"orders",
                                        {col("id", ColumnType::uuid, 0, primaryKey),
                                         col("order_time", ColumnType::timestamp),
                                         col("user_code", ColumnType::varchar, 0, none, notNull),
                                         col("customer_code", ColumnType::varchar),
                                         col("payment_method_id", ColumnType::int_),
                                         col("payment_method_name", ColumnType::varchar),
                                         col("pos_id", ColumnType::uuid, 0, none, notNull),
                                         col("received_money", ColumnType::int_),
                                         col("return_point", ColumnType::int_),
                                         col("used_point", ColumnType::int_),
                                         col("current_point", ColumnType::int_),
                                         col("code", ColumnType::varchar),
                                         col("total_bill", ColumnType::int_),
                                         col("final_bill", ColumnType::int_),
                                         col("tax_8_value", ColumnType::int_),
                                         col("tax_10_value", ColumnType::int_),
                                         col("total_coupon_discount", ColumnType::int_),
                                         col("store_id", ColumnType::int_),
                                         col("bill_for_products_with_tax_8", ColumnType::int_),
                                         col("bill_for_products_with_tax_10", ColumnType::int_),
                                         col("user_name", ColumnType::varchar),
                                         col("customer_name", ColumnType::varchar),
                                         col("pos_name", ColumnType::varchar),
                                         col("total_flyer_discount", ColumnType::int_)}};
    return table;
}

// tax_value is a float_ and keeps fractions, while the tax columns of orders are ints. Two lines
// of 9.6 add up to 19.2, which an int column takes as 19; rounding each line first gives 10 and
// 10, so 20. Keep one order of rounding wherever lines and totals are compared.
const TableDeclaration& orderProductLinks() {
    static const TableDeclaration table{
        "order_product_links",
        {col("id", ColumnType::uuid, 0, primaryKey), col("order_id", ColumnType::uuid, 0, none, notNull),
         col("product_code", ColumnType::varchar, 0, none, notNull), col("strategy_product_id", ColumnType::uuid),
         col("store_id", ColumnType::int_), col("quantity", ColumnType::int_), col("coupon_value", ColumnType::int_),
         col("product_price", ColumnType::int_), col("new_price", ColumnType::int_),
         col("strategy_price", ColumnType::int_), col("sell_price", ColumnType::int_),
         col("is_pharmacy", ColumnType::bool_), col("cart_index", ColumnType::int_),
         col("product_name_14", ColumnType::varchar), col("product_name_25", ColumnType::varchar),
         col("tax_percentage", ColumnType::int_), col("tax_value", ColumnType::float_)}};
    return table;
}

// Repeats the coupon's name, type, amount, dates and applicable lists with the types they have in
// coupons, so an order's coupons can be read without the coupons row. With order_id, product_code
// and cart_index it shares three columns with order_product_links. The two lists must be given,
// though an empty string is accepted.
const TableDeclaration& orderCouponLinks() {
    static const TableDeclaration table{
        "order_coupon_links",
        {col("id", ColumnType::uuid, 0, primaryKey), col("coupon_code", ColumnType::varchar),
         col("order_id", ColumnType::uuid), col("product_code", ColumnType::varchar), col("store_id", ColumnType::int_),
         col("cart_index", ColumnType::int_), col("name", ColumnType::varchar), col("sub_name", ColumnType::varchar),
         col("coupon_type", ColumnType::int_), col("discount_amount", ColumnType::numeric),
         col("use_from_date", ColumnType::timestamp), col("use_to_date", ColumnType::timestamp),
         col("coupon_value", ColumnType::int_), col("applicable_products", ColumnType::text, 0, none, notNull),
         col("applicable_stores", ColumnType::text, 0, none, notNull)}};
    return table;
}

// flyer_id has the type of flyers.id but may be null. flyer_template, flyer_type, code and status
// are required as they are in flyers, so a row without a flyer_id still has to say what the flyer
// was.
const TableDeclaration& orderFlyerLinks() {
    static const TableDeclaration table{
        "order_flyer_links",
        {col("id", ColumnType::uuid, 0, primaryKey), col("flyer_id", ColumnType::int_),
         col("order_id", ColumnType::uuid), col("flyer_name", ColumnType::varchar),
         col("flyer_discount", ColumnType::int_), col("flyer_template", ColumnType::varchar, 0, none, notNull),
         col("flyer_type", ColumnType::varchar, 0, none, notNull), col("code", ColumnType::varchar, 0, none, notNull),
         col("status", ColumnType::varchar, 0, none, notNull)}};
    return table;
}

// customer_id is a varchar, so comparing it with customers.id, an integer, needs a cast.
// is_multiple_use is plain yes or no, but is_multiple_product may also be null: a condition such
// as NOT is_multiple_product leaves those rows out, so null has to be handled by name. The numeric
// amounts keep exact decimals, which the int columns of an order do not.
const TableDeclaration& coupons() {
    static const TableDeclaration table{"coupons",
                                        {col("id", ColumnType::serial, 0, primaryKey),
                                         col("code", ColumnType::varchar, 0, none, notNull),
                                         col("name", ColumnType::varchar),
                                         col("sub_name", ColumnType::varchar),
                                         col("content", ColumnType::text),
                                         col("discount_amount", ColumnType::numeric, 0, none, notNull),
                                         col("max_discount_amount", ColumnType::numeric),
                                         col("release_condition", ColumnType::int_),
                                         col("amount_condition", ColumnType::numeric),
                                         col("valid_from_date", ColumnType::timestamp),
                                         col("valid_to_date", ColumnType::timestamp),
                                         col("use_from_date", ColumnType::timestamp),
                                         col("use_to_date", ColumnType::timestamp),
                                         col("is_multiple_use", ColumnType::bool_, 0, none, notNull),
                                         col("status", ColumnType::int_),
                                         col("customer_id", ColumnType::varchar),
                                         col("invoice_id", ColumnType::uuid),
                                         col("day_of_week_used", ColumnType::varchar),
                                         col("coupon_type", ColumnType::int_),
                                         col("applicable_products", ColumnType::text, 0, none, notNull),
                                         col("applicable_stores", ColumnType::text, 0, none, notNull),
                                         col("is_multiple_product", ColumnType::bool_),
                                         col("remote_image_url", ColumnType::varchar)}};
    return table;
}

// new_price may be null although the product, customer, user, time and count are required, so a
// reader has to allow for a row without a price. request_key is neither required nor unique in
// this declaration, so it does not by itself stop a second row with the same key.
const TableDeclaration& strategyProducts() {
    static const TableDeclaration table{
        "strategy_products",
        {col("id", ColumnType::uuid, 0, primaryKey, notNull),
         col("created_strategy_user_code", ColumnType::varchar, 0, none, notNull), col("new_price", ColumnType::int_),
         col("product_code", ColumnType::varchar, 0, none, notNull),
         col("created_strategy_store_code", ColumnType::varchar),
         col("customer_code", ColumnType::varchar, 0, none, notNull),
         col("created_time", ColumnType::timestamp, 0, none, notNull), col("count", ColumnType::int_, 0, none, notNull),
         col("store_id", ColumnType::int_), col("request_key", ColumnType::uuid)}};
    return table;
}

// profit_percent is an int_, so a share of 12.4 is stored as 12. Work from revenue and profit when
// the fraction matters, and guard against a revenue of zero or null.
const TableDeclaration& revenueStat() {
    static const TableDeclaration table{
        "revenue_stat",
        {col("id", ColumnType::serial, 0, primaryKey), col("user_id", ColumnType::int_),
         col("revenue", ColumnType::int_), col("profit", ColumnType::int_), col("profit_percent", ColumnType::int_),
         col("to_store", ColumnType::int_), col("refund", ColumnType::int_), col("type", ColumnType::varchar)}};
    return table;
}

// Only id is required, so a row can be stored at opening and have closing_time, ending_cash and
// closing_key filled in later. Until then they are null, and a sum or difference that uses them is
// null too.
const TableDeclaration& activityLogs() {
    // pos_id holds the register's uuid, as every other pos_id column does.
    static const TableDeclaration table{
        "activity_logs",
        {col("id", ColumnType::uuid, 0, primaryKey), col("opening_time", ColumnType::timestamp),
         col("closing_time", ColumnType::timestamp), col("starting_cash", ColumnType::int_),
         col("ending_cash", ColumnType::int_), col("pos_id", ColumnType::uuid),
         col("login_time", ColumnType::timestamp), col("store_id", ColumnType::int_),
         col("closing_key", ColumnType::uuid), col("login_key", ColumnType::uuid)}};
    return table;
}

// id stands last here, not first, and the order of the columns is the order in the table. Code
// that takes values by position must not expect the key in front; go by name.
const TableDeclaration& activityLogOrderLinks() {
    static const TableDeclaration table{
        "activity_log_order_links",
        {col("activity_log_id", ColumnType::uuid), col("order_id", ColumnType::uuid), col("store_id", ColumnType::int_),
         col("id", ColumnType::uuid, 0, primaryKey)}};
    return table;
}

// user_id has the type of up_users.id and activity_log_id that of activity_logs.id.
// end_working_time may be null, so a period without an end can be stored. id is a uuid the writer
// supplies, and withdrawal has a column of the same type for it.
const TableDeclaration& activityLogUserLinks() {
    static const TableDeclaration table{
        "activity_log_user_links",
        {col("user_id", ColumnType::int_), col("activity_log_id", ColumnType::uuid),
         col("start_working_time", ColumnType::timestamp), col("end_working_time", ColumnType::timestamp),
         col("store_id", ColumnType::int_), col("id", ColumnType::uuid, 0, primaryKey),
         col("request_key", ColumnType::uuid)}};
    return table;
}

// The parent of the held-cart tables: reserved_id in both link tables is an int_ to match this
// serial id. The id is known only after the insert, so store this row first, read its id back, and
// then write the links.
const TableDeclaration& reserved() {
    static const TableDeclaration table{
        "reserved",
        {col("id", ColumnType::serial, 0, primaryKey), col("cashier_id", ColumnType::int_, 0, none, notNull),
         col("customer_id", ColumnType::int_), col("pos_id", ColumnType::uuid), col("request_key", ColumnType::uuid)}};
    return table;
}

// The table name is singular while reserved_coupon_links is plural; hand-written SQL has to keep
// both spellings. index must be given, but nothing here makes it unique within a cart. Link rows
// go with a deleted cart only once LocalSchema::prepareHeldCartTables has added the key.
const TableDeclaration& reservedProductLink() {
    static const TableDeclaration table{
        "reserved_product_link",
        {col("id", ColumnType::serial, 0, primaryKey), col("reserved_id", ColumnType::int_, 0, none, notNull),
         col("product_id", ColumnType::int_, 0, none, notNull), col("quantity", ColumnType::int_),
         col("discount_value", ColumnType::int_), col("new_price", ColumnType::int_),
         col("index", ColumnType::int_, 0, none, notNull)}};
    return table;
}

// id is a plain int_ and has no sequence from this declaration. LocalSchema::prepareHeldCartTables
// attaches one, so an insert that leaves id out fails on the primary key until that step has run.
// Changing id to serial here would overlap with that step.
const TableDeclaration& reservedCouponLinks() {
    static const TableDeclaration table{
        "reserved_coupon_links",
        {col("id", ColumnType::int_, 0, primaryKey), col("coupon_code", ColumnType::varchar),
         col("reserved_id", ColumnType::int_, 0, none, notNull), col("index", ColumnType::int_, 0, none, notNull),
         col("product_item_index", ColumnType::int_, 0, none, notNull)}};
    return table;
}

// id is the uuid that the pos_id columns elsewhere are typed to match. product_id is text here but
// an int_ in peripheral, so the two do not compare without a cast. is_configured may be null,
// which a reader has to tell apart from false or treat as false on purpose.
const TableDeclaration& pos() {
    static const TableDeclaration table{
        "pos",
        {col("id", ColumnType::uuid, 0, primaryKey), col("name", ColumnType::varchar, 120),
         col("user_id", ColumnType::int_), col("device_id", ColumnType::varchar, 50),
         col("product_id", ColumnType::varchar, 50), col("store_id", ColumnType::int_),
         col("is_configured", ColumnType::bool_), col("exchange_money", ColumnType::int_),
         col("store_opening_date", ColumnType::timestamp)}};
    return table;
}

// orders stores payment_method_id and payment_method_name side by side, with the types of id and
// name here. Both name and type may be null, so a list built from this table needs a fallback
// text.
const TableDeclaration& paymentMethod() {
    static const TableDeclaration table{"payment_method",
                                        {col("id", ColumnType::serial, 0, primaryKey, notNull),
                                         col("type", ColumnType::varchar), col("name", ColumnType::varchar)}};
    return table;
}

// Only user_code is required besides the key. activity_log_id and activity_log_user_link_id are
// uuids like the keys they match, but both may be null, so totals per log made with an inner join
// leave out withdrawals without one.
const TableDeclaration& withdrawal() {
    static const TableDeclaration table{
        "withdrawal",
        {col("id", ColumnType::serial, 0, primaryKey), col("user_code", ColumnType::varchar, 0, none, notNull),
         col("withdraw_money", ColumnType::int_), col("pos_id", ColumnType::uuid),
         col("withdraw_time", ColumnType::timestamp), col("activity_log_id", ColumnType::uuid),
         col("note", ColumnType::varchar), col("activity_log_user_link_id", ColumnType::uuid),
         col("request_key", ColumnType::uuid)}};
    return table;
}

// id is an int_ key without a sequence, unlike the serial keys of most tables here, so each insert
// has to bring an id not yet used. product_order may be null, and PostgreSQL puts nulls last in an
// ascending sort.
const TableDeclaration& productsProductLinks() {
    static const TableDeclaration table{
        "products_product_links",
        {col("id", ColumnType::int_, 0, primaryKey), col("product_id", ColumnType::int_, 0, none, notNull),
         col("inv_product_id", ColumnType::int_, 0, none, notNull), col("product_order", ColumnType::int_)}};
    return table;
}

// customer_id is required but not unique, so one customer may have several rows and a join can
// return that customer more than once. rank_id may be null, which leaves a link without a rank.
const TableDeclaration& customersRankLinks() {
    static const TableDeclaration table{
        "customers_rank_links",
        {col("id", ColumnType::serial, 0, primaryKey, notNull), col("customer_id", ColumnType::int_, 0, none, notNull),
         col("rank_id", ColumnType::int_), col("customer_code", ColumnType::doublePrecision)}};
    return table;
}

}  // namespace pos::local_tables
