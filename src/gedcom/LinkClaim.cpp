/*
 * Builds the claims that compete over the kind of one parent-child link, and words them for the
 * log. A claim from a family's list carries no line and the fixed strength Listed; one from a word
 * takes its strength from the status beside it, and text() tells the two apart by that missing
 * line.
 */
#include "gedcom/LinkClaim.h"

#include "gedcom/GedRec.h"
#include "model/FTPcRel.h"
#include "model/LinkKinds.h"

#include <utility>

LinkClaim LinkClaim::listed(int lineNo, int familyLine)
{
    LinkClaim claim;
    claim.kind = FTPcRel::kNatural;
    claim.strength = Listed;
    claim.lineNo = lineNo;
    claim.familyLine = familyLine;
    return claim;
}

// `line` is read at once, so it must not be null, while `status` may be. The claim keeps both
// pointers without owning them and text() reads `status` again, so the records must outlive it.
LinkClaim LinkClaim::statedBy(GedRec* line, int kind, int familyLine, bool ownWord, GedRec* status)
{
    LinkClaim claim;
    claim.kind = kind;
    claim.line = line;
    claim.lineNo = line->lineNo();
    claim.familyLine = familyLine;
    claim.ownWord = ownWord;
    claim.status = status;
    claim.strength = statusStrength(status);
    return claim;
}

LinkClaim::Strength LinkClaim::statusStrength(const GedRec* status)
{
    if (!status)
        return Stated;
    // Compared whole, without outer blanks or regard to case: " PROVEN " gives Proven, while "not
    // proven" or an empty value falls through to Stated.
    const QString value = status->value().trimmed();
    for (const auto& [word, strength] : {std::pair{"proven", Proven}, std::pair{"challenged", Challenged},
                                         std::pair{"disproven", Disproven}})
        if (value.compare(QLatin1String(word), Qt::CaseInsensitive) == 0)
            return strength;
    return Stated;
}

QString LinkClaim::text() const
{
    const QString kindWord = LinkKinds::fileWord(LinkKinds::kindOf(kind));
    if (!line && lineNo)
        return QStringLiteral("the family record at line %1 lists the child on line %2 with no kind (%3)")
            .arg(familyLine)
            .arg(lineNo)
            .arg(kindWord);
    if (!line)
        return QStringLiteral("the family record at line %1 links the child with no kind (%2)")
            .arg(familyLine)
            .arg(kindWord);
    QString out = QStringLiteral("line %1 says %2").arg(lineNo).arg(kindWord);
    if (status)
        out += QStringLiteral(" (STAT %1)").arg(status->value().trimmed().toLower());
    return out;
}
