/*
 * Works out what a line pulled from one box to another would mean, and paints it. classify
 * compares the levels of the two boxes through kindOfPair and fills a Step with the people
 * involved, their relationship, the line and the target's rectangle. When the pair makes no sense,
 * the Step holds just a line from the source box to the pointer. draw then needs only that Step
 * and the source's rectangle, so it never looks at the boxes or the people.
 */
#include "diagrams/CdRelationshipBand.h"

#include "diagrams/CdPerson.h"

#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/LinkKinds.h"

#include "platform/Localizer.h"

#include <QFont>
#include <QPainter>

namespace {
// The kinds are seen from the source box: ParentOfSource means that the target is the parent.
enum class Kind { None, ParentOfSource, ChildOfSource, Couple };

// The anchors of a box at its vertical centre: the edge towards the ancestors' columns and the edge towards the
// children's.
QPointF ancestorSide(const CdPerson& box, bool childrenOnLeft)
{
    const QRectF& r = box.rclBox();
    return QPointF(childrenOnLeft ? r.right() : r.left(), box.yCentre());
}

QPointF descendantSide(const CdPerson& box, bool childrenOnLeft)
{
    const QRectF& r = box.rclBox();
    return QPointF(childrenOnLeft ? r.left() : r.right(), box.yCentre());
}

// What the target is to the source, by the source's kind; None when it is no valid target.
Kind kindOfPair(const CdPerson& source, const CdPerson& target)
{
    const long s = source.ancLevel();
    const long t = target.ancLevel();
    if (s == CdPerson::kChild)
        return t == CdPerson::kFocal || t == CdPerson::kSpouse ? Kind::ParentOfSource : Kind::None;
    if (s == CdPerson::kSpouse) {
        if (t == CdPerson::kFocal)
            return Kind::Couple;
        return t == CdPerson::kChild ? Kind::ChildOfSource : Kind::None;
    }
    if (s == CdPerson::kFocal) {
        if (t == CdPerson::kChild)
            return Kind::ChildOfSource;
        if (t == CdPerson::kSpouse)
            return Kind::Couple;
        return t == 1 ? Kind::ParentOfSource : Kind::None;
    }
    // Among ancestors the levels alone are not enough, because a generation holds several
    // families; the owner pointers must match too. From a level 2 box, its owner at level 1 is the
    // child, a level 3 box it owns is a parent, and another level 2 box with the same owner but a
    // different cGender is the partner.
    if (s >= 1) {
        if (t == s - 1 && source.owner() == &target)
            return Kind::ChildOfSource;
        if (t == s && &target != &source && target.owner() == source.owner() && target.cGender() != source.cGender())
            return Kind::Couple;
        if (t == s + 1 && target.owner() == &source)
            return Kind::ParentOfSource;
    }
    return Kind::None;
}
}

CdRelationshipBand::Step CdRelationshipBand::classify(const CdPerson& source, const CdPerson* target,
                                                      const QPointF& pointer, bool childrenOnLeft)
{
    Step step;
    const long level = source.ancLevel();
    if (level != CdPerson::kChild && level != CdPerson::kSpouse && level != CdPerson::kFocal && level < 1)
        return step;
    step.drawn = true;
    // This line to the pointer stands unless a valid pair replaces it below.
    step.line = QLineF(source.rclBox().center(), pointer);
    FTPerson* me = source.person();
    FTPerson* other = target ? target->person() : nullptr;
    // Any kind but None implies a target box with a person in it, so the cases below and the code
    // after the switch can dereference target freely.
    const Kind kind = other && me ? kindOfPair(source, *target) : Kind::None;
    // From the child's side that faces its ancestors to the parent's side that faces its children, drawn from the
    // source.
    const auto parentAndChild = [&](const CdPerson& parentBox, const CdPerson& childBox) {
        step.parent = parentBox.person();
        step.child = childBox.person();
        step.relationship = existingRelationship(step.parent, step.child);
        const QPointF up = ancestorSide(childBox, childrenOnLeft);
        const QPointF down = descendantSide(parentBox, childrenOnLeft);
        // The line starts at the source whichever role it plays, so the addresses are compared to
        // see whether the source is the child.
        step.line = &childBox == &source ? QLineF(up, down) : QLineF(down, up);
    };
    switch (kind) {
    case Kind::None:
        return step;
    case Kind::ParentOfSource:
        parentAndChild(*target, source);
        break;
    case Kind::ChildOfSource:
        parentAndChild(source, *target);
        break;
    case Kind::Couple: {
        step.spouse1 = me;
        step.spouse2 = other;
        step.relationship = kCouple;
        const QRectF& s = source.rclBox();
        const QRectF& t = target->rclBox();
        if (level >= 1) {
            // Two parents of one generation stand one above the other: from edge to facing edge.
            const bool above = s.y() < t.y();
            // With the source from 10 to 50 and the target from 80 to 120, the line runs from 50
            // down to 80, across the gap only.
            step.line = QLineF(s.center().x(), above ? s.bottom() : s.top(), t.center().x(), above ? t.top() : t.bottom());
        } else {
            step.line = QLineF(s.center(), t.center());
        }
        break;
    }
    }
    step.targetRect = target->rclBox();
    return step;
}

// Gives the type of the first link that joins the two, or 0 when either is null or no link exists
// yet.
int CdRelationshipBand::existingRelationship(const FTPerson* parent, const FTPerson* child)
{
    if (!parent || !child)
        return 0;
    for (const FTPcRel* link : child->parentRels())
        if (link->parent() == parent)
            return link->intPcRelType();
    return 0;
}

QString CdRelationshipBand::letter(int relationship)
{
    // A couple has no parent link type, so kCouple must be caught before LinkKinds is asked for an
    // initial.
    return relationship == kCouple ? LocalizedString(QStringLiteral("MarriedInitial"))
                                   : LinkKinds::initial(relationship);
}

void CdRelationshipBand::draw(QPainter& painter, const Step& step, const QRectF& sourceRect)
{
    if (!step.drawn)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    // A thick line shows that letting go here would join two people; a thin one merely follows the
    // pointer.
    painter.setPen(QPen(Qt::black, step.hasTarget() ? 3 : 1));
    painter.drawLine(step.line);
    if (step.hasTarget()) {
        painter.setPen(QPen(Qt::black, 2));
        painter.drawRect(step.targetRect);
        painter.drawRect(sourceRect);
        const QPointF m = step.line.center();
        // The label comes last, filled with white, so that it covers the line and the letter stays
        // readable.
        const QRectF label(m.x() - 8, m.y() - 9, 14, 16);
        painter.setPen(QPen(Qt::black, 0.5));
        painter.setBrush(Qt::white);
        painter.drawRect(label);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(10);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(label, Qt::AlignCenter, letter(step.relationship));
    }
    painter.restore();
}
