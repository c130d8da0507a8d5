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
    m_context = context;
    m_refused = context ? StoreReads::refusedCount(*context) : 0;
}

bool ResultReads::refusedNow(const ObjectContext* context)
{
    return context && StoreReads::refused(*context);
}

bool ResultReads::whole() const
{
    return !m_context || (StoreReads::refusedCount(*m_context) == m_refused && !StoreReads::refused(*m_context));
}

QString ResultReads::note() const
{
    if (whole())
        return {};
    return LocalizedString(QStringLiteral("ResultIncomplete")).arg(databaseName(*m_context));
}

QString ResultReads::notMade() const
{
    if (whole())
        return {};
    QString text = LocalizedString(QStringLiteral("ResultNotMade")).arg(databaseName(*m_context));
    // While reads are still refused, the store's own words say what happened to the file.
    if (StoreReads::refused(*m_context) && !m_context->lastError().isEmpty())
        text += QStringLiteral("\n\n") + m_context->lastError();
    return text;
}
