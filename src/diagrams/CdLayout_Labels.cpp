/*
 * Writes the extra label lines that boxes show when the current project view is an ancestral one.
 * Both public methods start from ancestralRoot(), which finds the view's root and gathers its
 * ancestors once, and then walk the boxes and store a text in those that qualify. Without a
 * context, a view or a root they leave the boxes untouched.
 */
#include "diagrams/CdLayout.h"

#include "diagrams/CdPerson.h"

#include "model/BidiText.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"
#include "model/NaturalLinks.h"

#include "platform/Counted.h"
#include "platform/Localizer.h"

#include "shell/ExceptionReport.h"

#include <QSet>

namespace {
// The root of the current project view when it is an ancestral view, and the root's ancestors (the root too).
struct AncestralRoot {
    FTProjectView* view = nullptr;
    FTPerson* root = nullptr;
    QSet<FTPerson*> ancestors;
};

AncestralRoot ancestralRoot(FTMoc* moc)
{
    AncestralRoot r;
    r.view = moc ? moc->projectView() : nullptr;
    r.root = r.view ? r.view->rootPersonInAncestralView() : nullptr;
    // The set is filled only when there is a root, so callers test `root` before using it.
    if (r.root)
        FTPerson::recurseAncestorsSet(r.ancestors, {r.root});
    return r;
}

// Joins the numbers with commas after a singular or plural heading. With `binary` the number 6 is
// written as 110. Past the limit the text gives `paths`, the full count, because the size of the
// list says only how many were handed over.
QString ahnentafelLabel(const QList<quint64>& numbers, quint64 paths, bool binary, const FTPerson* root)
{
    // The view lists only the first numbers of a person reached along many lines, and counts them all.
    if (numbers.size() > FTProjectView::kShownAhnentafelNumbers)
        return QStringLiteral("%1 Ahnentafel paths to %2").arg(paths).arg(BidiText::shownNameOf(root));
    QString label;
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        if (numbers[i] == 0)
            continue;
        if (i == 0)
            label = Counted::form(numbers.size(), QStringLiteral("Ahnentafel No|Ahnentafel Nos")) + QStringLiteral(" = ");
        else
            label += QStringLiteral(", ");
        label += QString::number(numbers[i], binary ? 2 : 10);
    }
    return label;
}
}

void CdLayout::addAhnentafelNumbersToCdPersons()
{
    // An exception is reported and goes no further, so a failed label does not stop the caller;
    // boxes already labelled keep their text.
    try {
        const AncestralRoot r = ancestralRoot(m_moc);
        if (!r.root)
            return;
        for (const auto& box : m_boxes) {
            FTPerson* person = box->person();
            if (!person || !r.ancestors.contains(person))
                continue;
            const QList<quint64> numbers = r.view->ahnentafelNumbersFor(person);
            if (!numbers.isEmpty())
                box->setAhnentafelNumber(ahnentafelLabel(numbers, r.view->ahnentafelPathCount(person),
                                                         m_options.binaryAhnentafelNumbers, r.root));
        }
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("addAhnentafelNumbersToCdPersons"));
    }
}

void CdLayout::addConsanguinityToCdPersons()
{
    try {
        AncestralRoot r = ancestralRoot(m_moc);
        if (!r.root)
            return;
        // kinshipWithPerson() answers in words, so no relationship is recognised by comparing with
        // the localized "None". Both sides must keep using the same key.
        const QString none = LocalizedString(QStringLiteral("None"));
        // Each label ends with the root's short name and years, which keep to themselves in the box: worked out
        // once, and only a right-to-left name or a stray override changes anything.
        const QString rootWithYears = r.root->shortNameWithBirthAndDeathYears();
        const QString shownRoot = BidiText::shownName(rootWithYears, r.root->shortName().size());
        const QString unrelated
            = QStringLiteral("No consanguinity with %1").arg(BidiText::shownName(r.root->shortName()));
        QSet<FTPerson*> own;
        // The result is held by reference, so `own` and `r` must outlive the loop below. Working
        // out both ancestor sets here lets the loop pass them in for each box.
        const QSet<FTPerson*>& openAncestors = NaturalLinks::ancestorsAcrossUnknownKinds(r.root, r.ancestors, own);
        for (const auto& box : m_boxes) {
            FTPerson* person = box->person();
            if (!person)
                continue;
            // The call takes this as an output; the label does not use it.
            FTPerson* commonAncestor = nullptr;
            QString text = r.root->kinshipWithPerson(person, &commonAncestor, &r.ancestors, &openAncestors);
            if (text == none)
                text = unrelated;
            else if (shownRoot != rootWithYears && text.endsWith(rootWithYears))
                text = text.chopped(rootWithYears.size()) + shownRoot;
            box->setConsanguinity(text);
        }
    } catch (...) {
        ExceptionReport::reportCurrentException(__FILE__, __LINE__, QStringLiteral("addConsanguinityToCdPersons"));
    }
}
