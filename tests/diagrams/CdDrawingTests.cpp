#include "DiagramFixture.h"
#include "ImageDifference.h"

#include "diagrams/CdBackground.h"
#include "diagrams/CdDefaultPicture.h"
#include "diagrams/CdLineStyle.h"
#include "diagrams/CdPainter.h"
#include "diagrams/CdShading.h"
#include "diagrams/CdTimeline.h"
#include "diagrams/CdToolTip.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGlyphRun>
#include <QLineF>
#include <QPainter>
#include <QPicture>
#include <QProcess>
#include <QTextLayout>

#include <iostream>
#include <thread>

class CdDrawing : public DiagramFixture {
protected:
    // The built diagram placed in `width` x `height` and painted on white.
    QImage painted(int width, int height)
    {
        place(width, height);
        QImage image(width, height, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        CdPainter::paintDiagram(painter, layout);
        return image;
    }
};

TEST_F(CdDrawing, LineStylesFollowTypeGhostCertaintyAndAssociation)
{
    FTPerson* me = person("Me");
    FTPerson* natural = person("Natural");
    FTPerson* doubtful = person("Doubtful");
    FTPerson* friendOf = person("Friend");
    // Links without dates are doubtful (20 %): these two are made certain.
    link(me, natural)->setCertainty(100);
    link(me, person("Stepchild"), FTPcRel::kStep)->setCertainty(100);
    link(me, doubtful)->setCertainty(40);
    associate(me, friendOf);
    focusOn(me);
    options.highlightBadPcRels = true;
    options.showGhostOutlines = true;
    options.redLineThreshold = 50;
    build();
    struct Case {
        const char* name;
        bool selected;
        QColor colour;
        double width;
        QList<double> dash;
    };
    const QList<double> dotted {1, 2};
    for (const Case& c : {Case {"Natural", false, Qt::black, 0.5, {}}, Case {"Stepchild", false, Qt::red, 0.5, dotted},
                          Case {"Doubtful", false, Qt::red, 3, {5, 5}}, Case {"Friend", false, Qt::black, 0.5, dotted},
                          Case {"Friend", true, Qt::black, 2, dotted}}) {
        const CdPerson* box = nullptr;
        for (const auto& b : layout.cdPersonsArray())
            if (b->person() && b->person()->name() == c.name)
                box = b.get();
        ASSERT_TRUE(box) << c.name;
        const CdLineStyle s = CdLineStyle::forBox(*box, true, options.redLineThreshold, c.selected);
        EXPECT_EQ(s.colour, c.colour) << c.name;
        EXPECT_EQ(s.width, c.width) << c.name;
        EXPECT_EQ(s.dash, c.dash) << c.name;
    }
    // On web pages certainty does not colour the line; an empty slot's line is dotted.
    EXPECT_EQ(CdLineStyle::forBox(*layout.findPerson(doubtful), false, 50, false).width, 0.5);
    const CdPerson* ghostChild = nullptr;
    for (const auto& b : layout.cdPersonsArray())
        if (!b->person() && b->ancLevel() == CdPerson::kChild)
            ghostChild = b.get();
    const CdLineStyle ghost = CdLineStyle::forBox(*ghostChild, true, 50, false);
    EXPECT_EQ(ghost.colour, QColor(Qt::black));
    EXPECT_EQ(ghost.dash, dotted);
    // Qt counts dashes in pen widths.
    EXPECT_EQ(CdLineStyle::forLink(2).pen().dashPattern(), QList<qreal>({2, 4}));
}

TEST_F(CdDrawing, LinesMeetTheFacingSidesAndStubsPointAway)
{
    CdPerson focal(nullptr, nullptr, false, nullptr, 0, &layout);
    focal.setRclBox({400, 100, 100, 40});
    CdPerson child(nullptr, &focal, false, nullptr, CdPerson::kChild, &layout);
    child.setRclBox({600, 200, 100, 40});
    CdPerson parent(nullptr, &focal, false, nullptr, 1, &layout);
    parent.setRclBox({200, 0, 100, 40});
    CdPerson associated(nullptr, &focal, false, nullptr, CdPerson::kAssociated, &layout);
    associated.setRclBox({300, 20, 80, 30});
    options.personColourGradient = 0.26; // indent 0.026 × height
    layout.setOptions(options);
    for (CdPerson* b : {&focal, &child, &parent, &associated})
        b->setIndent();
    const double focalBulge = 0.026 * 40 / 1.3;
    // Owner on the left: from this box's bulge to the owner's right side.
    EXPECT_EQ(child.lineEndsTo(focal), QLineF(600 - focalBulge, 220, 500, 120));
    // Owner on the right: from this box's right side to the owner's bulge.
    EXPECT_EQ(parent.lineEndsTo(focal), QLineF(300, 20, 400 - focalBulge, 120));
    EXPECT_EQ(associated.lineEndsTo(focal), QLineF(340, 50, 450, 100));

    // Stubs: none without relatives beyond, 25 towards them otherwise, mirrored with children on the left.
    EXPECT_TRUE(child.grandChildrenStub().isNull());
    child.incrementNumChildren(2);
    parent.incrementNumParents(1);
    options.maxAncLevel = 1;
    layout.setOptions(options);
    CdPerson spouse(nullptr, &focal, true, nullptr, CdPerson::kSpouse, &layout);
    spouse.setRclBox({400, 150, 100, 40});
    spouse.incrementNumParents(2);
    // Boxes copy childrenOnLeft when made: these were made with it on.
    EXPECT_EQ(child.grandChildrenStub(), QLineF(600 - 1.04, 220, 600 - 1.04 - 25, 220));
    EXPECT_EQ(parent.moreAncestorsStub(), QLineF(300, 20, 325, 20));
    EXPECT_EQ(spouse.spousesParentsStub(), QLineF(501, 170, 511, 170));
    options.childrenOnLeft = false;
    layout.setOptions(options);
    CdPerson rightChild(nullptr, &focal, false, nullptr, CdPerson::kChild, &layout);
    rightChild.setRclBox({600, 200, 100, 40});
    rightChild.incrementNumChildren(1);
    CdPerson leftParent(nullptr, &focal, false, nullptr, 1, &layout);
    leftParent.setRclBox({200, 0, 100, 40});
    leftParent.incrementNumParents(1);
    leftParent.setIndent();
    CdPerson leftSpouse(nullptr, &focal, true, nullptr, CdPerson::kSpouse, &layout);
    leftSpouse.setRclBox({400, 150, 100, 40});
    leftSpouse.incrementNumParents(1);
    EXPECT_EQ(rightChild.grandChildrenStub(), QLineF(700, 220, 725, 220));
    EXPECT_EQ(leftParent.moreAncestorsStub(), QLineF(200 - 1.04, 20, 200 - 1.04 - 25, 20));
    EXPECT_EQ(leftSpouse.spousesParentsStub(), QLineF(400, 170, 390, 170));
    // A parent below the last generation shown has no stub.
    options.maxAncLevel = 2;
    layout.setOptions(options);
    EXPECT_TRUE(leftParent.moreAncestorsStub().isNull());
}

TEST_F(CdDrawing, SiblingCardsStepUpAndRightBehindTheFocalBox)
{
    CdPerson focal(nullptr, nullptr, false, nullptr, 0, &layout);
    focal.setRclBox({100, 100, 10, 4});
    EXPECT_TRUE(focal.siblingCardRects(1).isEmpty());
    EXPECT_EQ(focal.siblingCardRects(4),
              QList<QRectF>({QRectF(106, 97, 6, 2.5), QRectF(112, 94, 2, 2), QRectF(118, 91, 2, 2)}));
}

TEST_F(CdDrawing, TimelineAveragesEachColumnRoundedToFive)
{
    const auto columnYear = [this](std::initializer_list<std::pair<int, int>> lives) {
        layout.refreshPersonArray();
        CdPerson* focal = layout.addBox(std::make_unique<CdPerson>(nullptr, nullptr, false, nullptr, 0, &layout));
        int i = 0;
        for (const auto& [born, died] : lives) {
            auto box = std::make_unique<CdPerson>(person(QString("P%1").arg(i++), M(), born, died), focal, false,
                                                  nullptr, 1, &layout);
            box->setRclBox({100, 10.0 * i, 50, 5});
            layout.addBox(std::move(box));
        }
        const QList<CdTimeline::Label> labels = CdTimeline::labels(layout.cdPersonsArray(), 3);
        return labels.isEmpty() ? 0 : labels.first().year;
    };
    EXPECT_EQ(columnYear({{1901, 0}, {1904, 0}}), 1900);
    EXPECT_EQ(columnYear({{1903, 0}, {1904, 0}}), 1905);
    EXPECT_EQ(columnYear({{0, 1950}}), 1900);  // died at 50
    EXPECT_EQ(columnYear({{0, 50}, {0, 0}}), 0); // nothing to go on
    const QList<CdTimeline::Label> labels = CdTimeline::labels(layout.cdPersonsArray(), 3);
    EXPECT_TRUE(labels.isEmpty());
    columnYear({{1900, 0}});
    EXPECT_EQ(CdTimeline::labels(layout.cdPersonsArray(), 3).first().x, 105);
    // Generations beyond the columns shown are not counted, however many are asked for.
    EXPECT_EQ(CdTimeline::labels(layout.cdPersonsArray(), 0).size(), 0);
    EXPECT_EQ(CdTimeline::labels(layout.cdPersonsArray(), 99).size(), 1);
}

TEST_F(CdDrawing, ToolTipsPutConsanguinityFirstAndStopAt2048Characters)
{
    EXPECT_EQ(CdToolTip::compose("John", "", false), "John");
    EXPECT_EQ(CdToolTip::compose("John  \n\n\n\nNotes", "Uncle", true), "Consanguinity: Uncle\n\nJohn\n\nNotes");
    const QString cut = CdToolTip::compose(QString(3000, 'x'), "", true);
    EXPECT_EQ(cut, QString(2048, 'x') + "...\n...(more)...\n");
    EXPECT_EQ(CdToolTip::compose(QString(3000, 'x'), "", false).size(), 3000);
    FTPerson* p = person("Sam Smith", M(), 1900);
    const CdPerson box(p, nullptr, false, nullptr, 0, &layout);
    EXPECT_TRUE(CdToolTip::text(box, false).startsWith("Sam Smith"));
    EXPECT_EQ(CdToolTip::text(CdPerson(nullptr, nullptr, false, nullptr, 0, &layout), true), "");
}

TEST_F(CdDrawing, TheBackgroundDarkensTowardsTheEdgesByTheGradient)
{
    const QColor bg(200, 100, 50);
    QImage image(1010, 100, QImage::Format_RGB32);
    for (const double g : {0.5, 0.1}) {
        image.fill(Qt::blue);
        QPainter painter(&image);
        CdBackground::fillBackground(painter, image.size(), bg, g, 3, false);
        painter.end();
        if (g <= 0.1) {
            EXPECT_EQ(image.pixelColor(0, 50), QColor(Qt::blue)); // no shading at all
            continue;
        }
        // At the edge half the colour; at the focal column's middle the colour itself.
        const QColor edge = image.pixelColor(0, 50);
        EXPECT_NEAR(edge.red(), 100, 2);
        EXPECT_NEAR(edge.green(), 50, 2);
        EXPECT_NEAR(edge.blue(), 25, 2);
        const int focal = int(CdBackground::focalColumnFraction(1010, 3, false) * 1011);
        EXPECT_EQ(focal, 700);
        EXPECT_NEAR(image.pixelColor(focal, 50).red(), 200, 2);
        EXPECT_NEAR(image.pixelColor(1009, 50).red(), 100, 3);
    }
}

TEST_F(CdDrawing, TheDefaultPictureSitsAboveTheFocalBox)
{
    const QRectF focal(100, 200, 120, 40);
    EXPECT_EQ(CdDefaultPicture::drawnRect(focal, QSizeF(200, 100)), QRectF(140, 175, 40, 20)); // half as tall
    EXPECT_EQ(CdDefaultPicture::drawnRect(focal, QSizeF(50, 100)), QRectF(150, 155, 20, 40));
    EXPECT_EQ(CdDefaultPicture::drawnRect(focal, QSizeF(80, 80)), QRectF(140, 155, 40, 40));
    EXPECT_EQ(CdDefaultPicture::countLabel(12, 3, true), " 4 of 12");
    EXPECT_EQ(CdDefaultPicture::countLabel(12, 3, false), "12");
    EXPECT_EQ(CdDefaultPicture::enlargedRect(QRectF(0, 100, 10, 20), QSizeF(100, 100)), QRectF(5, 72.5, 75, 75));

    // Without a picture nothing is drawn and nothing can be clicked there.
    focusOn(person("No Picture"));
    build();
    place();
    QImage image(1010, 421, QImage::Format_RGB32);
    QPainter painter(&image);
    CdPainter::paintDiagram(painter, layout);
    EXPECT_TRUE(layout.pictureState().defaultImageRect.isNull());
}

TEST_F(CdDrawing, ADiagramPaintsIntoAnImage)
{
    FTPerson* me = person("Margaret Rose Windsor", F(), 1930, 2002);
    link(person("Albert Windsor", M(), 1895, 1952), me);
    link(person("Elizabeth Bowes-Lyon", F(), 1900, 2002), me);
    link(me, person("David Armstrong-Jones", M(), 1961));
    link(me, person("Sarah Armstrong-Jones", F(), 1964), FTPcRel::kStep);
    couple(me, person("Antony Armstrong-Jones", M(), 1930, 2017));
    focusOn(me);
    options.showGhostOutlines = true;
    build();
    const QImage image = painted(980, 400);
    saveScreenshotImage(image, "family-diagram-core");
    // The step child's line is red at its middle's neighbourhood; the background is the diagram's colour.
    const CdPerson* step = layout.cdPersonsArray()[4].get();
    ASSERT_EQ(step->person()->name(), "Sarah Armstrong-Jones");
    ASSERT_FALSE(step->pathToOwner().isEmpty());
    int reddish = 0;
    const QRectF around = step->pathToOwner().boundingRect();
    for (int x = int(around.left()); x < int(around.right()); ++x)
        for (int y = int(around.top()) - 2; y <= int(around.bottom()) + 2; ++y) {
            const QColor c = image.pixelColor(x, y);
            reddish += c.red() > 150 && c.red() > c.green() + 50 && c.red() > c.blue() + 50;
        }
    EXPECT_GT(reddish, 5);
    EXPECT_EQ(step->trackingRects().size(), 1); // the marker's place, for its tooltip
}

TEST_F(CdDrawing, ABoxPaintsWithoutAView)
{
    FTPerson* p = person("Victoria Hanover", F(), 1819, 1901);
    CdPerson box(p, nullptr, false, nullptr, 0, nullptr);
    box.setInPeopleSet(true);
    box.setRclBox({10, 10, 180, 50});
    QImage image(200, 70, QImage::Format_RGB32);
    image.fill(QColor(191, 250, 237));
    QPainter painter(&image);
    box.displayTextInBox(painter, true);
    painter.end();
    saveScreenshotImage(image, "box-without-view");
    EXPECT_EQ(box.textColour(), QColor::fromRgbF(0, 0, 0.8, 1));
    EXPECT_EQ(box.boxColour(), box.options().selectedPersonColour); // the page's own person
    EXPECT_GT(box.fontSize(), 1);
    EXPECT_TRUE(box.rclMugShot().isNull());
    int dark = 0;
    for (int x = 10; x < 190; ++x)
        for (int y = 10; y < 60; ++y)
            dark += image.pixelColor(x, y).lightness() < 120;
    EXPECT_GT(dark, 30); // the text is there
}

namespace {
// The pixels of `image` that something was painted on.
QList<QPoint> paintedPixels(const QImage& image)
{
    QList<QPoint> out;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y).alpha() > 0)
                out << QPoint(x, y);
    return out;
}
QImage transparentImage(const QSize& size)
{
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}
}

// The focal box shows its number at the top right, the siblings at the bottom right beside the connection handle
// and the spouses at the bottom left: the name is fitted into what is left, in tall, low, narrow and wide boxes.
TEST_F(CdDrawing, BoxTextKeepsClearOfTheNumberAndTheIndicators)
{
    FTPerson* me = person("Augustus Frederick Edward Hanover-Saxe-Coburg", M(), 1773, 1843);
    FTPerson* mum = person("Mum", F());
    for (FTPerson* child : {person("Elder", F(), 1770), me, person("Younger", F(), 1775)})
        link(mum, child);
    for (int i = 0; i < 5; ++i)
        couple(me, person(QString("Wife %1").arg(i), F()));
    focusOn(me);
    options.showFocalPersonsId = true;
    build();
    CdPerson* box = layout.findPerson(me);
    ASSERT_TRUE(box);
    ASSERT_EQ(box->ancLevel(), CdPerson::kFocal);
    for (const QRectF& rect : {QRectF(10, 10, 220, 70), QRectF(10, 10, 150, 40), QRectF(10, 10, 130, 24),
                               QRectF(10, 10, 320, 17), QRectF(10, 10, 90, 60)}) {
        SCOPED_TRACE(QString("%1 x %2").arg(rect.width()).arg(rect.height()).toStdString());
        box->setRclBox(rect);
        const QSize size(int(rect.right()) + 20, int(rect.bottom()) + 20);
        QImage whole(size, QImage::Format_RGB32);
        whole.fill(options.bgColour);
        {
            QPainter painter(&whole);
            box->displayTextInBox(painter, false);
        }
        const CdPerson::Indicators ind = box->indicatorRects();
        ASSERT_FALSE(ind.numericId.isEmpty());
        ASSERT_FALSE(ind.siblings.isEmpty());
        ASSERT_FALSE(ind.spouses.isEmpty());
        ASSERT_FALSE(ind.handle.isEmpty());
        const QList<QRectF> all = ind.nonEmpty();
        for (qsizetype i = 0; i < all.size(); ++i)
            for (qsizetype j = i + 1; j < all.size(); ++j)
                EXPECT_FALSE(all[i].intersects(all[j])) << i << " meets " << j;

        QImage text = transparentImage(size);
        {
            QPainter painter(&text);
            box->drawBoxText(painter);
        }
        const QList<QPoint> textPixels = paintedPixels(text);
        EXPECT_GT(textPixels.size(), 40) << box->drawnText().toStdString();
        for (const QPoint& p : textPixels)
            for (const QRectF& mark : ind.nonEmpty())
                ASSERT_FALSE(mark.contains(QPointF(p) + QPointF(0.5, 0.5)))
                    << "text at " << p.x() << "," << p.y() << " in " << box->drawnText().toStdString();
        EXPECT_GE(box->fontSize(), CdPerson::minimumFontSize());

        // The rectangles are where the marks are drawn.
        QImage marks = transparentImage(size);
        {
            QPainter painter(&marks);
            box->displayNumericId(painter);
            box->displaySiblingsIndicator(painter);
            box->displaySpousesIndicator(painter);
        }
        const QList<QPoint> markPixels = paintedPixels(marks);
        EXPECT_GT(markPixels.size(), 10);
        for (const QPoint& p : markPixels) {
            bool inside = false;
            for (const QRectF& mark : ind.nonEmpty())
                inside = inside || mark.adjusted(-1, -1, 1, 1).contains(QPointF(p) + QPointF(0.5, 0.5));
            ASSERT_TRUE(inside) << "mark at " << p.x() << "," << p.y();
        }
        saveScreenshotImage(whole, QString("family-diagram-box-%1x%2").arg(rect.width()).arg(rect.height()));
    }
}

// Generation five of a low diagram: the name is set at the smallest size, cut short with an ellipsis, and the tool
// tip shows it whole.
TEST_F(CdDrawing, ANameThatDoesNotFitEndsWithAnEllipsisAndShowsWholeInTheToolTip)
{
    FTPerson* me = person("Me", M(), 1900);
    FTPerson* far = person("Sophia Dorothea of_Celle Brunswick-Luneburg", F(), 1666, 1726);
    focusOn(me);
    build();
    CdPerson box(far, layout.findPerson(me), false, nullptr, 5, &layout);
    box.setRclBox({10, 10, 110, 10});
    QImage image(140, 40, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        box.displayTextInBox(painter, false);
    }
    EXPECT_EQ(box.fontSize(), CdPerson::minimumFontSize());
    EXPECT_TRUE(box.textElided());
    EXPECT_TRUE(box.drawnText().endsWith(QChar(0x2026))) << box.drawnText().toStdString();
    EXPECT_TRUE(box.drawnText().startsWith("Sophia")) << box.drawnText().toStdString();
    EXPECT_EQ(box.fullText(), box.text());
    EXPECT_TRUE(CdToolTip::text(box, false).startsWith(box.fullText()));
    EXPECT_EQ(CdToolTip::elidedText(box), box.fullText());

    // With room enough, the whole text and nothing extra in the tool tip.
    box.setRclBox({10, 10, 400, 40});
    {
        QPainter painter(&image);
        box.displayTextInBox(painter, false);
    }
    EXPECT_FALSE(box.textElided());
    EXPECT_EQ(CdToolTip::elidedText(box), "");
    EXPECT_TRUE(CdToolTip::text(box, false).startsWith("Sophia Dorothea"));
}

// The empty child slot under the last child stays below that child's shadow and inside the diagram.
TEST_F(CdDrawing, TheEmptyChildSlotKeepsClearOfTheShadowAboveIt)
{
    FTPerson* me = person("Me", M(), 1900);
    options.showGhostOutlines = true;
    for (int children : {3, 9, 14}) {
        SCOPED_TRACE(children);
        for (int i = 0; i < children; ++i)
            link(me, person(QString("Child %1").arg(i), F(), 1930 + i));
        focusOn(me);
        build();
        place(980, 345);
        const CdPerson* lastChild = nullptr;
        const CdPerson* slot = nullptr;
        for (const auto& b : layout.cdPersonsArray())
            if (b->ancLevel() == CdPerson::kChild)
                (b->person() ? lastChild : slot) = b.get();
        ASSERT_TRUE(lastChild && slot);
        EXPECT_GE(slot->rclBox().top(), lastChild->rclBox().bottom() + options.shadowSize);
        EXPECT_LE(slot->rclBox().bottom(), 345);
        EXPECT_GE(slot->rclBox().height(), 8);
    }
}

// The web pages draw their diagrams on several threads in no fixed order: a shadow copied from a thread's cache must
// be the shape's own, not that of a shape a fraction of a pixel away drawn before it.
TEST_F(CdDrawing, AShadowDoesNotDependOnTheShapesDrawnBeforeIt)
{
    QPainterPath shape;
    shape.addRect(10.31, 20.6, 120, 40);
    QPainterPath nearby;
    nearby.addRect(10.26, 20.6, 120, 40);
    const auto shadowOf = [](const QPainterPath& path) {
        QImage image(200, 120, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        QPainter painter(&image);
        CdShading::drawShadow(painter, path, QPointF(5, 5), 1.25);
        painter.end();
        return image;
    };
    QImage afterNearby, first, nearbyAlone;
    std::thread([&] {
        nearbyAlone = shadowOf(nearby);
        afterNearby = shadowOf(shape);
    }).join();
    std::thread([&] { first = shadowOf(shape); }).join();
    ASSERT_FALSE(first == nearbyAlone); // the two shapes' shadows differ
    EXPECT_TRUE(afterNearby == first);
}

// Shadows are painted once per shape and copied: the copy must match a shadow painted in place (a picture recording
// paints in place), at fractional positions and for two shapes of one size.
TEST_F(CdDrawing, ACopiedShadowMatchesOnePaintedInPlace)
{
    QPainterPath bowed;
    bowed.moveTo(10.3, 20.6);
    bowed.quadTo(4, 40, 10.3, 60.6);
    bowed.lineTo(130.3, 60.6);
    bowed.quadTo(124, 40, 130.3, 20.6);
    bowed.closeSubpath();
    QPainterPath straight;
    straight.addRect(10.3, 20.6, 120, 40);
    const auto paint = [](QPaintDevice* device, const QPainterPath& path, const QPointF& shift) {
        QPainter painter(device);
        painter.translate(shift);
        CdShading::drawShadow(painter, path, QPointF(5, 5), 1.25);
    };
    for (const QPainterPath& path : {bowed, straight, bowed})
        for (const QPointF shift : {QPointF(0, 0), QPointF(33.5, 0), QPointF(12.25, 7.25)}) {
            QImage copied(200, 120, QImage::Format_ARGB32_Premultiplied);
            copied.fill(Qt::white);
            paint(&copied, path, shift);
            QPicture recording;
            paint(&recording, path, shift);
            QImage inPlace(200, 120, QImage::Format_ARGB32_Premultiplied);
            inPlace.fill(Qt::white);
            QPainter replay(&inPlace);
            recording.play(&replay);
            replay.end();
            int worst = 0;
            for (int y = 0; y < copied.height(); ++y)
                for (int x = 0; x < copied.width(); ++x)
                    worst = std::max(worst, std::abs(qGray(copied.pixel(x, y)) - qGray(inPlace.pixel(x, y))));
            EXPECT_LE(worst, 3) << shift.x();
        }
}

namespace {
struct ScriptName {
    const char* script;
    QFontDatabase::WritingSystem system;
    QString name;
};
// The columns of `frame` in `image` that hold a dark pixel: where letters were drawn.
QPair<int, int> inkColumns(const QImage& image, const QRectF& frame)
{
    int first = -1, last = -1;
    for (int x = int(frame.left()); x < int(frame.right()); ++x)
        for (int y = int(frame.top()); y < int(frame.bottom()); ++y)
            if (image.pixelColor(x, y).lightness() < 140) {
                if (first < 0)
                    first = x;
                last = x;
                break;
            }
    return {first, last};
}
// The letters of `text` that `font` (with the faces it falls back to) has no glyph for.
int missingGlyphs(const QString& text, const QFont& font)
{
    QString letters = text;
    letters.removeIf([](QChar c) { return c.category() == QChar::Other_Format || c == QLatin1Char('\n'); });
    QTextLayout layout(letters, font);
    layout.beginLayout();
    while (layout.createLine().isValid()) {
    }
    layout.endLayout();
    int missing = 0;
    for (const QGlyphRun& run : layout.glyphRuns())
        missing += int(run.glyphIndexes().count(0));
    return missing;
}
constexpr const char* kFewFonts = "KINLOOM_TEST_FEW_FONTS";
}

// A name in any script a font of the system holds is drawn in the box, shaped and in its direction: in the
// diagram, and without a view as the web pages and the printed image draw it. Then again in a process that has
// only the DejaVu and Liberation faces, where the diagram's italic font falls back to an oblique face without the
// Arabic letters its upright face holds.
TEST_F(CdDrawing, EveryScriptDrawn)
{
    const QList<ScriptName> names {
        {"Latin", QFontDatabase::Latin, QStringLiteral("Margaret Rose")},
        {"Greek", QFontDatabase::Greek, QStringLiteral("\u0391\u03bb\u03ad\u03be\u03b1\u03bd\u03b4\u03c1\u03bf\u03c2")},
        {"Cyrillic", QFontDatabase::Cyrillic, QStringLiteral("\u041d\u0430\u0442\u0430\u043b\u044c\u044f")},
        {"Hebrew", QFontDatabase::Hebrew, QStringLiteral("\u05e9\u05c1\u05b8\u05dc\u05d5\u05b9\u05dd \u05db\u05bc\u05b9\u05d4\u05b5\u05df")},
        {"Arabic", QFontDatabase::Arabic, QStringLiteral("\u0641\u0627\u0637\u0645\u0629 \u0627\u0644\u0632\u0647\u0631\u0627\u0621")},
        {"Devanagari", QFontDatabase::Devanagari, QStringLiteral("\u0938\u093e\u0935\u093f\u0924\u094d\u0930\u0940 \u0926\u0947\u0935\u0940")},
        {"CJK", QFontDatabase::SimplifiedChinese, QStringLiteral("\u5f20\u4f1f\u660e")},
    };
    const bool fewFonts = qEnvironmentVariableIsSet(kFewFonts);
    FTPerson* me = person("Me", M(), 1900);
    focusOn(me);
    build();
    for (const ScriptName& s : names) {
        if (QFontDatabase::families(s.system).isEmpty()) {
            std::cout << "[ SKIPPED  ] " << s.script << ": no installed font holds the script\n";
            continue;
        }
        FTPerson* p = person(s.name, F());
        for (const bool inDiagram : {true, false}) {
            // In the diagram a person who is not selected shows no gender symbol: all ink is the name's.
            CdPerson box(p, inDiagram ? layout.findPerson(me) : nullptr, false, nullptr, inDiagram ? 1 : 0,
                         inDiagram ? &layout : nullptr);
            box.setRclBox({10, 10, 180, 40});
            QImage image(200, 60, QImage::Format_RGB32);
            image.fill(Qt::white);
            {
                QPainter painter(&image);
                box.displayTextInBox(painter, false);
            }
            const QString at = QStringLiteral("%1 %2%3").arg(s.script, inDiagram ? "diagram" : "web",
                                                             fewFonts ? " (DejaVu and Liberation only)" : "");
            saveScreenshotImage(image, QStringLiteral("box-script-%1-%2%3")
                                           .arg(s.script, inDiagram ? "diagram" : "web", fewFonts ? "-few-fonts" : ""));
            const QFont font = box.textFont(box.fontSize());
            EXPECT_EQ(missingGlyphs(box.drawnText(), font), 0) << qPrintable(at) << " in " << qPrintable(font.toString());
            // The letters' width as the font and its fallbacks set them, and the ink that was drawn.
            const double advance = QFontMetricsF(font).horizontalAdvance(box.drawnText());
            const auto [first, last] = inkColumns(image, box.textFrame());
            ASSERT_GE(first, 0) << qPrintable(at) << ": nothing drawn";
            EXPECT_GT(last - first + 1, advance * 0.6) << qPrintable(at);
            EXPECT_TRUE(box.rclBox().contains(QRectF(first, box.rclBox().top(), last - first, 1))) << qPrintable(at);
        }
        // A spouse's years follow the name on its line and read as written, "1845 - 1900", whichever way the name
        // runs. A tab in the name (as an imported file may bring) has the box drawn by the text document rather
        // than the plain layout: both must agree. The digits are as wide as each other, so the years 1845 and 1900
        // swapped for each other show where each was drawn.
        for (const QString& space : {QStringLiteral(" "), QStringLiteral("\t")}) {
            QString name = s.name;
            name.replace(QLatin1Char(' '), space);
            const auto drawSpouse = [&](int born, int died) {
                CdPerson box(person(name, M(), born, died), layout.findPerson(me), true, nullptr, 1, &layout);
                box.setRclBox({10, 10, 280, 30});
                QImage image(300, 50, QImage::Format_RGB32);
                image.fill(Qt::white);
                QPainter painter(&image);
                box.displayTextInBox(painter, false);
                return image;
            };
            const QImage drawn = drawSpouse(1845, 1900);
            const QRect born = differingPixels(drawn, drawSpouse(1900, 1900));
            const QRect died = differingPixels(drawn, drawSpouse(1845, 1845));
            const QString at = QStringLiteral("%1 spouse%2").arg(s.script, space == " " ? "" : " (tab in the name)");
            saveScreenshotImage(drawn, QStringLiteral("spouse-years-%1%2").arg(s.script, space == " " ? "" : "-tab"));
            ASSERT_FALSE(born.isEmpty() || died.isEmpty()) << qPrintable(at);
            EXPECT_TRUE(drawnBefore(born, died))
                << qPrintable(at) << ": the birth year drawn at " << born.x() << ", the death year at " << died.x();
        }
    }
    // The whole diagram of a family whose names are in three scripts, to look at.
    FTPerson* arabic = person(names[4].name, F(), 1849, 1871);
    link(arabic, person(names[5].name, M(), 1870));
    couple(arabic, person(names[3].name, M(), 1845, 1900));
    focusOn(arabic);
    build();
    const QImage diagram = painted(980, 400);
    saveScreenshotImage(diagram, fewFonts ? "family-diagram-scripts-few-fonts" : "family-diagram-scripts");
    if (fewFonts)
        return;

    const QStringList faces {"/usr/share/fonts/truetype/dejavu", "/usr/share/fonts/truetype/liberation"};
    for (const QString& folder : faces)
        if (!QFileInfo(folder).isDir()) {
            std::cout << "[ SKIPPED  ] the run with few fonts: " << folder.toStdString() << " is missing\n";
            return;
        }
    const QString config = TestSupport::tempRoot() + "/few-fonts.conf";
    ASSERT_TRUE(TestSupport::writeFile(config, QStringLiteral(
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig>\n"
        "<dir>%1</dir>\n<dir>%2</dir>\n<include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
        "<cachedir>%3</cachedir>\n</fontconfig>\n").arg(faces[0], faces[1], TestSupport::tempRoot() + "/few-fonts-cache").toUtf8()));
    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("FONTCONFIG_FILE", config);
    environment.insert(kFewFonts, "1");
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {"--gtest_filter=CdDrawing.EveryScriptDrawn"});
    ASSERT_TRUE(child.waitForFinished(TestSupport::kHungRunMilliseconds));
    const QByteArray output = child.readAll();
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    std::cout << output.toStdString();
}
