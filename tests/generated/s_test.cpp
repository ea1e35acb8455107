/*
 * Loads the locale texts through S and compares them with fixed expected strings, so that a
 * changed byte in a catalog or a changed fallback shows up as a failed row. The current S and the
 * default locale name are process-wide state, which the fixture resets around each test and which
 * the table-driven tests reset again for each row when rows must not influence each other. S::load
 * sets that state and returns the object that S::current then gives. The later tests leave out the
 * reset between loads on purpose, because they check what a second load does to the first.
 */
#include "generated/s.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generated/message_registry.h"
#include "support/message_state.h"

namespace pos {
namespace {

// Each test starts from the process state before the first load.
class STest : public ::testing::Test {
protected:
    // The reset here makes a test independent of what ran earlier in the process. The test for the
    // state before the first load depends on it, since any earlier load would leave a current S
    // behind.
    void SetUp() override { test::MessageState::reset(); }
    // Resetting again afterwards keeps the last loaded locale from reaching tests of other suites
    // in the same process, which do not use this fixture.
    void TearDown() override { test::MessageState::reset(); }
};

// One text read in one locale. A row gives only a language code; the loop that runs the table
// leaves the other two parts of the Locale empty.
struct TextCase {
    const char* locale;
    // A label for the failure message only. It is not used to find the text, so it may be free
    // wording such as "coupon used, no name".
    const char* what;
    // Calls the method under test. A callable is stored instead of a result because the row is
    // built before its locale is loaded, and because methods with none, one or several arguments
    // then fit the same table.
    std::function<std::string(const S&)> read;
    // Compared as a whole string, so leading and trailing spaces count: the English text for an
    // empty coupon name starts with a space, and "mainMenu_button_title_cash_inspection" in
    // Japanese ends with one. Editors that trim or normalise text would break such rows.
    std::string expected;
};

// Texts exactly as the catalogs hold them: moved arguments, runs of spaces,
// ideographic spaces (U+3000), full-width signs, line breaks, the English
// catalog's Vietnamese and Japanese texts, and English defaults where a catalog
// lacks the key.
const std::vector<TextCase>& textCases() {
    // Built once, on the first call, and then handed out by reference. The const char* members
    // point to string literals, so they stay valid as long as the table does.
    static const std::vector<TextCase> cases{
        {"ja", "inf_pos_004", [](const S& s) { return s.inf_pos_004(); }, "会員バーコードをスキャンしてください"},
        {"en", "inf_pos_004", [](const S& s) { return s.inf_pos_004(); }, "Must scan customer code"},
        {"ja", "info_pos_012", [](const S& s) { return s.info_pos_012("500"); },
         "レジ内の合計金額と500円の差異があります。\nレジ締の処理を続けますか。"},
        {"en", "info_pos_012", [](const S& s) { return s.info_pos_012("500"); },
         "The total amount in the machine is 500 yen different. \nDo you want to continue closing the store?"},
        {"ja", "info_pos_012 with a number", [](const S& s) { return s.info_pos_012(12000); },
         "レジ内の合計金額と12000円の差異があります。\nレジ締の処理を続けますか。"},
        {"ja", "tax 8%", [](const S& s) { return s.tax("8%"); }, "8%対象"},
        {"ja", "tax 10%", [](const S& s) { return s.tax("10%"); }, "10%対象"},
        {"en", "tax 8%", [](const S& s) { return s.tax("8%"); }, "Tax 8%"},
        {"ja", "coupon_discount yen", [](const S& s) { return s.coupon_discount(s.yen()); }, "円引き"},
        {"ja", "coupon_discount %", [](const S& s) { return s.coupon_discount("%"); }, "%引き"},
        {"en", "coupon_discount yen", [](const S& s) { return s.coupon_discount(s.yen()); }, "Yen off"},
        {"ja", "withdrawal_money", [](const S& s) { return s.withdrawal_money("10,000"); },
         "10,000円の出金が完了しました"},
        {"en", "withdrawal_money", [](const S& s) { return s.withdrawal_money("10,000"); },
         "Successfully withdrew 10,000 "},
        {"ja", "strategy_product_noti", [](const S& s) { return s.strategy_product_noti("お茶", "1,000"); },
         "お茶商品は1,000円の価格で価格交渉されました"},
        {"en", "strategy_product_noti", [](const S& s) { return s.strategy_product_noti("Tea", "1,000"); },
         "Tea has been negotiated for 1,000 Yen"},
        {"ja", "product size", [](const S& s) { return s.product_detail_dialog_product_size_text(100, 50, 20); },
         "（幅）100mm ×（高さ）50mm ×（奥行）20mm"},
        {"en", "product size", [](const S& s) { return s.product_detail_dialog_product_size_text(100, 50, 20); },
         "(width) 100mm x (height) 50mm x (depth) 20mm "},
        {"ja", "coupon used, no name", [](const S& s) { return s.check_out_coupon_err_pos_018(""); },
         "クーポンは既に適用されました"},
        {"en", "coupon used, no name", [](const S& s) { return s.check_out_coupon_err_pos_018(""); },
         " Coupon has been already used"},
        {"ja", "coupon on a product", [](const S& s) { return s.check_out_coupon_err_pos_025("お茶"); },
         "お茶 商品にこちらのクーポンが適用できません"},
        {"en", "coupon on a product", [](const S& s) { return s.check_out_coupon_err_pos_025("Tea"); },
         "Coupon không thể áp dụng cho sản phẩm Tea"},
        {"ja", "invalid coupons", [](const S& s) { return s.check_out_coupon_err_pos_invalid_coupons("A\nB"); },
         "無効なクーポン:\nA\nB"},
        {"ja", "rank", [](const S& s) { return s.customer_info_rank_value_rank(0); }, "ランク 0"},
        {"en", "history rank",
         [](const S& s) { return s.check_out_history_order_detail_customer_info_rank_value_rank(3); }, "Rank: 3"},
        {"ja", "pcs_unit", [](const S& s) { return s.pcs_unit(); }, "個\u3000ｘ\u3000単"},
        {"en", "pcs_unit", [](const S& s) { return s.pcs_unit(); }, "PCS\u3000ｘ\u3000"},
        {"ja", "pos_id_title", [](const S& s) { return s.pos_id_title(); }, "レジNo   ："},
        {"en", "pos_id_title", [](const S& s) { return s.pos_id_title(); }, "Pos No   :"},
        {"ja", "employee_name_title", [](const S& s) { return s.employee_name_title(); }, "担当者    ："},
        {"en", "employee_name_title", [](const S& s) { return s.employee_name_title(); }, "Employee    :"},
        {"ja", "currency", [](const S& s) { return s.currency(); }, "￥"},
        {"en", "currency", [](const S& s) { return s.currency(); }, "USD"},
        {"ja", "saleRegister_price_negotiate", [](const S& s) { return s.saleRegister_price_negotiate(); },
         " 値段交渉"},
        {"ja", "saleRegister_main_menu", [](const S& s) { return s.saleRegister_main_menu(); }, "専用 \nメニュー"},
        {"ja", "saleRegister_order_confirm", [](const S& s) { return s.saleRegister_order_confirm(); },
         "レシート \n再発行"},
        {"ja", "missing_amount", [](const S& s) { return s.missing_amount(); }, "不足金額 (⑥-⑤) "},
        {"en", "missing_amount", [](const S& s) { return s.missing_amount(); }, "Missing amount (⑥-⑤)"},
        {"en", "total_amount_of_money_in_the_machine",
         [](const S& s) { return s.total_amount_of_money_in_the_machine(); },
         "⑤ Total amount of money ( (1)+(2)+(3)+(4) )"},
        {"ja", "total_amount_of_money_in_the_machine",
         [](const S& s) { return s.total_amount_of_money_in_the_machine(); }, "⑤ 合計金額 ( ①+②+③+④ ）"},
        {"ja", "inf_pos_010", [](const S& s) { return s.inf_pos_010(); },
         "レジ内の現金は０円になっていますが、\nレジ締めの処理を進みますか"},
        {"ja", "cash inspection", [](const S& s) { return s.mainMenu_button_title_cash_inspection(); }, "レジ点検 "},
        {"ja", "select_payment_method_dialog_title", [](const S& s) { return s.select_payment_method_dialog_title(); },
         "支払い方法を選んでください "},
        {"en", "check_out_title_pay", [](const S& s) { return s.check_out_title_pay(); }, "check_out_title_pay"},
        {"ja", "check_out_title_pay", [](const S& s) { return s.check_out_title_pay(); }, "会計"},
        {"en", "price negotiate action", [](const S& s) { return s.product_action_options_price_negotiate(); },
         "価格\n交渉"},
        {"ja", "price negotiate action", [](const S& s) { return s.product_action_options_price_negotiate(); },
         "値段\n交渉"},
        {"en", "coupon 011", [](const S& s) { return s.check_out_coupon_err_pos_011(); },
         "Coupon không thể áp dụng cho đơn hàng này"},
        {"en", "coupon 012", [](const S& s) { return s.check_out_coupon_err_pos_012(); },
         "Không thể sử dụng đồng thời các coupon này "},
        {"ja", "coupon 012", [](const S& s) { return s.check_out_coupon_err_pos_012(); },
         "クーポンは同時に利用できません"},
        {"ja", "label_tax_description", [](const S& s) { return s.label_tax_description(); },
         "軽印は、軽減税率対象商品です。\n非印は、非課税象商品です。\n★印は、セルフメディケーション税制対象品です。"},
        {"en", "tovix_title_bottom", [](const S& s) { return s.tovix_title_bottom(); }, "Tovix 店にご来店"},
        {"ja", "close", [](const S& s) { return s.close(); }, "いいえ"},
        {"ja", "cancel", [](const S& s) { return s.cancel(); }, "閉じる"},
        {"ja", "accept", [](const S& s) { return s.accept(); }, "はい"},
        {"ja", "search_box_hint", [](const S& s) { return s.search_box_hint(); }, "Enter search term (ja)"},
        {"ja", "title_detail", [](const S& s) { return s.title_detail(); }, "Detail ja"},
        {"en", "closed_store_process_cash_revenue", [](const S& s) { return s.closed_store_process_cash_revenue(); },
         "Cash Cevenue"},
        {"ja", "closed_store_process_title", [](const S& s) { return s.closed_store_process_title(); }, "レジ締め処理"},
        {"ja", "button_search_title", [](const S& s) { return s.button_search_title(); }, "探す"},
        // The Japanese catalog lacks these: their English defaults show.
        {"ja", "ok", [](const S& s) { return s.ok(); }, "OK"},
        {"ja", "openingProcess_synchronizing_data", [](const S& s) { return s.openingProcess_synchronizing_data(); },
         "Synchronizing data"},
        {"ja", "closed_store_process_print", [](const S& s) { return s.closed_store_process_print(); }, "Print"},
        {"ja", "sellingReport_totalRevenueBeforeTax",
         [](const S& s) { return s.sellingReport_totalRevenueBeforeTax(); }, "Total Revenue\n(Before Tax)"},
        {"ja", "sellingReport_totalRecord", [](const S& s) { return s.sellingReport_totalRecord(50); },
         "[ Total records 50 ]"},
        // Vietnamese, and the English defaults of the keys it lacks.
        {"vi", "err_pos_004", [](const S& s) { return s.err_pos_004(); }, "Mã vạch không tồn tại"},
        {"vi", "info_pos_012", [](const S& s) { return s.info_pos_012("500"); },
         "Tổng số tiền trong máy chênh lệch 500 yên. \nBạn có muốn tiếp tục đóng cửa hàng không?"},
        {"vi", "coupon 011", [](const S& s) { return s.check_out_coupon_err_pos_011(); },
         "Coupon không thể áp dụng cho đơn hàng này"},
        {"vi", "pcs_unit", [](const S& s) { return s.pcs_unit(); }, "PCS\u3000ｘ\u3000"},
        {"vi", "tax", [](const S& s) { return s.tax("8%"); }, "Tax 8%"},
        {"vi", "ok", [](const S& s) { return s.ok(); }, "OK"},
    };
    return cases;
}

// Runs each row from a fresh state. For example, the row "info_pos_012" in "ja" loads Japanese,
// passes "500" to the method and expects the argument inside the sentence as "500円", with the line
// break kept.
TEST_F(STest, TextsAreTheCatalogsBytes) {
    for (const TextCase& c : textCases()) {
        // Without this reset a row could pass on texts that an earlier row's locale left loaded,
        // and the result would depend on the order of the table.
        test::MessageState::reset();
        const S& s = S::load(Locale{c.locale, {}, {}});
        // Locale and label are printed on failure because many rows share a label and differ only
        // in locale, such as the two "pcs_unit" rows for "ja" and "en".
        EXPECT_EQ(c.read(s), c.expected) << c.locale << " " << c.what;
    }
}

// Arguments are inserted as plain text and are not searched for placeholders afterwards. With the
// first argument "{0}" and the second "[1]" the result must begin "{0}商品は[1]円". An implementation
// that replaced one placeholder after the other over the growing text could put the second
// argument into the first.
TEST_F(STest, AnArgumentThatLooksLikeAPlaceholderStaysLiteral) {
    const S& s = S::load(Locale{"ja", {}, {}});
    // The loop variable is a std::string, not a const char*, so that argument + "..." below joins
    // text.
    for (const std::string argument : {"[1]", "{1}", "{0}", "%1$s", "$1", "[2]"}) {
        // The second argument also looks like a placeholder, so the check covers both positions in
        // the same call.
        EXPECT_EQ(s.strategy_product_noti(argument, "[1]"), argument + "商品は[1]円の価格で価格交渉されました")
            << argument;
    }
}

// Numbers go into the text without grouping separators, and a negative sign is kept. The English
// text is used since it places the number between fixed words.
TEST_F(STest, NumbersAreTheirDecimalDigits) {
    const S& s = S::load(Locale{"en", {}, {}});
    EXPECT_EQ(s.sellingReport_totalRecord(0), "[ Total records 0 ]");
    EXPECT_EQ(s.sellingReport_totalRecord(-7), "[ Total records -7 ]");
    // This is 2^53 + 1, the first positive whole number a double cannot hold. A conversion by way
    // of double would print 9007199254740992 instead.
    EXPECT_EQ(s.sellingReport_totalRecord(int64_t{9007199254740993}), "[ Total records 9007199254740993 ]");
    // A narrow unsigned type must print as a number too, with the same text as the int 50.
    EXPECT_EQ(s.sellingReport_totalRecord(uint16_t{50}), "[ Total records 50 ]");
}

// Only reads the state that SetUp has just reset; a load anywhere before these lines would make
// the checks meaningless. The default name already exists at this point, although no texts are set
// up.
TEST_F(STest, BeforeTheFirstLoadThereIsNoCurrentAndTheDefaultLocaleIsEnUs) {
    EXPECT_THROW(S::current(), std::logic_error);
    EXPECT_EQ(MessageRegistry::instance().defaultLocale(), "en_US");
    EXPECT_FALSE(MessageRegistry::instance().isSetUp());
}

// A requested locale, the default name it must lead to, and one text that shows which catalog was
// used. The last two are separate because an unsupported language keeps its own name but shows
// English texts.
struct LoadCase {
    Locale locale;
    std::string defaultLocale;
    std::string inf_pos_004;
};

// The default name is built from the requested locale, not from the catalog that was found. {"ja",
// {}, "jp"} gives "ja_JP" with the region in capitals, {"ja", {}, ""} gives "ja" without a
// trailing underscore, and {"fr", {}, "FR"} gives "fr_FR" while the text is the English one.
TEST_F(STest, LoadMatchesTheLocaleAndMakesItsCanonicalNameTheDefault) {
    const std::string ja = "会員バーコードをスキャンしてください";
    const std::string en = "Must scan customer code";
    const std::vector<LoadCase> cases{
        {{"ja", {}, {}}, "ja", ja},      {{"ja", {}, "JP"}, "ja_JP", ja},
        {{"ja", {}, "jp"}, "ja_JP", ja}, {{"ja", {}, ""}, "ja", ja},
        {{"en", {}, "GB"}, "en_GB", en}, {{"vi", {}, "VN"}, "vi_VN", "Phải quét mã khách hàng"},
        {{"fr", {}, {}}, "fr", en},      {{"fr", {}, "FR"}, "fr_FR", en},
        {{"de", {}, {}}, "de", en},
    };
    for (const LoadCase& c : cases) {
        // Each row is a first load, so an unsupported locale such as "de" cannot show texts left
        // by the row before it.
        test::MessageState::reset();
        const S& s = S::load(c.locale);
        // Compares addresses: load must return the very object that current() gives, not an equal
        // copy.
        EXPECT_EQ(&s, &S::current());
        EXPECT_EQ(MessageRegistry::instance().defaultLocale(), c.defaultLocale) << c.locale.toString();
        EXPECT_EQ(S::current().inf_pos_004(), c.inf_pos_004) << c.locale.toString();
    }
}

// The fallback for an unsupported locale must be English and not the locale loaded last. Only a
// load after Japanese can tell the two apart, so nothing is reset between the loads.
TEST_F(STest, AnUnsupportedLocaleAfterJapaneseShowsEnglish) {
    S::load(Locale{"ja", {}, "JP"});
    // The Japanese catalog has no "ok", so its English default shows even while Japanese is
    // loaded.
    ASSERT_EQ(S::current().ok(), "OK");
    S::load(Locale{"fr", {}, {}});
    EXPECT_EQ(S::current().inf_pos_004(), "Must scan customer code");
    EXPECT_EQ(S::current().tax("8%"), "Tax 8%");
}

// Walks through several loads in one process state. Each text is read through S::current() after
// the load, which is how a caller sees a switch.
TEST_F(STest, SwitchingLocalesChangesEveryTextAtItsNextRead) {
    // Two texts per step, because "pcs_unit" is the same in Vietnamese and English and only
    // "inf_pos_004" separates those two.
    struct Step {
        Locale locale;
        std::string inf_pos_004;
        std::string pcs_unit;
    };
    // The order matters: it returns to "vi" and "ja" after other locales, so a catalog must still
    // work on its second use, and it puts "fr" straight after "ja_JP", where leftover Japanese
    // texts would show.
    const std::vector<Step> steps{
        {{"vi", {}, {}}, "Phải quét mã khách hàng", "PCS\u3000ｘ\u3000"},
        {{"ja", {}, {}}, "会員バーコードをスキャンしてください", "個\u3000ｘ\u3000単"},
        {{"vi", {}, {}}, "Phải quét mã khách hàng", "PCS\u3000ｘ\u3000"},
        {{"en", {}, {}}, "Must scan customer code", "PCS\u3000ｘ\u3000"},
        {{"ja", {}, "JP"}, "会員バーコードをスキャンしてください", "個\u3000ｘ\u3000単"},
        {{"fr", {}, {}}, "Must scan customer code", "PCS\u3000ｘ\u3000"},
        {{"ja", {}, {}}, "会員バーコードをスキャンしてください", "個\u3000ｘ\u3000単"},
    };
    for (const Step& step : steps) {
        S::load(step.locale);
        EXPECT_EQ(S::current().inf_pos_004(), step.inf_pos_004) << step.locale.toString();
        EXPECT_EQ(S::current().pcs_unit(), step.pcs_unit) << step.locale.toString();
    }
}

}  // namespace
}  // namespace pos
