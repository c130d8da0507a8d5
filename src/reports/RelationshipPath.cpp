/*
 * Searches for a chain of family links between two people, words what one is to the other, and
 * renders the result as a document or an RTF file. createPath() comes first: it grows a tree of
 * relatives from the source, level by level, until the target turns up, then fills m_path (source
 * first) and m_message. document() only reads those two, and writeReport() saves what document()
 * makes. When the two share no blood relationship, complexPathTo() builds the sentence from the
 * chain, split at its partner links.
 */
#include "reports/RelationshipPath.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"
#include "model/RelativesHierarchy.h"

#include "model/BidiText.h"
#include "shell/FileNames.h"
#include "shell/ReportFile.h"
#include "shell/RtfWriter.h"

#include "platform/Localizer.h"

#include <QFont>
#include <QTextCursor>
#include <QTextDocument>

#include <cmath>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

// Partner links are recognised by this first character of their relationship text alone, so the
// text made for such links and this mark have to change together.
const QChar kPartnerMark(0x2192);

bool isPartnerLink(const RelativesHierarchy* node)
{
    return node->relationship().startsWith(kPartnerMark);
}

// The blood relationship of `other` to `person` without its " of <person>" tail: "Brother", "1st cousin".
QString bloodRelationship(FTPerson* person, FTPerson* other)
{
    // Asks what `other` is to `person`; swapping the two would turn an uncle into a nephew.
    const QString full = person->consanguinityWithPerson(other);
    // The first match is the right one, since a name may contain the word too: "Brother of Joan of
    // Kent" becomes "Brother". A text without it, such as the word for no relationship, is
    // returned whole.
    const qsizetype cut = full.indexOf(QStringLiteral(" %1 ").arg(L("ConjunctiveOf")));
    return cut < 0 ? full : full.left(cut);
}

QTextCharFormat headingFormat()
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontWeight(QFont::Bold);
    format.setFontPointSize(14);
    format.setForeground(QColor(255, 0, 0));
    return format;
}

QTextCharFormat plainFormat()
{
    QTextCharFormat format;
    format.setFontFamilies({QStringLiteral("Arial")});
    format.setFontPointSize(12);
    format.setForeground(QColor(0, 0, 0));
    return format;
}
}

RelationshipPath::RelationshipPath(FTPerson* source, FTPerson* target)
    : m_source(source)
    , m_target(target)
{
}

// Defaulted here, where RelativesHierarchy is a complete type, as destroying m_root requires.
RelationshipPath::~RelationshipPath() = default;

// Depth-first search for `target` below `node`, limited by `level`: with level 2, people at level
// 1 are opened while those at level 2 are only compared. The same set of people goes through the
// whole recursion, so it spans all branches. Returns the target's node, or null when it is not
// within the limit.
RelativesHierarchy* RelationshipPath::addLevelToHierarchy(
    RelativesHierarchy* node, int level, QSet<FTPerson*>& peopleSet, const FTPerson* target)
{
    if (node->person() == target)
        return node;
    for (RelativesHierarchy* next : node->nextGenArray(peopleSet)) {
        if (next->person() == target)
            return next;
        if (next->level() < level)
            if (RelativesHierarchy* found = addLevelToHierarchy(next, level, peopleSet, target))
                return found;
    }
    return nullptr;
}

// Drops the previous result, then searches with a growing depth limit, so a target close to the
// source is found before distant branches are opened. False with an empty message means a person
// is missing; false with a message means no link was found. Equal source and target succeed at
// once with a path of one node.
bool RelationshipPath::createPath(const std::function<void(int)>& progress)
{
    m_message.clear();
    m_path.clear();
    m_root.reset();
    if (!m_source || !m_target)
        return false;
    QSet<FTPerson*> visited{m_source};
    m_root = std::make_unique<RelativesHierarchy>(m_source, nullptr, L("Self"));
    if (progress)
        progress(0);
    RelativesHierarchy* found = nullptr;
    for (int level = 1; level <= kMaxLevel && !found; ++level) {
        // The square root makes the early levels show more movement: level 1 reports 10, level 4
        // reports 20, level 25 reports 50.
        if (progress)
            progress(int(std::sqrt(double(level)) * 10));
        const qsizetype before = visited.size();
        found = addLevelToHierarchy(m_root.get(), level, visited, m_target);
        // A round that met nobody new has exhausted everyone linked to the source, so deeper
        // limits could not find the target either.
        if (!found && visited.size() == before)
            break;
    }
    if (progress) {
        progress(100);
        progress(0);
    }
    if (!found) {
        m_message = QStringLiteral("%1 %2 %3 %4")
                        .arg(L("NoRelnBtwn"), BidiText::shownNameWithYears(m_source), L("ConjunctiveAnd"),
                            BidiText::shownNameWithYears(m_target));
        return false;
    }
    // Each node knows only the one it was reached from, so the chain is followed back from the
    // target and prepended to begin with the source.
    for (RelativesHierarchy* node = found; node; node = node->owner())
        m_path.prepend(node);

    FTPerson* ancestor = nullptr;
    const QString blood = m_source->consanguinityWithPerson(m_target, &ancestor);
    // An empty answer leaves the message empty, yet the path is kept and the call still succeeds.
    if (blood.isEmpty())
        m_message.clear();
    else if (blood == L("None"))
        m_message = complexPathTo();
    else
        m_message = QStringLiteral("%1 %2 %3 %4 %5")
                        .arg(BidiText::shownNameWithYears(m_target), L("isThe"),
                            BidiText::shownNameAtEnd(
                                blood, m_source->shortNameWithBirthAndDeathYears(), m_source->shortName().size()),
                            L("andTheNearestCommon"), BidiText::shownNameWithYears(ancestor));
    return true;
}

// Words the chain in stretches: the links between two partner links are summed up as one
// relationship, and each stretch is measured from the partner who begins it. For source, father,
// father's wife, her son, the parts are the father's relationship to the source, the wife link
// with its possessive, and the son's relationship to the wife.
QString RelationshipPath::complexPathTo() const
{
    if (m_path.isEmpty())
        return {};
    // What the person at `to` is to the person at `from`: their blood relationship, or, when they share no
    // natural ancestor (a link on the way is adopted, foster or of unknown kind), the links between them as the
    // chain names them, kinds and all ("Adopted Father", "Father's Son (kind unknown)"), never "None".
    const auto relationshipOf = [this](qsizetype from, qsizetype to) {
        const QString blood = bloodRelationship(m_path[from]->person(), m_path[to]->person());
        // The word for no relationship arrives localized, so it is compared with the localized
        // text and not with a literal.
        if (blood != L("None"))
            return blood;
        QStringList links;
        // Starts after `from` because a node's relToOwner() describes the link leading to it from
        // the node before.
        for (qsizetype i = from + 1; i <= to; ++i)
            links << m_path[i]->relToOwner();
        return links.join(QStringLiteral("'%1 ").arg(L("possessiveSuffix")));
    };
    QStringList parts;
    // `start` is where the current stretch begins; `end` is its last node reached without a
    // partner link, or -1 while there is none. The source itself is no partner link, so `end`
    // becomes 0 on the first turn.
    qsizetype start = 0;
    qsizetype end = -1;
    const qsizetype last = m_path.size() - 1;
    for (qsizetype i = 0; i <= last; ++i) {
        const RelativesHierarchy* node = m_path[i];
        if (!isPartnerLink(node)) {
            if (i == last) {
                parts << relationshipOf(start, i);
                break;
            }
            end = i;
            continue;
        }
        // The possessive leads on to the next person, so the last link goes without it.
        const QString link = i == last ? node->relationship()
                                       : QStringLiteral("%1'%2").arg(node->relationship(), L("possessiveSuffix"));
        if (end >= 0) {
            // A stretch of one person, as when the source's own partner comes next, has no
            // relationship to name and gives a blank.
            parts << (m_path[end]->person() == m_path[start]->person() ? QStringLiteral(" ") : relationshipOf(start, end));
            parts << link;
        } else if (i == last) {
            // Partner of a partner at the end of the chain: the link still names who the target is.
            parts << link;
        }
        // The partner becomes the reference for what follows: a brother after this link is the
        // partner's brother, not the source's.
        start = i;
        end = -1;
    }
    return QStringLiteral("%1 %2 %3'%4 ")
               .arg(BidiText::shownNameWithYears(m_target), L("ConjunctiveIs"), BidiText::shownNameWithYears(m_source),
                   L("possessiveSuffix"))
        + parts.join(QStringLiteral("  "));
}

// Both people must be set, as their names are read without a check.
QString RelationshipPath::reportBaseName() const
{
    return FileNames::safeFileName(QStringLiteral("%1 %2 %3 %4")
                                       .arg(L("relnBtwn"), m_source->nameWithBirthAndDeathYears(), L("ConjunctiveAnd"),
                                           m_target->nameWithBirthAndDeathYears()),
        QStringLiteral("Relationship"));
}

// Builds title, message, the chain in words and a section for each person on the path. After a
// search that found nothing the path is empty, and only the title and the message remain.
std::unique_ptr<QTextDocument> RelationshipPath::document() const
{
    auto doc = std::make_unique<QTextDocument>();
    QTextCursor cursor(doc.get());
    const QTextCharFormat heading = headingFormat();
    const QTextCharFormat plain = plainFormat();
    cursor.insertText(QStringLiteral("\n%1\n\n%2 %3 %4\n")
                          .arg(L("relnBtwn"), BidiText::shownNameWithYears(m_source), L("ConjunctiveAnd"),
                              BidiText::shownNameWithYears(m_target)),
        heading);
    cursor.insertText(QStringLiteral("\n%1\n").arg(m_message), plain);
    if (!m_path.isEmpty()) {
        QString chain = QStringLiteral("\n%1 %2 %3'%4 ")
                            .arg(BidiText::shownName(m_target->name()), L("ConjunctiveIs"),
                                BidiText::shownName(m_source->name()), L("possessiveSuffix"));
        // Skips the source at index 0, whom the opening words already name, and gives every link
        // but the last a possessive.
        for (qsizetype i = 1; i < m_path.size(); ++i)
            chain += i + 1 < m_path.size()
                ? QStringLiteral("%1'%2 ").arg(m_path[i]->relationship(), L("possessiveSuffix"))
                : m_path[i]->relationship() + QLatin1Char('\n');
        cursor.insertText(chain, plain);
    }
    for (const RelativesHierarchy* node : m_path) {
        // The format is passed explicitly, because the cursor would otherwise carry on with
        // whatever the previous person's HTML left behind.
        cursor.insertText(QStringLiteral("\n\n%1\n").arg(node->relationship()), heading);
        cursor.insertHtml(node->person()->extendedAttributedDescription(
            FTPerson::SummaryTitle | FTPerson::SummaryBirth | FTPerson::SummaryDeath | FTPerson::SummaryMarriages));
    }
    cursor.insertText(QStringLiteral("\n\n\n"), plain);
    return doc;
}

// Returns the path of the written file, or an empty string when it could not be written.
QString RelationshipPath::writeReport() const
{
    ReportFile file(QStringLiteral("rtf"), m_source ? m_source->moc() : nullptr);
    // An RTF file has to begin with its opening brace, so no mark may come before it.
    file.setByteOrderMark(false);
    file.setLastNumber(-1);
    file.setMessageWhenNotMade(QStringLiteral("UnableToCreateReport"));
    // toLatin1() cannot hold characters beyond Latin-1, so this depends on fromDocument() having
    // escaped them.
    if (!file.writeWhole(reportBaseName(), RtfWriter::fromDocument(*document()).toLatin1()))
        return {};
    return file.outputPath();
}
