/*
 * Draws one person's diagram in columns: children on the left, then the person with partners
 * below, then a column for each generation of ancestors, under a timeline. Work on a diagram has
 * two halves. The first collects a box for each relative, lays the boxes out and gathers texts,
 * background and picture; the second is a returned function that paints them, possibly on another
 * thread. The box list is shared between the halves, and each diagram starts a new one. The layout
 * steps depend on the order in which boxes were added and on each other's results, so neither
 * order can be changed freely.
 */
#include "publishing/ContextDiagramImage.h"

#include "publishing/HtmlPictureWriter.h"
#include "publishing/HtmlWords.h"
#include "publishing/PublishAsHtml.h"

#include "diagrams/CdBackground.h"
#include "diagrams/CdDefaultPicture.h"
#include "diagrams/CdPerson.h"
#include "diagrams/CdTimeline.h"
#include "diagrams/CdWebContext.h"
#include "diagrams/ParentPlaces.h"
#include "diagrams/TextMeasurer.h"

#include "model/BidiText.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSpouseRel.h"
#include "platform/AlertStyle.h"

#include <QHash>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {
const QString& L(const char* key)
{
    return htmlWord(key);
}

// Each person is drawn in several diagrams of a run, in boxes of the same few sizes, and the pages are made in
// an order that keeps a family's diagrams close together: the threads that draw share what they measured (the
// same on every thread: it depends on the fonts only).
const TextMeasurer& sharedMeasurer()
{
    static CachingTextMeasurer measurer(DocumentTextMeasurer::shared(), 200000);
    return measurer;
}

// The thread's canvas of `size`, reused from its last diagram once that has been encoded.
QImage& threadCanvas(const QSize& size)
{
    thread_local QImage canvas;
    // An image returned earlier may still share these pixels; a new canvas then leaves that image
    // alone and saves the copy QPainter would force. A reused canvas still shows the last diagram,
    // so whoever paints must cover all of it.
    if (canvas.size() != size || !canvas.isDetached())
        canvas = QImage(size, QImage::Format_RGB32);
    return canvas;
}

void drawDefaultPicture(QPainter& painter, const QImage& thumbnail, const QRectF& frame)
{
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    painter.setOpacity(1);
    painter.drawImage(frame, thumbnail);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(Qt::black, 0.3));
    painter.drawRect(frame);
    // The grey line runs 4 outside the picture on each side: a frame of 50 by 60 gets a border of
    // 58 by 68.
    painter.setPen(QPen(Qt::gray, 2.5));
    painter.drawRect(frame.adjusted(-4, -4, 4, 4));
    painter.restore();
}
} // namespace

ContextDiagramImage::ContextDiagramImage()
    : m_boxes(std::make_shared<Boxes>())
{
}
ContextDiagramImage::~ContextDiagramImage() = default;

double ContextDiagramImage::columnWidth() const
{
    // One column for the children, one for the person and one for each generation, with 10 kept
    // free at the right. A width of 610 and 4 generations give 600 / 6 = 100.
    return (m_diagramWidth - 10) / (m_maxAncLevel + 2);
}

double ContextDiagramImage::centreLine() const
{
    // The timeline takes the top of the image, so the middle of the diagram lies lower by its
    // height.
    return m_diagramHeight * 0.5 + m_timelineHeight;
}

void ContextDiagramImage::setFields(const PublishAsHtml& generator)
{
    const HtmlOptions& o = generator.options();
    // At least one generation is kept, so a setting of 0 still shows the parents.
    m_maxAncLevel = std::clamp(o.cdDiagramGenerations, 1, int(CdOptions::kMaxAncestorLevel));
    // A diagram narrower than its columns' margins would have no room for a box.
    const double width = std::max(60.0, double(o.cdDiagramWidth) - (o.cdBorder ? 20 : 0));
    m_bounds = QRectF(0, 0, std::trunc(width), kHeight);
    m_timelineHeight = kTimelineHeight;
    m_diagramWidth = m_bounds.width();
    m_diagramHeight = m_bounds.height() - (m_timelineHeight + 5);
    m_childrenOnLeft = true;
    m_showStepRelsOfFocalPerson = true;
    m_bgColour = generator.bgColour();

    // What every box of a run shares is made once per run: the boxes then read no user defaults.
    if (!m_web || m_webRun != generator.directory()) {
        // The output directory stands for the run: while it stays the same, the boxes of all
        // diagrams share one context.
        m_webRun = generator.directory();
        m_web = CdWebContext::fromUserDefaults();
        m_web->lastGeneration = m_maxAncLevel;
        // Held by address: the generator must live as long as boxes that may ask for a privacy
        // word.
        const PublishAsHtml* g = &generator;
        m_web->privacyWord = [g](const FTPerson* p) { return g->privacy().privacyWordFor(p); };
    }
    m_web->lastGeneration = m_maxAncLevel;
}

CdPerson* ContextDiagramImage::addBox(FTPerson* person, CdPerson* owner, bool spouse, FTEvent* marriage, long ancLevel)
{
    // The list holds boxes by pointer, so the address returned here stays good while the list
    // grows. Boxes added later keep it as their owner.
    auto box = std::make_unique<CdPerson>(person, owner, spouse, marriage, ancLevel, m_web);
    box->setGender(person->gender());
    (*m_boxes).push_back(std::move(box));
    return (*m_boxes).back().get();
}

QImage ContextDiagramImage::createContextDiagramFor(const PublishAsHtml& generator, FTPerson* person,
                                                    QList<HtmlDiagramBox>* boxes)
{
    // Without a person there is no function to call, and the result is a null image. Otherwise the
    // image shares its pixels with the thread's canvas, which is replaced for the next diagram if
    // this image is still held.
    const std::function<QImage()> draw = prepareContextDiagramFor(generator, person, boxes);
    return draw ? draw() : QImage();
}

std::function<QImage()> ContextDiagramImage::prepareContextDiagramFor(const PublishAsHtml& generator,
                                                                      FTPerson* person, QList<HtmlDiagramBox>* boxes)
{
    if (!person)
        return {};
    setFields(generator);

    // A new array: the last diagram's boxes may still be drawing on another thread.
    m_boxes = std::make_shared<Boxes>();
    // The person must come first: the steps that add partners, children and step parents find the
    // person's box at the front of the list.
    addFocalPerson(person);
    addSpouses(person);
    addChildren(person);
    addAncestors(person, 0, (*m_boxes).front().get());

    // Ancestors and partners are placed from the person's rectangle, so it is set before theirs.
    // Step parents come after the ancestors, because calculateAncestorsRects can turn a surplus
    // natural parent into one of them.
    calculateFocalRect();
    (*m_boxes).front()->setRclBox(m_rclFocalPerson);
    calculateChildrensRects();
    calculateAncestorsRects();
    calculateSpouseRects();
    calculateStepParentsRects();

    const HtmlPrivacy& privacy = generator.privacy();
    for (const auto& box : *m_boxes) {
        // A published person whose details are suppressed is treated like one outside the
        // published set.
        box->setInPeopleSet(generator.peopleSet().contains(box->person())
                            && !privacy.suppressDetailsOfPerson(box->person()));
        box->keepTexts();
    }

    const QSize size = m_bounds.size().toSize();
    if (boxes) {
        boxes->clear();
        // An area of the image map never reaches past the image.
        const QRectF canvas(QPointF(0, 0), QSizeF(size));
        for (const auto& box : *m_boxes) {
            // In an image 600 wide, a box from 580 to 680 gets an area from 580 to 600; a box
            // wholly outside gets none.
            const QRectF inside = box->rclBox().intersected(canvas);
            if (!inside.isEmpty())
                boxes->append({box->person(), inside});
        }
    }

    // Everything below reads only what is gathered here.
    const QImage background = this->background(generator.options().colourGradient, generator.options().cdBorder);
    // Privacy is asked now, so the drawing function needs no generator for the labels.
    const QList<CdTimeline::Label> timeline
        = CdTimeline::labels(*m_boxes, m_maxAncLevel, [&privacy](const FTPerson* p) { return privacy.isHidden(p); });
    const QImage picture = focalPersonsDefaultPicture(generator, person);
    const QRectF frame = picture.isNull() ? QRectF() : CdDefaultPicture::drawnRect(m_rclFocalPerson, picture.size());
    // The shared pointer keeps these boxes alive after the next call has started a new list; the
    // images and labels are captured by value.
    return [diagram = m_boxes, size, background, timeline, picture, frame] {
        QImage& canvas = threadCanvas(size);
        QPainter painter(&canvas);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.save();
        // Replaces the pixels instead of blending. The background has the canvas's size, so
        // nothing of the thread's last diagram shows through.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(QPointF(0, 0), background);
        painter.restore();
        const TextMeasurer& measurer = sharedMeasurer();
        for (const auto& box : *diagram)
            box->displayTextInBox(painter, true, measurer);
        // A second pass, so that no box's text is painted over a line already drawn for another
        // box.
        for (const auto& box : *diagram)
            box->drawConnectionLines(painter);
        CdTimeline::displayTimeline(painter, timeline);
        if (!picture.isNull())
            drawDefaultPicture(painter, picture, frame);
        // Ended before the return: QImage makes a full copy of an image that is still being
        // painted on.
        painter.end();
        return canvas;
    };
}

// ---- Collecting the boxes -------------------------------------------------------------------------------------

void ContextDiagramImage::addFocalPerson(FTPerson* person)
{
    addBox(person, nullptr, false, nullptr, CdPerson::kFocal);
}

void ContextDiagramImage::addSpouses(FTPerson* person)
{
    CdPerson* focal = (*m_boxes).front().get();
    // One box for each couple: a partner found in two couples gets two boxes.
    for (FTSpouseRel* couple : person->spouseRelsArray()) {
        FTPerson* partner = couple->partnerOf(person);
        if (!partner)
            continue;
        CdPerson* box = addBox(partner, focal, true, couple->marriage(), CdPerson::kSpouse);
        focal->incrementNumSpouses(1);
        // The partner's parents get no boxes here; the box is told just how many there are.
        box->incrementNumParents(long(partner->naturalParents().size()));
    }
}

void ContextDiagramImage::addChildren(FTPerson* person)
{
    CdPerson* focal = (*m_boxes).front().get();
    for (FTPcRel* link : person->childRels()) {
        if (link->intPcRelType() == FTPcRel::kStep && !m_showStepRelsOfFocalPerson)
            continue;
        FTPerson* child = link->child();
        if (!child)
            continue; // skipped, never deleted: publishing changes nothing in the database
        // Counted after the check above, so a link without a child does not add to the number.
        focal->incrementNumChildren(1);
        CdPerson* box = addBox(child, focal, false, nullptr, CdPerson::kChild);
        box->setPcRelType(link->intPcRelType());
        box->incrementNumChildren(long(child->children().size()));
    }
}

void ContextDiagramImage::addAncestors(FTPerson* person, int generation, CdPerson* box)
{
    // `generation` belongs to `person` (0 for the diagram's own person), `level` to the parents.
    // The recursion goes one step past the last column: with 2 generations shown, the call for a
    // grandparent still counts the parents at level 3 on the grandparent's box, but adds no box
    // and stops there.
    const int level = generation + 1;
    bool stepParentsAdded = false;
    bool metMother = false;
    for (FTPerson* parent : person->naturalParents()) {
        box->incrementNumParents(1);
        // The step parents stand between the father's line and the mother's box.
        metMother = metMother || parent->gender() != L("MaleShort");
        // The first parent who is not male ends the father's line, one of unknown sex included.
        // The recursion has by then added all the father's ancestors.
        if (level == 1 && metMother && !stepParentsAdded) {
            addStepParents(person);
            stepParentsAdded = true;
        }
        if (level <= m_maxAncLevel) {
            CdPerson* parentBox = addBox(parent, box, false, nullptr, level);
            addAncestors(parent, level, parentBox);
        }
    }
    // Reached when there are no natural parents or all of them are male.
    if (level == 1 && !stepParentsAdded)
        addStepParents(person);
}

void ContextDiagramImage::addStepParents(FTPerson* person)
{
    if (!m_showStepRelsOfFocalPerson)
        return;
    CdPerson* focal = (*m_boxes).front().get();
    for (FTPcRel* link : person->parentRels()) {
        // Every link that is not natural counts, not just the step ones. These boxes stand in the
        // parents' column, and their own ancestors are not followed.
        if (link->intPcRelType() == FTPcRel::kNatural || !link->parent())
            continue;
        CdPerson* box = addBox(link->parent(), focal, false, nullptr, 1);
        box->setPcRelType(link->intPcRelType());
    }
}

// ---- Layout -----------------------------------------------------------------------------------------------------

void ContextDiagramImage::resizeTheTextBox(QRectF& slot)
{
    // Taken before the edges move: QRectF's setX and setY leave the opposite edge in place and so
    // change the size. A slot of 100 by 40 at (100, 200) becomes 80 by 36 at (110, 202).
    const double w = slot.width();
    const double h = slot.height();
    slot.setY(slot.y() + std::max(std::trunc(h / 20), 1.0));
    double height = h - std::max(std::trunc(h / 10), 1.0);
    // A slot no higher than 1 would end at nothing or less; adding 1 gives it back its own height,
    // as 0.8 - 1 + 1.
    if (height <= 0)
        height += 1;
    slot.setHeight(height);
    slot.setX(slot.x() + std::trunc(w / 10));
    slot.setWidth(w - std::trunc(w / 5));
}

void ContextDiagramImage::calculateFocalRect()
{
    const double H = m_diagramHeight;
    const double W = columnWidth();
    const double b = H / 8 > 1 ? H / 8 : 1;
    // An eighth of the height and 10 more above and below, centred on the centre line. For a
    // height of 400 the slot is 70 high and the box 63 after its margins.
    QRectF slot(W, centreLine() - b / 2 - 10, W, b + 20);
    resizeTheTextBox(slot);
    m_rclFocalPerson = slot;
}

void ContextDiagramImage::calculateChildrensRects()
{
    const double H = m_diagramHeight;
    const double W = columnWidth();
    const double C = centreLine();
    int n = 0;
    for (const auto& box : (*m_boxes))
        n += box->ancLevel() == CdPerson::kChild;
    if (n == 0)
        return;
    // Eight children at an eighth each just fill the height; from nine on they share it, so 16 get
    // a sixteenth each.
    const double r = n < 9 ? H / 8 : H / n;
    int k = 0;
    for (const auto& box : (*m_boxes)) {
        if (box->ancLevel() != CdPerson::kChild)
            continue;
        ++k;
        // The column is centred on the person. Four children start at C - 2r and end at C + 2r; of
        // three, the second has its middle on C.
        const double y = n % 2 == 0 ? C - r * (n / 2 - k + 1) : C - r / 2 - r * ((n + 1) / 2 - k);
        QRectF slot(0, y, W, r);
        resizeTheTextBox(slot);
        box->setRclBox(slot);
    }
}

void ContextDiagramImage::calculateAncestorsRects()
{
    const double H = m_diagramHeight;
    const double W = columnWidth();
    // All generations use one box height, small enough for the last column: 4 generations can put
    // 16 people there, so each gets a sixteenth. It is never more than an eighth.
    const double b = std::min(H / 8, H / std::ldexp(1.0, m_maxAncLevel));
    // The place of each natural parent among its child's: a parent of unknown sex takes the one left free.
    const QHash<const CdPerson*, ParentPlaces::Place> places = ParentPlaces::ofNaturalParents(*m_boxes);
    for (const auto& box : (*m_boxes)) {
        const long level = box->ancLevel();
        if (level < 1 || level > m_maxAncLevel || box->pcRelType() != FTPcRel::kNatural || !box->owner())
            continue;
        // Already placed: addAncestors puts a box into the list before the boxes of its parents,
        // and this loop keeps that order.
        const QRectF owner = box->owner()->rclBox();
        const double c = owner.y() + owner.height() / 2;
        const ParentPlaces::Place place = places.value(box.get(), ParentPlaces::Extra);
        const ParentPlaces::Sex sex = ParentPlaces::sexOf(box.get());
        const bool father
            = place == ParentPlaces::Father || (place == ParentPlaces::Extra && sex == ParentPlaces::Sex::Male);
        // The distance halves with each generation. For a height of 400, parents lie 100 above and
        // below the person's middle, and grandparents 50 from their child's, which spaces the four
        // of them evenly.
        const double offset = H / std::ldexp(1.0, int(level) + 1);
        QRectF slot(W * double(level + 1), father ? c - offset - b / 2 : c + offset - b / 2, W, b);
        if (level == 1 && place == ParentPlaces::Extra) {
            // A second natural father or mother, or a third parent: shown among the step parents, with a warning
            // to correct it.
            slot.translate(0, father ? b : -b);
            DisplayAlert(AlertStyle::Warning,
                QStringLiteral("%1: %2 %3\n\n%4")
                    .arg(L("WARNING"), BidiText::shownNameOf(box->owner()->person()),
                        L(ParentPlaces::extraWarningKey(sex)), L("CorrectNow")));
            // This makes the box one that calculateStepParentsRects looks for, and its final
            // rectangle comes from there. The one set below still matters, because the box's own
            // parents are placed from it later in this loop.
            box->setPcRelType(FTPcRel::kUnknown);
        }
        resizeTheTextBox(slot);
        box->setRclBox(slot);
    }
}

void ContextDiagramImage::calculateSpouseRects()
{
    int m = 0;
    for (const auto& box : (*m_boxes))
        m += box->ancLevel() == CdPerson::kSpouse;
    if (m == 0)
        return;
    const double H = m_diagramHeight;
    const QRectF F = m_rclFocalPerson;
    const double top = F.y() + F.height() + 5;
    // Partners share the room below the person, but none is taller than the person's box or an
    // eighth of the height. With 145 left, four get 36.25 each, drawn 32.25 high with a gap of 4
    // between them.
    const double r = std::min({(H - top) / m, F.height(), H / 8});
    int j = 0;
    for (const auto& box : (*m_boxes)) {
        if (box->ancLevel() != CdPerson::kSpouse)
            continue;
        box->setRclBox(QRectF(F.x(), top + r * j + 2, F.width(), r - 4));
        ++j;
    }
}

void ContextDiagramImage::calculateStepParentsRects()
{
    const auto isStepParent = [](const CdPerson& box) {
        // Includes the surplus natural parents whose type calculateAncestorsRects has changed.
        return box.ancLevel() == 1 && box.pcRelType() != FTPcRel::kNatural;
    };
    int s = 0;
    for (const auto& box : (*m_boxes))
        s += isStepParent(*box);
    if (s == 0)
        return;
    const double H = m_diagramHeight;
    const double W = columnWidth();
    const double h0 = H / 8;
    // The free space between father and mother: for a height of 400, the father's slot can reach
    // 125 below the timeline and the mother's can begin at 275. Two step parents get 75 each of
    // these 150, with slots 50 high centred in them; five get 30 each.
    const double top = H / 4 + h0 / 2 + m_timelineHeight;
    const double d = (H / 2 - h0) / s;
    const double h = std::min(h0, d);
    int k = 0;
    for (const auto& box : (*m_boxes)) {
        if (!isStepParent(*box))
            continue;
        QRectF slot(std::trunc(2 * W), top + d * k + d / 2 - h / 2, W, h);
        resizeTheTextBox(slot);
        box->setRclBox(slot);
        ++k;
    }
}

// ---- Drawing ----------------------------------------------------------------------------------------------------

const QImage& ContextDiagramImage::background(double gradient, bool border)
{
    // Holds whatever the painting depends on, the generations too, since they set the column width
    // and so the shading. Anything new that paintBackground reads must be added, or an outdated
    // background would be reused. Seventeen digits keep any two different gradients apart.
    const QString key = QStringLiteral("%1 %2 %3 %4 %5 %6")
                            .arg(m_bgColour.name(QColor::HexArgb))
                            .arg(gradient, 0, 'g', 17)
                            .arg(border)
                            .arg(m_bounds.width())
                            .arg(m_bounds.height())
                            .arg(m_maxAncLevel);
    if (key != m_backgroundKey) {
        m_backgroundKey = key;
        // A new image, not the old one painted over: diagrams still waiting to be drawn hold the
        // old one.
        m_background = QImage(m_bounds.size().toSize(), QImage::Format_RGB32);
        QPainter background(&m_background);
        paintBackground(background, gradient, border);
    }
    return m_background;
}

void ContextDiagramImage::paintBackground(QPainter& painter, double gradient, bool border)
{
    if (gradient < 0.1 && border) {
        // With a border the diagram sits on the page's own colour.
        painter.fillRect(m_bounds, m_bgColour);
        return;
    }
    // Otherwise it shades from the page's colour down the person's column to darker edges, never flatter than
    // a tenth.
    painter.fillRect(m_bounds, Qt::white);
    // The middle of the person's column, the second one, as a share of the width: 150 / 610, about
    // 0.25, for columns of 100.
    const double fraction = 1.5 * columnWidth() / m_diagramWidth;
    CdBackground::fillShading(painter, m_bounds.size(), m_bgColour.toRgb(), std::max(gradient, 0.1), fraction);
}

QImage ContextDiagramImage::focalPersonsDefaultPicture(const PublishAsHtml& generator, FTPerson* person) const
{
    // A null image means that no picture is drawn; a map chosen as the person's picture is left
    // out in the same way.
    if (generator.privacy().depersonalizeDetailsOfPerson(person))
        return {};
    FTPicture* picture = person->defaultPicture();
    if (!picture || HtmlPictureWriter::isMapImage(picture))
        return {};
    return HtmlPictureWriter::thumbnailImageOf(picture);
}
