/*
 * Assembles the tooltip of a diagram box from up to three parts: the box's whole text if it was
 * elided, the relationship to the root person, and the person's summary. The relationship and
 * summary are joined and tidied first, and the elided text goes in front last.
 */
#include "diagrams/CdToolTip.h"

#include "diagrams/CdPerson.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/FTProjectView.h"

#include "model/BidiText.h"

#include "platform/Localizer.h"

QString CdToolTip::consanguinityWithRoot(FTPerson* person)
{
    FTMoc* moc = person ? person->moc() : nullptr;
    FTProjectView* view = moc ? moc->projectView() : nullptr;
    FTPerson* root = view ? view->rootPersonInAncestralView() : nullptr;
    if (!root)
        return {};
    FTPerson* common = nullptr;
    QString c = root->kinshipWithPerson(person, &common);
    // A null common ancestor is what marks the absence of a blood relationship, not the returned
    // text. The first spouse who shares an ancestor with the root then decides the wording;
    // without one, the first answer stands.
    if (!common) {
        for (FTPerson* spouse : person->spouses()) {
            FTPerson* spousesCommon = nullptr;
            const QString viaSpouse = root->kinshipWithPerson(spouse, &spousesCommon);
            if (spousesCommon) {
                c = QStringLiteral("Spouse is not the %1").arg(viaSpouse);
                break;
            }
        }
    }
    if (c == LocalizedString(QStringLiteral("None")))
        return QStringLiteral("No consanguinity with %1").arg(BidiText::shownName(root->name()));
    // The relationship ends with the root's name and years, which keep to themselves.
    return BidiText::shownNameAtEnd(c, root->shortNameWithBirthAndDeathYears(), root->shortName().size());
}

QString CdToolTip::compose(const QString& summary, const QString& consanguinity, bool full)
{
    QString out = summary;
    if (!consanguinity.isEmpty())
        out = QStringLiteral("Consanguinity: %1\n\n").arg(consanguinity) + out;
    if (!full)
        return out;
    // One replacement pass removes a single blank per line end, so it repeats until none is left.
    // This comes before the newline step because lines holding only blanks become empty lines
    // here.
    while (out.contains(QLatin1String(" \n")))
        out.replace(QLatin1String(" \n"), QLatin1String("\n"));
    // Four newlines become three in the first pass and two in the second, leaving at most one
    // empty line.
    while (out.contains(QLatin1String("\n\n\n")))
        out.replace(QLatin1String("\n\n\n"), QLatin1String("\n\n"));
    // The marker is added after the cut, so a shortened text is a little longer than kMaxLength.
    if (out.size() > kMaxLength)
        out = out.left(kMaxLength) + QStringLiteral("...\n...(more)...\n");
    return out;
}

QString CdToolTip::text(const CdPerson& box, bool full)
{
    FTPerson* person = box.person();
    if (!person)
        return {};
    const QString summary = full ? person->nameWithBirthMarriageAndDeathInfoPlusNotesAndComments()
                                 : person->nameWithBirthMarriageAndDeathInfo();
    const QString out = compose(summary, consanguinityWithRoot(person), full);
    const QString whole = elidedText(box);
    // The whole text is added after the cut, so it is never shortened, and it is left out when the
    // tooltip already begins with it.
    return whole.isEmpty() || out.startsWith(whole) ? out : whole + QStringLiteral("\n\n") + out;
}

QString CdToolTip::elidedText(const CdPerson& box)
{
    return box.textElided() ? box.fullText() : QString();
}
