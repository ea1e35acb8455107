/*
 * Holds the English, Japanese and Vietnamese catalogs to one another. English is the reference: a
 * translation may lack a key but may not add one, and a shared key must take the same arguments,
 * which argumentsOf collects from the fragments of a message.
 */
#include "generated/message_catalogs.h"

#include <set>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "generated/message_lookup.h"

namespace pos {
namespace {

// Fragments whose argument is 0 are passed over. A set is used so that order and repetition do not
// count: arguments 2, 1, 2 give {1, 2}, and a translation may reorder them freely.
std::set<int> argumentsOf(const MessageTemplate& message) {
    std::set<int> numbers;
    for (const MessageFragment& fragment : message.fragments()) {
        if (fragment.argument != 0) numbers.insert(fragment.argument);
    }
    return numbers;
}

TEST(MessageCatalogsTest, CatalogsHoldTheirKeysOnce) {
    struct Case {
        const char* locale;
        std::span<const MessageEntry> entries;
        size_t keys;
    };
    // These totals are fixed by hand, so adding or removing a message means changing them too.
    const Case cases[] = {{"en", MessageCatalogs::english(), 379},
                          {"ja", MessageCatalogs::japanese(), 315},
                          {"vi", MessageCatalogs::vietnamese(), 275}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.entries.size(), c.keys) << c.locale;
        // The lookup keeps one message per key, so a repeated key makes it smaller than the list.
        EXPECT_EQ(MessageLookup(c.locale, c.entries).messages().size(), c.entries.size())
            << c.locale << ": a key listed twice";
    }
    EXPECT_EQ(MessageCatalogs::english().size(), messageKeyCount);
}

TEST(MessageCatalogsTest, ThirteenEnglishTextsTakeArgumentsNumberedFromOne) {
    size_t withArguments = 0;
    for (const MessageEntry& entry : MessageCatalogs::english()) {
        const std::set<int> numbers = argumentsOf(entry.message);
        if (numbers.empty()) continue;
        ++withArguments;
        // The set is sorted, so its last element is the highest number. {1, 2} has size 2 and
        // passes; {1, 3} also has size 2 but ends in 3 and fails.
        EXPECT_EQ(static_cast<int>(numbers.size()), *numbers.rbegin()) << entry.key << ": an argument is skipped";
    }
    EXPECT_EQ(withArguments, 13u);
}

TEST(MessageCatalogsTest, EveryTranslatedKeyIsEnglishAndTakesTheSameArguments) {
    const MessageLookup english("en", MessageCatalogs::english());
    for (const auto& [locale, entries] :
         {std::pair{"ja", MessageCatalogs::japanese()}, std::pair{"vi", MessageCatalogs::vietnamese()}}) {
        for (const MessageEntry& entry : entries) {
            const MessageTemplate* englishText = english.find(entry.key);
            // Must stop the test here, since the next check dereferences the pointer.
            ASSERT_NE(englishText, nullptr) << locale << ": " << entry.key << " has no English text";
            EXPECT_EQ(argumentsOf(entry.message), argumentsOf(*englishText)) << locale << ": " << entry.key;
        }
    }
}

TEST(MessageCatalogsTest, EnglishEntriesFollowTheKeyOrder) {
    EXPECT_EQ(MessageCatalogs::english(MessageKey::err_pos_003).key, "err_pos_003");
    // The enumerator has a single underscore where the key text has two, so one cannot be copied
    // from the other.
    EXPECT_EQ(MessageCatalogs::english(MessageKey::check_out_coupon_err_pos_018).key, "check_out_coupon__err_pos_018");
    EXPECT_EQ(MessageCatalogs::english(MessageKey::ok).key, "ok");
    EXPECT_EQ(MessageCatalogs::english(MessageKey::value).key, "value");
}

}  // namespace
}  // namespace pos
