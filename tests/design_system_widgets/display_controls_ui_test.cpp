/*
 * Puts display widgets on a stage window and checks what can be read back from them: text, load
 * status, size, palette, focus and single pixels of a grabbed image. Where a window is used, the
 * widgets join its layout before it is shown, since layout sizes, focus and painting count only
 * from then on. Three of the tests also save pictures, which no expectation here compares.
 */
#include <gtest/gtest.h>
#include <QFile>
#include <QHBoxLayout>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QVBoxLayout>

#include "design_system_widgets/design_system_fixture.h"
#include "design_system_widgets/ignore_keyboard_widget.h"
#include "design_system_widgets/image_search_view.h"
#include "design_system_widgets/price_card.h"
#include "design_system_widgets/require_widget.h"
#include "design_system_widgets/table_header_content.h"
#include "design_system_widgets/tovix_logo.h"

namespace pos {
namespace {

class DisplayControlsTest : public test::DesignSystemTest {};

TEST_F(DisplayControlsTest, APriceCardShowsGroupedDigitsAndTheYenSuffix) {
    struct Case {
        int64_t amount;
        const char* text;
    };
    for (const Case& c : {Case{1234567, "1,234,567"}, Case{0, "0"}, Case{-1500, "-1,500"}}) {
        // The card is never shown, so both texts must be ready from construction. The suffix stays
        // apart from the number, whatever its sign: -1500 gives "-1,500" and "¥".
        const PriceCard card(QStringLiteral("合計"), c.amount);
        EXPECT_EQ(card.valueText(), c.text);
        EXPECT_EQ(card.suffixText(), "¥");
    }
    test::Stage stage(QSize(420, 160));
    auto* layout = new QVBoxLayout(stage.window());
    layout->addWidget(new PriceCard(QStringLiteral("売上合計"), 1234567));
    stage.show();
    test::savePng(stage.window(), QStringLiteral("price_card"));
}

TEST_F(DisplayControlsTest, APictureThatCannotBeLoadedShowsTheMissingPictureImage) {
    // Must outlive the wait below: its destructor deletes the folder, and the first case reads its
    // file from there.
    QTemporaryDir folder;
    QImage red(64, 32, QImage::Format_RGB32);
    red.fill(Qt::red);
    const QString file = folder.filePath(QStringLiteral("item.png"));
    ASSERT_TRUE(red.save(file));

    struct Case {
        QString url;
        ImageSearchView::Status status;
        QColor centre;
    };
    const Case cases[] = {
        {QUrl::fromLocalFile(file).toString(), ImageSearchView::Status::loaded, QColor(Qt::red)},
        {QStringLiteral("http://127.0.0.1:9/none.png"), ImageSearchView::Status::failed, QColor(0xF0, 0xF0, 0xF0)},
        {QString(), ImageSearchView::Status::failed, QColor(0xF0, 0xF0, 0xF0)},
    };
    test::Stage stage(QSize(400, 140));
    auto* row = new QHBoxLayout(stage.window());
    std::vector<ImageSearchView*> views;
    for (const Case& c : cases) {
        views.push_back(new ImageSearchView(120, c.url));
        row->addWidget(views.back());
    }
    stage.show();
    for (size_t i = 0; i < views.size(); ++i) {
        SCOPED_TRACE(cases[i].url.toStdString());
        // Loading may end after the window is shown, so the event loop has to run, for up to ten
        // seconds a view. A timeout ends the test, as the checks below need a final status.
        ASSERT_TRUE(QTest::qWaitFor([&] { return views[i]->status() != ImageSearchView::Status::loading; }, 10000));
        EXPECT_EQ(views[i]->status(), cases[i].status);
        const QImage picture = views[i]->grab().toImage();
        // Tells covering from fitting: in a 120-pixel square, the 64x32 picture fitted whole would
        // be 120x60 with empty bands of 30 above and below, missing (10, 10). Scaled to cover, it
        // is 240x120 and red there.
        EXPECT_EQ(picture.pixelColor(10, 10), cases[i].centre) << "covering picture near its corner";
    }
    test::savePng(stage.window(), QStringLiteral("image_search_view"));
}

TEST_F(DisplayControlsTest, SmallControlsHaveTheirSizesAndRender) {
    test::Stage stage(QSize(600, 160));
    auto* row = new QHBoxLayout(stage.window());
    auto* require = new RequireWidget;
    auto* header = new TableHeaderContent(QStringLiteral("商品名"));
    header->setAutoFillBackground(true);
    // Starts from the header's own palette so that only the background changes; the white text
    // expected below must survive this.
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, AppTheme::current().dataGridExtension.headerColor);
    header->setPalette(palette);
    auto* logo = new TovixLogo;
    row->addWidget(require);
    row->addWidget(header);
    row->addWidget(logo);
    stage.show();
    // The row has far more room than this, so an exact match shows that the layout did not stretch
    // the widget.
    EXPECT_EQ(require->size(), QSize(49, 27));
    EXPECT_EQ(logo->height(), 87);
    EXPECT_EQ(header->palette().color(QPalette::WindowText), QColor(Qt::white));
    test::savePng(require, QStringLiteral("require_widget"));
    test::savePng(stage.window(), QStringLiteral("small_controls"));
}

TEST_F(DisplayControlsTest, TheKeyboardStopTakesTabFocusButNoPointerAndShowsNothing) {
    test::Stage stage(QSize(300, 100));
    auto* row = new QHBoxLayout(stage.window());
    auto* before = new QPushButton(QStringLiteral("検索"));
    auto* stop = new IgnoreKeyboardWidget;
    row->addWidget(before);
    row->addWidget(stop);
    stage.show();
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    EXPECT_TRUE(stop->hasFocus());
    EXPECT_TRUE(stop->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Grabbed while the widget holds the focus, so a focus mark painted at this point would differ
    // from the window colour too.
    const QImage picture = stop->grab().toImage();
    EXPECT_EQ(picture.pixelColor(16, 16), stage.window()->palette().color(QPalette::Window));
}

}  // namespace
}  // namespace pos
