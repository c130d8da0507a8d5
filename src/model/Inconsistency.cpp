#include "model/Inconsistency.h"

#include "model/FTMoc.h"
#include "model/FTPerson.h"

FTPerson* Inconsistency::person() const
{
    // Looked up each time rather than kept: the record may be deleted, and freed by a save, while the list is shown.
    if (m_moc)
        return static_cast<FTPerson*>(m_moc->objectWithPrimaryKey(QString::fromLatin1(FTPerson::kEntityName), m_key));
    return m_person;
}

bool Inconsistency::operator==(const Inconsistency& other) const
{
    if (m_reason != other.m_reason)
        return false;
    if (m_moc && other.m_moc)
        return m_moc == other.m_moc && m_key == other.m_key;
    return person() == other.person();
}
