#include "support/form1_fixture.h"

#include <QFontMetrics>
#include <QImage>
#include <QPixmap>

using namespace tarvos;

namespace {

// The preview line is two lines high: a preview too long for one line wraps into the
// second, broken anywhere, since a path has no blanks to break at.
class PreviewLineTest : public Form1Fixture
{
protected:
    // Whether any pixel of the rows [top, bottom) of the label's picture is dark: the
    // text is black on white.
    static bool inkBetween(const QImage& image, int top, int bottom)
    {
        for (int y = top; y < std::min(bottom, image.height()); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 128)
                    return true;
        return false;
    }
};

TEST_F(PreviewLineTest, ALongPreviewWrapsWholeIntoTheLabelsTwoLines)
{
    start();
    addItems({"/home/ann/Pictures/Holidays-2021-Lake-Garda-Italy/Day-03-Sirmione-Castle-and-Harbour/IMG_0001.JPG"});
    m_form->RefreshPreview();
    QLabel* label = previewLine();
    const QString text = label->text();
    ASSERT_TRUE(text.endsWith("/Birthday-001.JPG"));

    const QFontMetrics metrics(label->font());
    const QRect room = label->contentsRect();
    ASSERT_GT(metrics.horizontalAdvance(text), room.width()) << "the preview does not fit one line";
    EXPECT_LE(metrics.boundingRect(QRect(0, 0, room.width(), 1000), Qt::TextWrapAnywhere, text).height(),
              room.height())
        << "broken anywhere, it fits two lines";
    EXPECT_TRUE(label->hasHeightForWidth());
    EXPECT_GT(label->heightForWidth(label->width()), metrics.height()) << "the label takes more than one line";
    EXPECT_LE(label->heightForWidth(label->width()), label->height()) << "and no more than it holds";

    const QImage picture = label->grab().toImage();
    const int line = metrics.lineSpacing();
    EXPECT_TRUE(inkBetween(picture, 0, line)) << "first line";
    EXPECT_TRUE(inkBetween(picture, line, 2 * line)) << "second line";
}

TEST_F(PreviewLineTest, AShortPreviewTakesTheFirstLineAlone)
{
    start();
    QLabel* label = previewLine();
    ASSERT_EQ(label->text(), "Rename Preview:");
    const int line = QFontMetrics(label->font()).lineSpacing();
    const QImage picture = label->grab().toImage();
    EXPECT_TRUE(inkBetween(picture, 0, line));
    EXPECT_FALSE(inkBetween(picture, line, picture.height()));
}

} // namespace
