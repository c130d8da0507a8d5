#include "model/ResultReads.h"

#include "platform/Localizer.h"
#include "platform/store/ObjectContext.h"
#include "platform/store/StoreReads.h"

#include <QFileInfo>

namespace {
QString databaseName(const ObjectContext& context)
{
    return QFileInfo(context.path()).completeBaseName();
}
}

ResultReads::ResultReads(const ObjectContext* context)
{
    restart(context);
}

void ResultReads::restart(const ObjectContext* context)
{
    m_finished = false;
    m_finishedNotRead = nullptr;
    m_context = context;
    m_refused = context ? StoreReads::refusedCount(*context) : 0;
    alsoFrom(m_other);
}

void ResultReads::alsoFrom(const ObjectContext* other)
{
    m_other = other;
    m_otherRefused = other ? StoreReads::refusedCount(*other) : 0;
}

bool ResultReads::refusedNow(const ObjectContext* context)
{
    return context && StoreReads::refused(*context);
}

bool ResultReads::wholeSince(const ObjectContext* context, quint64 refused)
{
    return !context || (StoreReads::refusedCount(*context) == refused && !StoreReads::refused(*context));
}

void ResultReads::finish()
{
    m_finishedNotRead = notRead();
    m_finished = true;
}

bool ResultReads::whole() const
{
    if (m_finished)
        return !m_finishedNotRead;
    return wholeSince(m_context, m_refused) && wholeSince(m_other, m_otherRefused);
}

const ObjectContext* ResultReads::notRead() const
{
    if (m_finished)
        return m_finishedNotRead;
    if (whole())
        return nullptr;
    // The other database's refused reads count in the open one's too (StoreReads::countAlsoIn): the open one is
    // named only when its own file is the one refused, or the other was read whole.
    if (!wholeSince(m_other, m_otherRefused) && !(m_context && StoreReads::refused(*m_context)))
        return m_other;
    return m_context ? m_context : m_other;
}

QString ResultReads::note() const
{
    const ObjectContext* context = notRead();
    if (!context)
        return {};
    return LocalizedString(QStringLiteral("ResultIncomplete")).arg(databaseName(*context));
}

QString ResultReads::notMade(const ResultReads& made, const ResultReads& output)
{
    return output.whole() ? made.notMade() : output.notMade();
}

QString ResultReads::notMade() const
{
    const ObjectContext* context = notRead();
    if (!context)
        return {};
    // The other database of a merge has no Reload: it is read again by choosing it again.
    const bool other = context == m_other && context != m_context;
    QString text = LocalizedString(other ? QStringLiteral("OtherResultNotMade") : QStringLiteral("ResultNotMade"))
                       .arg(databaseName(*context));
    // While reads are still refused, the store's own words say what happened to the file: those of the refused
    // reads, never those of a save refused meanwhile.
    if (const QString why = StoreReads::whyRefused(*context); !why.isEmpty())
        text += QStringLiteral("\n\n") + why;
    StoreReads::told(*context);
    return text;
}
