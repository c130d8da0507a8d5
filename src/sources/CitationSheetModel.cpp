/*
 * Holds the state of one open citation sheet and writes each change straight into the citation.
 * Ticked boxes become the topic text, and the page reference box swaps the citation's reference
 * with the one remembered from the last sheet of the same kind. That memory is shared by all
 * sheets and is filled by close(), so a sheet must be closed before the next one can offer its
 * reference. Once the citation is deleted, here or by an undo step that reread() notices, the
 * model stops writing to it and close() uses the reference set aside.
 */
#include "sources/CitationSheetModel.h"

#include "sources/SourceHooks.h"

#include "model/BidiText.h"
#include "model/FTEvent.h"
#include "model/FTEventType.h"
#include "model/FTMoc.h"
#include "model/FTMocUndoManager.h"
#include "model/FTPerson.h"
#include "model/FTPicture.h"
#include "model/FTSource.h"
#include "model/FTSourceRel.h"

#include "platform/Localizer.h"

namespace {
struct LastSheet {
    QString pageRef;
    QSize size;
};
// One slot per kind, indexed by indexOf(). Created on first use and kept until the program ends;
// returned by reference so that callers write into it.
std::array<LastSheet, CitationSheetModel::kKindCount>& lastSheets()
{
    static std::array<LastSheet, CitationSheetModel::kKindCount> last;
    return last;
}

QString L(const char* key)
{
    return LocalizedString(QString::fromLatin1(key));
}

QString eventTypeName(const FTEvent* event)
{
    const FTEventType* type = event ? event->eventType() : nullptr;
    return type ? type->name() : QString();
}
}

// The rows stand in the order of Kind's values, since the value itself is the index; a new kind
// needs a row here and a larger kKindCount.
const CitationSheetModel::KindData& CitationSheetModel::kindData(Kind kind)
{
    static const std::array<KindData, kKindCount> data { {
        { "PersonSourceReference", "helpForPersonSourceReference", { "Name", "Title", "Notes" }, false },
        { "EventSourceReference", "helpForEventSourceReference", { "Date", "Place", "Notes" }, false },
        { "PicSourceReference", "helpForPictureSourceReference", { "Image", "Date", "Notes" }, true },
    } };
    return data[size_t(indexOf(kind))];
}

QString CitationSheetModel::lastPageRef(Kind kind)
{
    return lastSheets()[size_t(indexOf(kind))].pageRef;
}

QSize CitationSheetModel::prevSize(Kind kind)
{
    return lastSheets()[size_t(indexOf(kind))].size;
}

void CitationSheetModel::forgetLastSheets()
{
    lastSheets().fill(LastSheet());
}

CitationSheetModel::CitationSheetModel(Kind kind, FTSourceRel* citation)
    : m_kind(kind)
    , m_citation(citation)
    , m_source(citation ? citation->source() : nullptr)
    , m_owner(nullptr)
{
    if (citation) {
        switch (kind) {
        case Kind::Person:
            m_owner = citation->person();
            break;
        case Kind::Event:
            m_owner = citation->event();
            break;
        case Kind::Picture:
            m_owner = citation->picture();
            break;
        }
    }
    // Sets the boxes only; the citation's topic is left as it is until setTopicFlag() or
    // changeTopic() runs.
    m_flags.fill(kindData(kind).flagsAtOpening);
}

// The owner is cast to the class of its kind; a null owner gives a null pointer, which the picture
// branch checks itself and the others hand on. All texts go into one arg() call, so a "%1" inside
// a name is not taken for a placeholder.
QString CitationSheetModel::heading() const
{
    const QString addTo = LocalizedHelpString(QStringLiteral("AddSourceRefTo"));
    switch (m_kind) {
    case Kind::Person: {
        const auto* person = dynamic_cast<const FTPerson*>(m_owner);
        return QStringLiteral("%1 %2\n%3").arg(addTo, L("Person"), BidiText::shownNameWithYears(person));
    }
    case Kind::Event: {
        const auto* event = dynamic_cast<const FTEvent*>(m_owner);
        return QStringLiteral("%1 %2 %3\n%4 %5")
            .arg(addTo, eventTypeName(event), L("Event"), L("ConjunctiveFor"), BidiText::shownOwnerNameOf(event));
    }
    case Kind::Picture: {
        const auto* picture = dynamic_cast<const FTPicture*>(m_owner);
        return QStringLiteral("%1 %2 \"%3\" %4 %5")
            .arg(addTo, L("Picture"), picture ? picture->name() : QString(), L("ConjunctiveFor"),
                picture && picture->owner() ? BidiText::shownNameWithYears(picture->owner())
                                            : (picture ? picture->ownersName() : QString()));
    }
    }
    return QString();
}

QStringList CitationSheetModel::topicWords() const
{
    QStringList words;
    for (const char* key : kindData(m_kind).topicKeys)
        words << L(key);
    return words;
}

void CitationSheetModel::setTopicFlag(int index, bool on)
{
    if (index < 0 || index >= int(m_flags.size()))
        return;
    m_flags[size_t(index)] = on;
    changeTopic();
}

// For an event of type "Birth" with the first and third boxes ticked this gives "Birth, Date,
// Notes", in the localised words. The separator is added only after existing text, so a person's
// citation starts directly with its first ticked word, and with no box ticked the text is empty.
QString CitationSheetModel::topicFromFlags() const
{
    QString text = m_kind == Kind::Event ? eventTypeName(m_citation ? m_citation->event() : nullptr) : QString();
    const QStringList words = topicWords();
    for (size_t i = 0; i < m_flags.size(); ++i) {
        if (!m_flags[i])
            continue;
        if (!text.isEmpty())
            text += QStringLiteral(", ");
        text += words[qsizetype(i)];
    }
    return text;
}

void CitationSheetModel::changeTopic()
{
    if (m_citation && !m_deleted)
        m_citation->setItemDescribed(topicFromFlags());
}

// Say the citation holds "p. 12" and the last sheet left "p. 40". Ticking stores "p. 12" aside and
// writes "p. 40"; unticking restores "p. 12" if "p. 40" still stands, but clears the reference if
// the user has typed "p. 41" since.
void CitationSheetModel::useSamePageRefAsPrevious(bool on)
{
    const bool wasOn = m_samePageRef;
    m_samePageRef = on;
    if (!m_citation || m_deleted)
        return;
    if (on) {
        // Only the first tick saves the reference; a repeated one would save the borrowed text as
        // the citation's own.
        if (!wasOn)
            m_pageRefBeforeSame = m_citation->reference();
        // A page reference that was never remembered is no page reference.
        const QString previous = lastPageRef(m_kind);
        m_citation->setReference(previous.isEmpty() ? QString() : previous);
        // Read back from the citation, so that the later comparison is with what it really holds.
        m_pageRefFromSame = m_citation->reference();
        return;
    }
    // Unticking takes back what the tick did: the citation's own page reference returns, unless it was changed
    // since.
    m_citation->setReference(wasOn && m_citation->reference() == m_pageRefFromSame ? m_pageRefBeforeSame : QString());
}

void CitationSheetModel::addReference(FTSource* source)
{
    if (!source || !m_citation || m_deleted)
        return;
    m_source = source;
    m_citation->setSource(source);
    if (FTMoc* moc = m_citation->moc()) {
        moc->setActiveSource(source);
        moc->setActiveSourcePageRef(QString());
        SourceHooks::noteActiveSourceChanged(*moc);
    }
}

void CitationSheetModel::deleteSourceReference()
{
    if (!m_citation || m_deleted)
        return;
    // Read while the citation is whole: the next sheet of this kind offers it.
    m_pageRefAtDeletion = m_citation->reference();
    FTMoc* moc = m_citation->moc();
    // The undo name is set before the deletion it describes.
    if (moc && moc->undoManager())
        moc->undoManager()->setActionName(L("DeleteSourceRef"));
    if (moc)
        moc->deleteObject(m_citation);
    m_deleted = true;
}

// m_deleted is never reset, so a sheet whose citation has gone stays closed to changes. When the
// citation vanished outside this sheet, its reference is not read and close() remembers an empty
// one.
void CitationSheetModel::reread()
{
    if (!m_citation || m_deleted)
        return;
    if (m_citation->isDeleted()) {
        m_pageRefAtDeletion.clear();
        m_deleted = true;
        return;
    }
    m_source = m_citation->source();
}

// Without a citation the slot keeps what the sheet before left, its size included.
void CitationSheetModel::close(const QSize& size)
{
    if (!m_citation)
        return;
    LastSheet& last = lastSheets()[size_t(indexOf(m_kind))];
    last.pageRef = m_deleted ? m_pageRefAtDeletion : m_citation->reference();
    last.size = size;
}
