/*
 * Computes where the boxes stand, from the bounds and options down to one rectangle per box, and
 * answers which box lies under a point. calculateFocalRect() must run first, because it stores the
 * diagram height and the focal rectangle that the other steps read. setPersonRects() then places
 * one group after another, each step relying on rectangles or link types left by earlier ones.
 * Most slots are cut out of the column grid and inset by resizeTheTextBox(). Very low ancestor
 * boxes are enlarged at the end.
 */
#include "diagrams/CdLayout.h"

#include "diagrams/CdPerson.h"
#include "diagrams/ParentPlaces.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

#include "platform/Localizer.h"

#include <QFontMetricsF>
#include <QHash>
#include <QMap>

#include <algorithm>
#include <cmath>

double CdLayout::columnWidth() const
{
    // One column for the children, one for the focal person and one per ancestor generation: a
    // width of 810 with 3 generations gives 800 / 5 = 160.
    return (m_bounds.width() - 10) / (m_options.maxAncLevel + 2);
}

void CdLayout::resizeTheTextBox(QRectF* rect)
{
    // A slot of 100 × 50 loses 10 at the left and right, 2 at the top and 3 at the bottom, leaving
    // 80 × 45. The minimum of 1 keeps a vertical inset on slots too low for the division to yield
    // one.
    const int iw = int(rect->width());
    const int ih = int(rect->height());
    double x = rect->x() + iw / 10;
    double w = rect->width() - iw / 5;
    double y = rect->y() + std::max(ih / 20, 1);
    double h = rect->height() - std::max(ih / 10, 1);
    // A slot of height 1 would end up with no height; this gives it 1 back.
    if (h <= 0)
        h += 1;
    *rect = QRectF(x, y, w, h);
}

void CdLayout::calculateFocalRect()
{
    // With a height of 905 and a timeline of 100, `dh` is 800 and the centre `yc` is 500. The slot
    // runs from 440 to 560, and the inset makes it 446 to 554, still centred on 500.
    const double dh = m_bounds.height() - (timelineHeight() + 5);
    m_diagramHeight = dh;
    m_diagramWidth = m_bounds.width();
    const double cw = columnWidth();
    const double yc = dh * 0.5 + timelineHeight();
    const double h8 = std::max(dh / 8, 1.0);
    QRectF slot(childrenOnLeft() ? cw : cw * maxAncLevel(), yc - h8 / 2 - 10, cw, h8 + 20);
    resizeTheTextBox(&slot);
    m_rclFocalPerson = slot;
}

void CdLayout::setPersonRects()
{
    // The order matters. Ancestors are placed relative to their owner's rectangle, so the focal
    // box comes first. The ancestor step may turn a surplus parent into a step parent, so step
    // parents follow it. Growing comes last because it measures the gaps between finished boxes.
    m_warnings.clear();
    for (const auto& box : m_boxes)
        if (!box->owner() && box->ancLevel() == CdPerson::kFocal) {
            box->setRclBox(m_rclFocalPerson);
            break;
        }
    calculateChildrensRects();
    calculateAncestorsRects();
    calculateSpouseRects();
    calculateStepParentsRects();
    calculateAssociatePeoplesRects();
    growLowAncestorBoxes();
}

void CdLayout::calculateChildrensRects()
{
    const double dh = m_diagramHeight;
    const double cw = columnWidth();
    const double yc = dh * 0.5 + timelineHeight();
    const int n = int(std::count_if(m_boxes.begin(), m_boxes.end(),
                                    [](const auto& b) { return b->ancLevel() == CdPerson::kChild; }));
    if (n == 0)
        return;
    // The empty slot for the next child comes last. The shadow of the child above it would fall into the slot,
    // whose outline and word are drawn on the background: the slot keeps a shadow's depth further down, and the
    // column shares out that much less height so that the slot still ends inside the diagram.
    QList<const CdPerson*> column;
    for (const auto& box : m_boxes)
        if (box->ancLevel() == CdPerson::kChild)
            column << box.get();
    // `n > 1` guards the index n - 2. Only a last slot directly below a real child needs the extra
    // distance.
    const bool slotUnderChild = n > 1 && column[n - 1]->isGhost() && !column[n - 2]->isGhost();
    const double gap = slotUnderChild && m_options.showShadows ? std::max(0.0, m_options.shadowSize) + 1 : 0;
    const double height = dh - gap;
    // Moving the centre up by half the gap keeps the column, gap included, centred on `yc`.
    const double middle = yc - gap / 2;
    // Up to eight children get an eighth of the height each; more share the height equally.
    const double s = n > 8 ? height / n : height / 8;
    const double x = childrenOnLeft() ? 0 : cw * (maxAncLevel() + 1);
    int k = 0;
    for (const auto& box : m_boxes) {
        if (box->ancLevel() != CdPerson::kChild)
            continue;
        ++k;
        // Integer division finds the middle child. With an odd count it is centred on `middle`;
        // with an even count the upper of the two ends there. Four slots of 100 around 500 start
        // at 300, 400, 500 and 600.
        double y = (n % 2) ? middle - s / 2 - s * ((n + 1) / 2 - k) : middle - s - s * (n / 2 - k);
        if (k == n)
            y += gap;
        QRectF slot(x, y, cw, s);
        resizeTheTextBox(&slot);
        box->setRclBox(slot);
    }
}

void CdLayout::calculateAncestorsRects()
{
    const double dh = m_diagramHeight;
    const double cw = columnWidth();
    // The place of each natural parent among its child's natural parents: a parent of unknown sex takes the place
    // the others left free.
    const QHash<const CdPerson*, ParentPlaces::Place> places = ParentPlaces::ofNaturalParents(m_boxes);
    for (const auto& box : m_boxes) {
        const long level = box->ancLevel();
        // Step parents are left for calculateStepParentsRects(). The owner must already have its
        // rectangle, which the array order (owner before parents) ensures.
        if (level < 1 || box->pcRelType() != 1 || !box->owner())
            continue;
        const QRectF& o = box->owner()->rclBox();
        const double oc = o.y() + o.height() * 0.5;
        // With `dh` 800, level 1 has s = 100 and d = 200, level 3 has 100 and 50, level 4 has 50
        // and 25. The two parents' centres are 2d apart, which is at least `s`, so their slots do
        // not overlap.
        const double s = std::min(dh / std::pow(2.0, double(level)), dh / 8);
        const double d = dh / std::trunc(std::pow(2.0, double(level + 1)));
        const double x = childrenOnLeft() ? cw * (level + 1) : cw * (maxAncLevel() - level);
        const ParentPlaces::Place place = places.value(box.get(), ParentPlaces::Extra);
        const ParentPlaces::Sex sex = ParentPlaces::sexOf(box.get());
        // A surplus parent goes by sex: male above the owner, otherwise below.
        const bool father
            = place == ParentPlaces::Father || (place == ParentPlaces::Extra && sex == ParentPlaces::Sex::Male);
        double y = (father ? oc - d : oc + d) - s / 2;
        if (level == 1 && place == ParentPlaces::Extra) {
            y += father ? s : -s;
            const CdPerson* focal = focalBox();
            m_warnings << QStringLiteral("%1: %2 %3\n\n%4")
                              .arg(LocalizedString(QStringLiteral("WARNING")),
                                  focal && focal->person() ? focal->person()->name() : QString(),
                                  LocalizedString(QString::fromLatin1(ParentPlaces::extraWarningKey(sex))),
                                  LocalizedString(QStringLiteral("CorrectNow")));
            // Placed again among the step parents below, and not reported again until the next rebuild.
            box->setPcRelType(0);
        }
        QRectF slot(x, y, cw, s);
        resizeTheTextBox(&slot);
        box->setRclBox(slot);
    }
}

void CdLayout::calculateSpouseRects()
{
    const int n = int(std::count_if(m_boxes.begin(), m_boxes.end(),
                                    [](const auto& b) { return b->ancLevel() == CdPerson::kSpouse; }));
    if (n == 0)
        return;
    const double dh = m_diagramHeight;
    const QRectF& f = m_rclFocalPerson;
    const double top = f.y() + f.height() + 5;
    // The slot height is the least of the focal box's height, an equal share of the room below and
    // an eighth of the diagram. With the focal box ending at 554 and two spouses, the share is
    // 120.5, so 100 wins and the boxes run from 561 to 657 and from 661 to 757.
    const double s = std::min({f.height(), (dh - top) / n, dh / 8});
    int k = 0;
    for (const auto& box : m_boxes) {
        if (box->ancLevel() != CdPerson::kSpouse)
            continue;
        box->setRclBox(QRectF(f.x(), top + s * k + 2, f.width(), s - 4));
        ++k;
    }
}

void CdLayout::calculateStepParentsRects()
{
    const auto isStep = [](const auto& b) { return b->ancLevel() == 1 && b->pcRelType() != 1; };
    const int n = int(std::count_if(m_boxes.begin(), m_boxes.end(), isStep));
    if (n == 0)
        return;
    const double dh = m_diagramHeight;
    const double cw = columnWidth();
    const double h8 = dh / 8;
    // Step parents share the room between the father's and the mother's slot. With `dh` 800 and a
    // timeline of 100 that is 350 to 650; two of them get 150 each and stand as slots of 100
    // starting at 375 and 525.
    const double bt = dh / 4 + h8 / 2 + timelineHeight();
    const double t = (dh / 2 - h8) / n;
    const double h = std::min(h8, t);
    const double x = childrenOnLeft() ? std::trunc(2 * cw) : std::trunc(cw * (maxAncLevel() - 1));
    int k = 0;
    for (const auto& box : m_boxes) {
        if (!isStep(box))
            continue;
        QRectF slot(x, bt + t * k + t / 2 - h / 2, cw, h);
        resizeTheTextBox(&slot);
        box->setRclBox(slot);
        ++k;
    }
}

void CdLayout::calculateAssociatePeoplesRects()
{
    int n = int(std::count_if(m_boxes.begin(), m_boxes.end(),
                              [](const auto& b) { return b->ancLevel() == CdPerson::kAssociated; }));
    CdPerson* focal = focalBox();
    if (n == 0 || !focal)
        return;
    const QRectF f = focal->rclBox();
    // People stand in pairs, so an odd count is rounded up to fill the last row: three need two
    // rows.
    if (n % 2)
        ++n;
    const int rows = n / 2;
    const double top = f.y() - f.height() - 5;
    // Dividing top - 10 keeps the highest row at least 10 points below the upper edge.
    const double r = std::min((top - 10) / rows, m_diagramHeight / 8);
    const double aw = f.width() * 1.3 * 0.5;
    const double height = r - r / 5;
    double y = top - r;
    int k = 0;
    for (const auto& box : m_boxes) {
        if (box->ancLevel() != CdPerson::kAssociated)
            continue;
        ++k;
        const double centre = f.x() + f.width() / 2;
        // Odd ones go left of the focal box's centre line and even ones right, 20 points apart.
        // `y` moves up a row only after the right-hand one, so rows fill from the focal box
        // upwards.
        if (k % 2) {
            box->setRclBox(QRectF(centre - 10 - aw, y, aw, height));
        } else {
            box->setRclBox(QRectF(centre + 10, y, aw, height));
            y -= r;
        }
    }
}

void CdLayout::growLowAncestorBoxes()
{
    QFont font = m_options.font;
    font.setPointSizeF(CdPerson::minimumFontSize());
    const double wanted = std::ceil(QFontMetricsF(font).lineSpacing()) + 2;
    // The columns of ancestors, each top to bottom.
    QMap<double, QList<CdPerson*>> columns;
    for (const auto& box : m_boxes)
        if (box->ancLevel() >= 1 && !box->rclBox().isEmpty())
            columns[box->rclBox().x()] << box.get();
    const double top = timelineHeight();
    const double bottom = m_bounds.height();
    for (QList<CdPerson*>& column : columns) {
        std::sort(column.begin(), column.end(),
                  [](const CdPerson* a, const CdPerson* b) { return a->rclBox().y() < b->rclBox().y(); });
        // New rectangles are collected first and applied afterwards, so that each box is measured
        // against its neighbours' original edges and not against ones already grown.
        QList<QRectF> grown;
        for (qsizetype i = 0; i < column.size(); ++i) {
            const QRectF r = column[i]->rclBox();
            if (r.height() >= wanted) {
                grown << r;
                continue;
            }
            // The half points leave at least 1 point between two neighbours that both grow to
            // their limits.
            const double up = i > 0 ? (column[i - 1]->rclBox().bottom() + r.top()) / 2 + 0.5 : top;
            const double down = i + 1 < column.size() ? (r.bottom() + column[i + 1]->rclBox().top()) / 2 - 0.5 : bottom;
            double y0 = std::max(up, r.center().y() - wanted / 2);
            const double y1 = std::min(down, y0 + wanted);
            // Room missing below is taken from above. For a box from 100 to 106, a wanted height
            // of 14 and neighbours ending at 90 and starting at 108, the limits are 95.5 and
            // 106.5; the start moves from 96 to 95.5 and the box gets 11.
            y0 = std::max(up, std::min(y0, y1 - wanted));
            // A box hemmed in so closely that the result would be no higher keeps its old
            // rectangle.
            grown << (y1 - y0 > r.height() ? QRectF(r.x(), y0, r.width(), y1 - y0) : r);
        }
        for (qsizetype i = 0; i < column.size(); ++i)
            column[i]->setRclBox(grown[i]);
    }
}

QStringList CdLayout::takeWarnings()
{
    // Reading empties the list, so a second call returns nothing until new warnings arise.
    return std::exchange(m_warnings, {});
}

CdPerson* CdLayout::getClickedPerson(const QPointF& point) const
{
    for (const auto& box : m_boxes) {
        const QRectF& r = box->rclBox();
        if (QRectF(r.x(), r.y() - 2, r.width(), r.height() + 4).contains(point))
            return box.get();
    }
    return nullptr;
}

CdPerson* CdLayout::getClickedMugShot(const QPointF& point) const
{
    // The default picture is tested before the mug shots, so it wins where they overlap.
    if (m_pictureState.defaultImageRect.contains(point))
        return focalBox();
    for (const auto& box : m_boxes)
        if (box->rclMugShot().contains(point))
            return box.get();
    return nullptr;
}

QRectF CdLayout::getRedrawRectFor(const CdPerson* a, const CdPerson* b) const
{
    const auto isChild = [](const CdPerson* box) { return box && box->ancLevel() == CdPerson::kChild; };
    if (!isChild(a) && !isChild(b))
        return {};
    // united() ignores a null rectangle, so starting empty does not stretch the result to the
    // origin.
    QRectF out;
    for (const auto& box : m_boxes) {
        if (box->ancLevel() > 1)
            continue;
        const QRectF& r = box->rclBox();
        out = out.united(QRectF(r.x() - 5, r.y(), r.width() + 5, r.height()));
    }
    return out;
}
