#include "diagrams/CdLayout.h"

#include "diagrams/CdPerson.h"

#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/LinkKinds.h"

#include <QLineF>

#include <algorithm>

namespace {
// The square a press must land in, centred on a line's middle.
bool onMiddleOf(const QLineF& line, const QPointF& point)
{
    const QPointF m = line.center();
    return QRectF(m.x() - 6, m.y() - 6, 12, 12).contains(point);
}

// The link that joins the two; null for none (a spouse's line has its square too, which finds no link to open).
const FTPcRel* linkOf(const FTPerson* parent, const FTPerson* child)
{
    const QList<FTPcRel*> links = child->parentRels();
    const auto at = std::find_if(links.cbegin(), links.cend(), [&](const FTPcRel* l) { return l->parent() == parent; });
    return at == links.cend() ? nullptr : *at;
}

// What a press on a link's square opens: the link's dialog, which shows each kind of link its own way.
QString linkTarget(const FTPcRel* link)
{
    const QString kind = LinkKinds::mark(link->intPcRelType());
    return kind.isEmpty() ? QStringLiteral("the parent-child link") : QStringLiteral("the parent-child link ") + kind;
}

// The segment a painted path ran along: from its last move to its last line point.
QLineF segmentOf(const QPainterPath& path)
{
    QPointF start;
    QPointF end;
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        if (e.isMoveTo())
            start = e;
        else if (e.isLineTo())
            end = e;
    }
    return QLineF(start, end);
}
}

QList<ClickTargets::Target> CdLayout::clickTargets() const
{
    QList<ClickTargets::Target> out;
    // A place counts only where the press reaches what it names: nothing the view asks first lies over it.
    const auto add = [&](const QPointF& at, const QString& opens) {
        ClickTargets::Target t;
        t.at = at;
        t.opens = opens;
        out << t;
    };
    for (const auto& box : m_boxes) {
        if (!box->pathToOwner().isEmpty()) {
            // (An empty slot's line has no link to open.)
            const QPointF middle = segmentOf(box->pathToOwner()).center();
            const ClickedPath c = getClickedMugShot(middle) ? ClickedPath() : getClickedPath(middle);
            if (c.associatedBox)
                add(middle, QStringLiteral("the association"));
            else if (const FTPcRel* link = c.parent && c.child ? linkOf(c.parent, c.child) : nullptr)
                add(middle, linkTarget(link));
        }
        if (!box->person())
            continue;
        if (const QRectF shot = box->rclMugShot(); !shot.isEmpty() && getClickedMugShot(shot.center()) == box.get())
            add(shot.center(), QStringLiteral("the person's picture"));
        // The corner of the box, as CdDiagram::pressAt finds it: the last 10 points across and down.
        const QRectF& r = box->rclBox();
        const QPointF corner(r.x() + r.width() - 4, r.y() + r.height() - 4);
        if (!getClickedMugShot(corner) && !getClickedPath(corner).hit && getClickedPerson(corner) == box.get())
            add(corner, QStringLiteral("the person's description"));
    }
    if (const QRectF& picture = m_pictureState.defaultImageRect; !picture.isEmpty())
        add(picture.center(), QStringLiteral("the person's picture"));
    // The selected child's lines to its other parents.
    const CdPerson* selected = findPerson(m_selectedPerson);
    if (selected && selected->ancLevel() == CdPerson::kChild) {
        const FTPerson* focal = selected->owner() ? selected->owner()->person() : nullptr;
        for (const FTPcRel* link : m_selectedPerson->parentRels()) {
            FTPerson* parent = link->parent();
            const CdPerson* parentBox = parent && parent != focal ? findPerson(parent) : nullptr;
            if (!parentBox)
                continue;
            const QPointF middle = selected->lineEndsTo(*parentBox).center();
            if (!getClickedMugShot(middle) && getClickedPath(middle).hit)
                add(middle, linkTarget(link));
        }
    }
    return out;
}

CdLayout::ClickedPath CdLayout::getClickedPath(const QPointF& point) const
{
    ClickedPath clicked;
    for (const auto& box : m_boxes) {
        // A line that was not painted (another child is selected, or the box has no owner) cannot be pressed;
        // its square would otherwise sit at the view's corner.
        if (box->pathToOwner().isEmpty() || !onMiddleOf(segmentOf(box->pathToOwner()), point))
            continue;
        clicked.hit = true;
        if (box->ancLevel() == CdPerson::kAssociated) {
            clicked.associatedBox = box.get();
            return clicked;
        }
        FTPerson* own = box->person();
        FTPerson* owners = box->owner() ? box->owner()->person() : nullptr;
        clicked.parent = box->ancLevel() >= 0 ? own : owners;
        clicked.child = box->ancLevel() >= 0 ? owners : own;
        return clicked;
    }
    // The selected child's lines to its other parents, as drawConnectionLines draws them.
    const CdPerson* selected = findPerson(m_selectedPerson);
    if (!selected || selected->ancLevel() != CdPerson::kChild)
        return clicked;
    const FTPerson* focal = selected->owner() ? selected->owner()->person() : nullptr;
    for (const FTPcRel* link : m_selectedPerson->parentRels()) {
        FTPerson* parent = link->parent();
        const CdPerson* parentBox = parent && parent != focal ? findPerson(parent) : nullptr;
        if (parentBox && onMiddleOf(selected->lineEndsTo(*parentBox), point)) {
            clicked.hit = true;
            clicked.parent = parent;
            clicked.child = m_selectedPerson;
            return clicked;
        }
    }
    return clicked;
}
