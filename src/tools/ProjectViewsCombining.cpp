/*
 * Combines the members of two project views as sets, and measures the two-circle picture for the
 * same four operators. Setting the views or the operator works out the people at once, so storing
 * the result as a view only copies m_people. A later change to a view's members reaches the result
 * with the next call of either setter.
 */
#include "tools/ProjectViewsCombining.h"

#include "model/BidiText.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"

#include "platform/Localizer.h"
#include "platform/store/TextMatch.h"
#include "platform/store/UndoStep.h"

#include <algorithm>

namespace {
QString L(const char* key) { return LocalizedString(QString::fromLatin1(key)); }

// Deleted people are left out here, before any set operation, so none can come into a result from
// either side.
QSet<FTPerson*> membersOf(FTProjectView* view)
{
    QSet<FTPerson*> set;
    for (FTPerson* p : view->persons())
        if (!p->isDeleted())
            set.insert(p);
    return set;
}
}

ProjectViewsCombining::ProjectViewsCombining(FTMoc* moc)
    : m_moc(moc)
{
}

QList<FTProjectView*> ProjectViewsCombining::allViews() const
{
    if (!m_moc)
        return {};
    QList<FTProjectView*> views = m_moc->fetch<FTProjectView>();
    views.removeIf([](const FTProjectView* v) { return v->isDeleted(); });
    TextMatch::sortByName(views, [](const FTProjectView* v) { return v->name(); });
    return views;
}

void ProjectViewsCombining::setViews(FTProjectView* first, FTProjectView* second)
{
    m_view1 = first;
    m_view2 = second;
    createPeopleArray();
}

void ProjectViewsCombining::setOperator(int op)
{
    m_operator = op;
    createPeopleArray();
}

QString ProjectViewsCombining::message() const
{
    static const char* const keys[] = {"ProjectViewAND", "ProjectViewIOR", "ProjectViewXOR", "ProjectViewNOT"};
    // The Operator values index the array, so its order must follow the enum; the range test keeps
    // other numbers from reading outside it.
    return m_operator >= AND && m_operator <= NOT ? L(keys[m_operator]) : QString();
}

QString ProjectViewsCombining::operatorWord(int op)
{
    static const char* const keys[] = {"AND", "IOR", "XOR", "NOT"};
    return op >= AND && op <= NOT ? L(keys[op]) : QString();
}

QSet<FTPerson*> ProjectViewsCombining::combine(FTProjectView* first, FTProjectView* second, int op)
{
    if (!first || !second)
        return {};
    QSet<FTPerson*> result = membersOf(first);
    // The same view chosen twice is read once: AND and IOR then give its members, XOR and NOT
    // nobody.
    const QSet<FTPerson*> other = first == second ? result : membersOf(second);
    switch (op) {
    case AND:
        return result.intersect(other);
    case IOR:
        return result.unite(other);
    case XOR: {
        // The common members are taken before unite() changes `result`. For {A, B} and {B, C}:
        // both is {B}, the union {A, B, C}, and what remains {A, C}.
        QSet<FTPerson*> both = result;
        both.intersect(other);
        return result.unite(other).subtract(both);
    }
    case NOT:
        return result.subtract(other);
    default:
        return {};
    }
}

void ProjectViewsCombining::createPeopleArray()
{
    m_people.clear();
    // Depends on the views alone: a result may exist and hold nobody, as with AND of two views
    // without a common member.
    m_hasResult = m_view1 && m_view2 && !m_view1->isDeleted() && !m_view2->isDeleted();
    if (!m_hasResult)
        return;
    const QSet<FTPerson*> set = combine(m_view1, m_view2, m_operator);
    // In no particular order: a window that lists them sorts them once (a view of half a large database is tens
    // of thousands of people, and the result follows every change of the choices).
    m_people = QList<FTPerson*>(set.begin(), set.end());
}

FTProjectView* ProjectViewsCombining::createCombinedProjectView()
{
    if (!m_moc || !m_hasResult)
        return nullptr;
    // The stored name takes both names as they are; only the undo text below uses their shown
    // form.
    const QString name
        = QStringLiteral("%1 %2 %3").arg(m_view1->name(), operatorWord(m_operator), m_view2->name());
    // Each view's name on its own: two right-to-left names would otherwise read second first.
    const UndoStep step(m_moc,
        QStringLiteral("%1 %2 %3 %4")
            .arg(L("AddProjectView"), BidiText::shownName(m_view1->name()), operatorWord(m_operator),
                BidiText::shownName(m_view2->name())));
    // The undo step lasts until the method returns, so making, naming and filling the view are
    // undone together.
    FTProjectView* view = FTProjectView::initInMoc(m_moc);
    view->setName(name);
    for (FTPerson* p : std::as_const(m_people))
        view->addPersonsObject(p);
    // Only the latest view is remembered; one stored before it stays in the database, out of reach
    // of deleteNewProjectView.
    m_newProjectView = view;
    return view;
}

void ProjectViewsCombining::deleteNewProjectView()
{
    if (!m_newProjectView || !m_moc)
        return;
    // The view may have been deleted elsewhere meanwhile; then it is only forgotten.
    if (!m_newProjectView->isDeleted()) {
        m_moc->undoManager()->setActionName(L("DeleteView"));
        m_moc->deleteObject(m_newProjectView);
    }
    m_newProjectView = nullptr;
}

VennGeometry VennGeometry::forSize(const QSizeF& size, int op)
{
    VennGeometry g;
    const qreal w = size.width();
    const qreal h = size.height();
    // Each product rounded to single precision, as the picture has always been measured.
    g.diameter = float(float(std::min(w, h) * 0.9f) * 0.7f);
    const qreal d = g.diameter;
    // For 100 by 100, d is about 63 and top 18.5; the circles span 10 to 73 and 27 to 90 across,
    // so they overlap between 27 and 73. They meet only while w is less than 20 + 2d.
    const qreal top = h * 0.5 - d * 0.5;
    g.circle1 = QRectF(10, top, d, d);
    g.circle2 = QRectF(w - 10 - d, top, d, d);
    QPainterPath one;
    one.addEllipse(g.circle1);
    QPainterPath two;
    two.addEllipse(g.circle2);
    // Starting places of the labels, moved by operator: at 100 by 100 the second box starts at 27,
    // or at 35 for AND and XOR.
    qreal x1 = 2;
    qreal x2 = w - 10 - d;
    switch (op) {
    case ProjectViewsCombining::AND:
        g.coloured = one.intersected(two);
        x2 += 8;
        break;
    case ProjectViewsCombining::IOR:
        g.coloured = one.united(two);
        x1 = 10;
        break;
    case ProjectViewsCombining::XOR:
        g.coloured = one.united(two).subtracted(one.intersected(two));
        x2 += 8;
        break;
    case ProjectViewsCombining::NOT:
        g.coloured = one.subtracted(two);
        break;
    default:
        // An unknown operator still gets both circles, but no coloured area and no labels.
        return g;
    }
    g.hasLabels = true;
    const qreal labelTop = h * 0.5 - 8;
    g.label1 = QRectF(x1, labelTop, d, d);
    g.label2 = QRectF(x2, labelTop, d, d);
    return g;
}
