/*
 * Follows a locale name from its spelling to the texts shown for it. LocaleName normalises the
 * name and picks a known match, MessagesAll finds the catalog for it and registers it in
 * MessageRegistry, and the delegate loads a Locale and makes its S current. The registry is one
 * shared instance, so tests that touch it start from a reset state.
 */
#include "generated/messages_all.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "generated/app_localization_delegate.h"
#include "generated/locale_name.h"
#include "generated/message_registry.h"
#include "generated/s.h"
#include "support/message_state.h"

namespace pos {
namespace {

// Resetting on both sides keeps a test from seeing what an earlier one registered and from leaving
// its own catalogs behind. The LocaleName tests work on plain strings and do without it.
class MessagesAllTest : public ::testing::Test {
protected:
    void SetUp() override { test::MessageState::reset(); }
    void TearDown() override { test::MessageState::reset(); }
};

TEST(LocaleNameTest, CanonicalFormAndLanguagePart) {
    struct Case {
        std::string name, canonical, language;
    };
    // The canonical form turns a hyphen into an underscore and capitalises what follows, but
    // leaves the first part as written. Only the language part is put in small letters: "EN_gb"
    // gives "EN_GB" and "en".
    const std::vector<Case> cases{
        {"ja", "ja", "ja"},
        {"en_US", "en_US", "en"},
        {"en-us", "en_US", "en"},
        {"ja_jp", "ja_JP", "ja"},
        {"EN_gb", "EN_GB", "en"},
        {"en_U", "en_U", "en"},
        {"zh_hant_tw", "zh_HANT_TW", "zh"},
        {"japanese", "japanese", "japanese"},
        {"", "", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LocaleName::canonicalized(c.name), c.canonical) << c.name;
        EXPECT_EQ(LocaleName::languagePart(c.name), c.language) << c.name;
    }
}

TEST(LocaleNameTest, MatchTriesTheNameThenItsCanonicalFormThenItsLanguage) {
    const auto known = [](const std::vector<std::string>& names) {
        // The names are captured by copy, so the returned predicate does not depend on the
        // lifetime of the argument.
        return [names](const std::string& name) { return std::find(names.begin(), names.end(), name) != names.end(); };
    };
    // Each call drops the candidate that won the one before, which forces the next step of the
    // search. When even the language is unknown, the result is empty.
    EXPECT_EQ(LocaleName::match("ja_jp", known({"ja_jp", "ja_JP", "ja"})), "ja_jp");
    EXPECT_EQ(LocaleName::match("ja_jp", known({"ja_JP", "ja"})), "ja_JP");
    EXPECT_EQ(LocaleName::match("ja_jp", known({"ja"})), "ja");
    EXPECT_EQ(LocaleName::match("fr_FR", known({"en", "ja", "vi"})), std::nullopt);
}

TEST_F(MessagesAllTest, InitializeMessagesRegistersTheMatchedCatalog) {
    struct Case {
        std::string name;
        bool result;
        std::vector<std::string> registered;
        std::vector<std::string> notRegistered;
    };
    // A catalog is registered under the name that matched, not the name asked for.
    const std::vector<Case> cases{
        {"ja", true, {"ja"}, {"en", "vi"}}, {"ja_JP", true, {"ja"}, {"ja_JP"}}, {"en_US", true, {"en"}, {"en_US"}},
        {"vi", true, {"vi"}, {"ja"}},       {"fr", false, {}, {"fr"}},          {"", false, {}, {""}},
    };
    for (const Case& c : cases) {
        // Without a reset for each row, "ja" from the first rows would still be registered when
        // the "vi" row expects it to be absent, and the registry would still count as set up in
        // the "fr" row.
        test::MessageState::reset();
        EXPECT_EQ(MessagesAll::initializeMessages(c.name), c.result) << c.name;
        EXPECT_EQ(MessageRegistry::instance().isSetUp(), c.result) << c.name;
        for (const std::string& name : c.registered) EXPECT_TRUE(MessageRegistry::instance().has(name)) << c.name;
        for (const std::string& name : c.notRegistered) EXPECT_FALSE(MessageRegistry::instance().has(name)) << c.name;
    }
}

// Exact means no change of case and no falling back to the language, so "JA" and "ja_JP" find
// nothing. _findGeneratedMessagesFor does fall back, which is why "vi_VN" reaches the "vi"
// catalog.
TEST_F(MessagesAllTest, FindExactKnowsOnlyTheThreeNames) {
    for (const char* name : {"en", "ja", "vi"}) {
        const MessageLookup* catalog = MessagesAll::_findExact(name);
        ASSERT_NE(catalog, nullptr) << name;
        EXPECT_EQ(catalog->localeName(), name);
        EXPECT_EQ(catalog, MessagesAll::_findExact(name)) << "one instance per catalog";
        EXPECT_TRUE(MessagesAll::_messagesExistFor(name));
    }
    for (const char* name : {"ja_JP", "JA", "en_US", "fr", ""}) {
        EXPECT_EQ(MessagesAll::_findExact(name), nullptr) << name;
        EXPECT_FALSE(MessagesAll::_messagesExistFor(name)) << name;
    }
    EXPECT_EQ(MessagesAll::_findGeneratedMessagesFor("vi_VN"), MessagesAll::_findExact("vi"));
    EXPECT_EQ(MessagesAll::_findGeneratedMessagesFor("fr_FR"), nullptr);
}

TEST_F(MessagesAllTest, ANameRememberedWithoutACatalogFindsOneRegisteredLater) {
    MessageRegistry& registry = MessageRegistry::instance();
    registry.setUp();
    registry.setDefaultLocale("ja_JP");
    // This lookup has to come before the registration: it gives the registry the chance to
    // remember that "ja_JP" has no catalog. The last check then shows that such a miss does not
    // stick once "ja" is registered.
    ASSERT_EQ(registry.catalogForDefaultLocale(), nullptr);
    ASSERT_TRUE(MessagesAll::initializeMessages("ja_JP"));
    EXPECT_EQ(registry.catalogForDefaultLocale(), MessagesAll::_findExact("ja"));
}

TEST_F(MessagesAllTest, DelegateSupportsEnglishJapaneseVietnameseByLanguageAlone) {
    const AppLocalizationDelegate delegate;
    const std::vector<Locale> supported{{"en", {}, {}}, {"ja", {}, {}}, {"vi", {}, {}}};
    EXPECT_EQ(AppLocalizationDelegate::supportedLocales(), supported);

    struct Case {
        Locale locale;
        bool supported;
    };
    // The country plays no part either way: English with GB is supported, and French with JP is
    // not.
    const std::vector<Case> cases{
        {{"ja", {}, "JP"}, true},      {{"en", {}, "GB"}, true}, {{"vi", {}, {}}, true},
        {{"zh", "Hant", "TW"}, false}, {{"fr", {}, {}}, false},  {{"fr", {}, "JP"}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(delegate.isSupported(c.locale), c.supported) << c.locale.toString();

    EXPECT_FALSE(delegate.shouldReload(delegate));
    // A separate delegate object gives the same answer as comparing the delegate with itself.
    EXPECT_FALSE(delegate.shouldReload(AppLocalizationDelegate{}));
}

TEST_F(MessagesAllTest, DelegateLoadMakesTheLocaleCurrent) {
    const AppLocalizationDelegate delegate;
    const S& s = delegate.load(Locale{"ja", {}, "JP"});
    // Addresses are compared, so load must return the current object itself, not an equal one.
    EXPECT_EQ(&s, &S::current());
    EXPECT_EQ(s.yen(), "円");
    // The default locale keeps its country, although the catalog is registered under "ja" alone.
    EXPECT_EQ(MessageRegistry::instance().defaultLocale(), "ja_JP");
}

}  // namespace
}  // namespace pos
