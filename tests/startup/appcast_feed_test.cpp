/*
 * Feeds XML texts to the appcast parser and checks what it reads, which version it picks as newest
 * and what it refuses. Parsing gives a list of items, and the newest is then chosen from that list
 * in a separate step. Malformed text, document type declarations and nesting beyond 64 elements
 * must end in an AppcastError, while a proper feed without versions is no error and just has no
 * newest.
 */
#include "startup/appcast_feed.h"

#include <string>

#include <gtest/gtest.h>

namespace pos {
namespace {

// A feed as an update server publishes it: releases in no particular order,
// the version in the enclosure or in an element of its own.
constexpr const char* kFeed = R"(<?xml version="1.0" encoding="utf-8"?>
<!-- published by the update server -->
<rss version="2.0" xmlns:sparkle="http://www.example.org/xml-namespaces/sparkle">
  <channel>
    <title>TOVIX</title>
    <item>
      <title>Version 1.2 &amp; fixes</title>
      <enclosure url="https://updates.example/tovix-1.2.msi" sparkle:version="1.2.0"
                 sparkle:shortVersionString='1.2' type="application/octet-stream"/>
    </item>
    <item>
      <title><![CDATA[Version 1.10 <stable>]]></title>
      <sparkle:version>1.10.0</sparkle:version>
      <sparkle:shortVersionString>1.10</sparkle:shortVersionString>
      <enclosure url="https://updates.example/tovix-1.10.msi"/>
    </item>
    <item>
      <title>Version 1.9 &#x65B0;&#26032;</title>
      <enclosure url="https://updates.example/tovix-1.9.msi" sparkle:version="1.9.3"/>
    </item>
    <item><title>notes without a release</title></item>
  </channel>
</rss>
)";

TEST(AppcastFeed, ReadsEveryItemAndPicksTheNewestVersion) {
    const auto items = AppcastFeed::parse(kFeed);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], (AppcastItem{"Version 1.2 & fixes", "1.2.0", "1.2"}));
    EXPECT_EQ(items[1], (AppcastItem{"Version 1.10 <stable>", "1.10.0", "1.10"}));
    // The title spells one character twice, as hexadecimal 65B0 and as decimal 26032, and both
    // must decode to the same character. The missing short version stays empty.
    EXPECT_EQ(items[2], (AppcastItem{"Version 1.9 \u65B0\u65B0", "1.9.3", ""}));
    // An item without a release is kept with an empty version, not dropped, so the list has four
    // entries.
    EXPECT_EQ(items[3].version, "");

    // Version 1.10.0 stands second of four. Compared as text, 1.9.3 would win, because 9 sorts
    // after 1.
    const auto newest = AppcastFeed::newest(items);
    ASSERT_TRUE(newest);
    EXPECT_EQ(newest->version, "1.10.0") << "compared as versions, not as texts or by position";
}

TEST(AppcastFeed, AFeedWithoutVersionsHasNoNewest) {
    EXPECT_FALSE(AppcastFeed::newest(AppcastFeed::parse("<rss><channel/></rss>")));
    // The leading three bytes are a UTF-8 byte order mark, which must be skipped and not taken for
    // text before the root element.
    EXPECT_FALSE(AppcastFeed::newest(AppcastFeed::parse("\xEF\xBB\xBF<rss><channel><item/></channel></rss>")));
}

TEST(AppcastFeed, RefusesWhatIsNotAWellFormedFeed) {
    const char* cases[] = {
        "",
        "not xml at all",
        "<html><body>502 Bad Gateway</body></html>",  // a proxy's error page
        "<rss><channel></rss>",
        "<rss><channel><item>",
        "<rss></rss><rss></rss>",
        "<rss attr=unquoted></rss>",
        "<rss a=\"1\" a=\"2\"></rss>",
        "<rss><title>&unknown;</title></rss>",
        "<rss><title>&#xD800;</title></rss>",
        "<rss><title>&#;</title></rss>",
        "<rss><!-- never closed </rss>",
        "<!DOCTYPE rss [<!ENTITY big \"aaaaaaaa\">]><rss><title>&big;</title></rss>",
        "<rss>< /rss>",
        "text<rss></rss>",
    };
    for (const char* feed : cases) EXPECT_THROW(AppcastFeed::parse(feed), AppcastError) << feed;

    std::string deep = "<rss>";
    for (int i = 0; i < 100; ++i) deep += "<a>";
    EXPECT_THROW(AppcastFeed::parse(deep), AppcastError) << "nesting without end";
}

// A feed declares no entities: any declaration is refused before one is read,
// so none is expanded (however often it nests) and none is fetched.
TEST(AppcastFeed, RefusesEveryDocumentTypeDeclaration) {
    std::string laughs = R"(<?xml version="1.0"?><!DOCTYPE rss [<!ENTITY l0 "ha">)";
    // Each entity holds ten references to the one before it, so a full expansion of l10 would give
    // 10 to the power of 10 copies of "ha", or 20 billion characters.
    for (int i = 1; i <= 10; ++i) {
        laughs += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j) laughs += "&l" + std::to_string(i - 1) + ";";
        laughs += "\">";
    }
    laughs += "]><rss><channel><item><title>&l10;</title></item></channel></rss>";
    const std::string cases[] = {
        laughs,
        R"(<!DOCTYPE rss [<!ENTITY file SYSTEM "file:///etc/hostname">]><rss><title>&file;</title></rss>)",
        R"(<!DOCTYPE rss SYSTEM "http://127.0.0.1:9/feed.dtd"><rss><title>&remote;</title></rss>)",
        R"(<!DOCTYPE rss [<!ENTITY % p SYSTEM "http://127.0.0.1:9/p.dtd"> %p;]><rss/>)",
        "<!DOCTYPE rss><rss/>",
    };
    for (const auto& feed : cases) {
        try {
            AppcastFeed::parse(feed);
            ADD_FAILURE() << "read: " << feed;
        } catch (const AppcastError& e) {
            // The message is checked and not just the type, because an AppcastError for another
            // reason, such as an unknown entity, would otherwise pass as a refusal of the
            // declaration.
            EXPECT_NE(std::string(e.what()).find("a document type declaration is not accepted"), std::string::npos)
                << e.what();
        }
    }
}

TEST(AppcastFeed, ReadsNestingUpToSixtyFourElementsDeep) {
    const auto nested = [](int depth) {
        // The elements rss, channel and item already make three levels, so the loops start at 3:
        // nested(64) adds 61 elements and nested(65) adds 62. The version element is closed before
        // them and does not add to their depth.
        std::string xml = "<rss><channel><item><sparkle:version>2.0</sparkle:version>";
        for (int i = 3; i < depth; ++i) xml += "<a>";
        for (int i = 3; i < depth; ++i) xml += "</a>";
        return xml + "</item></channel></rss>";
    };
    EXPECT_EQ(AppcastFeed::parse(nested(64)).at(0).version, "2.0");
    EXPECT_THROW(AppcastFeed::parse(nested(65)), AppcastError);
}

}  // namespace
}  // namespace pos
