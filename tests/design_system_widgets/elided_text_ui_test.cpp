// The elided text control in a layout: a new text that takes the room of the
// one before lays nothing out again; one that needs other room does.
#include "design_system_widgets/elided_text.h"

#include <gtest/gtest.h>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include "design_system_widgets/design_system_fixture.h"
#include "support/layout_requests.h"

namespace pos {
namespace {

class ElidedTextTest : public test::DesignSystemTest {
protected:
    TextStyle style() const {
        TextStyle text;
        text.size = 30;
        return text;
    }
};

TEST_F(ElidedTextTest, ATextOfTheSameSizeLaysNothingOutAgainAndOneOfAnotherSizeDoes) {
    struct Case {
        const char* name;
        int maxLines;
        QString next;
        bool laidOut;
    };
    const Case cases[] = {
        {"one line, the same digits' width", 1, QStringLiteral("24"), false},
        {"one line, the same text", 1, QStringLiteral("23"), false},
        {"one line, wider", 1, QStringLiteral("2345"), true},
        {"one line, empty", 1, QString(), true},
        // Wrapped text may need another height at any width.
        {"two lines, the same digits' width", 2, QStringLiteral("24"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::Stage stage(QSize(300, 120));
        auto* column = new QVBoxLayout(stage.window());
        auto* row = new QWidget;
        auto* rowLayout = new QHBoxLayout(row);
        auto* text = new ElidedText(QStringLiteral("23"), style(), c.maxLines, Qt::AlignRight | Qt::AlignVCenter);
        rowLayout->addWidget(text);
        column->addWidget(row);
        column->addStretch();
        stage.show();
        QCoreApplication::sendPostedEvents();
        test::LayoutRequests requests;
        row->installEventFilter(&requests);
        stage.window()->installEventFilter(&requests);

        text->setText(c.next);
        QCoreApplication::sendPostedEvents();
        EXPECT_EQ(text->text(), c.next);
        EXPECT_EQ(requests.count > 0, c.laidOut) << requests.count << " layout passes";
    }
}

TEST_F(ElidedTextTest, OneLineKeepsTheHeightItHadAtEveryWidth) {
    const QString longText = QStringLiteral("とても長い商品名が一行に収まらないときは末尾が省略されます");
    ElidedText oneLine(longText, style(), 1, Qt::AlignLeft | Qt::AlignVCenter);
    ElidedText twoLines(longText, style(), 2, Qt::AlignLeft | Qt::AlignVCenter);
    EXPECT_FALSE(oneLine.hasHeightForWidth());
    EXPECT_TRUE(twoLines.hasHeightForWidth());
    // What a layout reads where it once asked for the height at a width.
    for (const int width : {40, 200, 2000}) {
        EXPECT_EQ(oneLine.minimumSizeHint().height(), oneLine.heightForWidth(width)) << width;
        EXPECT_EQ(oneLine.sizeHint().height(), oneLine.heightForWidth(width)) << width;
    }
    EXPECT_GT(twoLines.heightForWidth(200), oneLine.heightForWidth(200));
}

}  // namespace
}  // namespace pos
