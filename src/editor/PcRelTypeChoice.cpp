/*
 * Presents the link between a parent and a child as a row of choices and writes the chosen row
 * back. The constructor looks up the link and sets both the initial and the selected row;
 * selectRow() moves only the latter, and save() compares the two to decide whether to retype,
 * create or delete the link. Rows and types convert through LinkKinds::kChosen, while
 * NaturalParentLimit decides whether the natural row is open.
 */
#include "editor/PcRelTypeChoice.h"

#include "model/BidiText.h"

#include "model/FTMoc.h"
#include "model/FTPcRel.h"
#include "model/FTPerson.h"
#include "model/Inconsistency.h"
#include "model/LinkKinds.h"
#include "model/NaturalParentLimit.h"
#include "model/RelationshipWords.h"

#include "platform/Localizer.h"
#include "platform/NotificationCenter.h"
#include "platform/store/UndoStep.h"

#include <QCborMap>
#include <QColor>
#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

#include <iterator>

namespace {
QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QString parentWord(const FTPerson* parent)
{
    return RelationshipWords::byGender(parent, L("father"), L("mother"), L("parent"));
}
}

PcRelTypeChoice::PcRelTypeChoice(FTPerson* parent, FTPerson* child)
    : m_parent(parent)
    , m_child(child)
{
    if (child && parent) {
        for (FTPcRel* link : child->parentRels()) {
            if (link->parent() == parent && link->child() == child) {
                m_pcRel = link;
                m_pcRelType = link->intPcRelType();
                break;
            }
        }
    }
    // Without a link -1 is passed, not the 0 held in m_pcRelType, because 0 would select the
    // unknown row.
    m_initialRow = m_row = rowForType(m_pcRel ? m_pcRelType : -1);
}

// The rows of the kinds a user may give are those of LinkKinds::kChosen, in its order.
static_assert(std::size(LinkKinds::kChosen) == PcRelTypeChoice::Unknown);
// Both conversions index kChosen by row, so a different order there must stop the build rather
// than write wrong types.
static_assert(LinkKinds::kChosen[PcRelTypeChoice::NotRelated] == FTPcRel::kNotRelated
    && LinkKinds::kChosen[PcRelTypeChoice::Natural] == FTPcRel::kNatural
    && LinkKinds::kChosen[PcRelTypeChoice::Step] == FTPcRel::kStep
    && LinkKinds::kChosen[PcRelTypeChoice::Adopted] == FTPcRel::kAdopted
    && LinkKinds::kChosen[PcRelTypeChoice::Foster] == FTPcRel::kFoster);

int PcRelTypeChoice::rowForType(int type)
{
    if (type < 0)
        return NotRelated;
    // Several stored codes can share a row: 3 is of the adopted kind, so rowForType(3) gives
    // Adopted, while typeForRow(Adopted) gives 8. A code whose kind is not in kChosen falls
    // through to Unknown.
    const int kind = LinkKinds::kindOf(type);
    for (int row = 0; row < Unknown; ++row)
        if (LinkKinds::kChosen[row] == kind)
            return row;
    return Unknown;
}

int PcRelTypeChoice::typeForRow(int row)
{
    // NotRelated is caught before the table lookup, which would give 4096; save() deletes the link
    // instead of storing that.
    if (row == NotRelated || row == Unknown)
        return 0;
    return row > NotRelated && row < Unknown ? LinkKinds::kChosen[row] : -1;
}

FTPerson* PcRelTypeChoice::otherNaturalParent() const
{
    if (!m_child || !m_parent)
        return nullptr;
    switch (NaturalParentLimit::refusal(m_child, m_parent)) {
    case NaturalParentLimit::SecondFather:
        // When the natural father is this very parent, there is no other one to name and the
        // answer is null; the mother is handled alike.
        return m_child->naturalFather() != m_parent ? m_child->naturalFather() : nullptr;
    case NaturalParentLimit::SecondMother:
        return m_child->naturalMother() != m_parent ? m_child->naturalMother() : nullptr;
    default:
        return nullptr;
    }
}

bool PcRelTypeChoice::isRowEnabled(int row) const
{
    return row >= 0 && row < Unknown && (row != Natural || NaturalParentLimit::allows(m_child, m_parent));
}

bool PcRelTypeChoice::isRowShown(int row) const
{
    // This goes by the row at opening, not the selected one, so the unknown row stays shown when
    // the user picks another.
    return row >= 0 && row < RowCount && (row != Unknown || m_initialRow == Unknown);
}

QStringList PcRelTypeChoice::rowTitles() const
{
    const QString word = parentWord(m_parent);
    auto title = [&](int kind) {
        return QStringLiteral(" %1 %2 %3").arg(LinkKinds::word(kind), word, L("ConjunctiveOf"));
    };
    // Titles are added in the order of the Row enum, so that titles[Natural] below replaces the
    // right one.
    QStringList titles { L("notRelatedTo") };
    for (int row = Natural; row < Unknown; ++row)
        titles << title(LinkKinds::kChosen[row]);
    // A link the file left of unknown kind is no natural one, nor one of none: it says what it is.
    // (It begins with the relation's word, capitalised as the kinds' words above it are: " Mother (kind unknown) of".)
    QString unknown = LinkKinds::withKind(FTPcRel::kUnknown, word);
    if (!unknown.isEmpty())
        unknown[0] = unknown[0].toUpper();
    titles << QStringLiteral(" %1 %2").arg(unknown, L("ConjunctiveOf"));
    // A natural parent who can be named takes precedence; the third-parent text serves a disabled
    // natural row with nobody to name.
    if (FTPerson* other = otherNaturalParent())
        titles[Natural] = QStringLiteral("( ") + BidiText::shownNameOf(m_child) + QLatin1Char('\'')
            + L("possessiveSuffix") + QLatin1Char(' ') + LinkKinds::word(FTPcRel::kNatural) + QLatin1Char(' ') + word + L("was")
            + QLatin1Char(' ') + BidiText::shownNameOf(other) + QStringLiteral(" )");
    else if (!isRowEnabled(Natural))
        titles[Natural] = QStringLiteral("( ") + BidiText::shownNameOf(m_child) + QLatin1Char(' ')
            + L("cannotThirdParent") + QStringLiteral(" )");
    return titles;
}

bool PcRelTypeChoice::hasStoredCertainty() const
{
    if (!m_pcRel)
        return false;
    // A missing key gives an undefined value, which is no integer, so it counts as not stored, as
    // does kCertaintyNotSet.
    const QCborValue stored = m_pcRel->extraDataMap().value(QStringLiteral("certainty"));
    return stored.isInteger() && stored.toInteger() != FTPcRel::kCertaintyNotSet;
}

QString PcRelTypeChoice::reasonForUncertainty() const
{
    QTextDocument document;
    // The text in the face and size of its headings.
    QFont font = document.defaultFont();
    font.setFamilies({ QStringLiteral("Arial") });
    font.setPointSize(12);
    document.setDefaultFont(font);
    QTextCursor cursor(&document);
    const QTextCharFormat plain;
    auto heading = [&](const QString& text, const QColor& colour) {
        QTextCharFormat format;
        format.setFontFamilies({ QStringLiteral("Arial") });
        format.setFontPointSize(12);
        format.setFontUnderline(true);
        format.setForeground(colour);
        cursor.insertText(text, format);
    };
    const QColor black(0, 0, 0);
    heading(L("Inconsistencies") + QLatin1Char('\n'), black);
    cursor.insertText(QStringLiteral("\n"), plain);
    const QList<Inconsistency> reasons = m_pcRel
        ? m_pcRel->reasonsForUncertainty([](const QString& name) { return BidiText::shownName(name); })
        : QList<Inconsistency>();
    if (reasons.isEmpty())
        cursor.insertText(L("NoInconFound"), plain);
    for (const Inconsistency& reason : reasons)
        cursor.insertText(reason.reason() + QStringLiteral("\n\n"), plain);

    heading(L("RelNotes") + QStringLiteral("\n\n"), black);
    const QString notes = m_pcRel ? m_pcRel->notes() : QString();
    // Only null notes read as "None"; an empty string that is not null stays empty.
    QString text = notes.isNull() ? L("None") : notes;
    const QString evidence = m_pcRel ? m_pcRel->evidenceAsString() : QString();
    if (!evidence.isEmpty())
        text += QStringLiteral("\n\n") + evidence;
    cursor.insertText(text + QStringLiteral("\n\n"), plain);

    // The two people in the colours the diagrams give parent and child, their own styling left out, each named by
    // the kind of the link there is.
    const std::pair<const char*, const FTPerson*> people[] = { { "Parent", m_parent }, { "Child", m_child } };
    for (const auto& [key, person] : people) {
        const QColor colour = person == m_parent ? QColor(220, 0, 0) : QColor(0, 0, 220);
        heading((m_pcRel ? LinkKinds::withKind(m_pcRelType, L(key)) : L(key)) + QStringLiteral("\n\n"), colour);
        QTextCharFormat coloured;
        coloured.setForeground(colour);
        cursor.insertText(
            BidiText::shownDescriptionOf(person, FTPerson::SummaryAll) + QStringLiteral("\n\n"), coloured);
    }
    return document.toHtml();
}

bool PcRelTypeChoice::save()
{
    // Only a row outside the choices gives -1; 0 is valid, and the code below tells a deletion by
    // the row, not by this code. Rows, not types, are compared next, so a link stored as 3 stays 3
    // when Adopted is left selected instead of becoming 8.
    const int code = typeForRow(m_row);
    if (code < 0)
        return false;
    // The unknown row is a link's kind as the file left it: nothing to write.
    if (m_row == m_initialRow || m_row == Unknown || !m_parent || !m_child)
        return true;
    FTMoc* moc = m_parent->moc();
    if (m_row != NotRelated) {
        if (m_pcRel)
            m_pcRel->setPcRelType(code);
        else
            m_pcRel = m_parent->attachChild(m_child, code, true, nullptr);
    } else if (m_pcRel) {
        // The step lasts to the end of this block, so the change of type and the deletion belong
        // to one undo.
        const UndoStep step(moc, L("DeletePCRel"));
        m_pcRel->setPcRelType(0);
        moc->deleteObject(m_pcRel);
        m_pcRel = nullptr;
    }
    // The written row becomes the initial one, so calling save() again without a new choice writes
    // and posts nothing.
    m_pcRelType = m_pcRel ? code : 0;
    m_initialRow = m_row;
    // The context is sent both as object and as context; PersonEditorController accepts a match on
    // either.
    NotificationCenter::defaultCenter().post(QStringLiteral("PCRelTypeChanged"), moc, moc);
    return true;
}
