#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FTPerson;

// The names of records in the list's order, as a test compares them with what it expects: each record's name(), or
// what `nameOf` answers for it (a display form, a person behind a diagram box). A null record in a list of names
// reads "<null>", so that a wrong list fails as a list, not as a crash.
template <class T, class NameOf>
QStringList namesOf(const QList<T*>& records, NameOf nameOf)
{
    QStringList names;
    names.reserve(records.size());
    for (const T* record : records)
        names << nameOf(record);
    return names;
}

template <class T>
QStringList namesOf(const QList<T*>& records)
{
    return namesOf(records, [](const T* record) { return record ? record->name() : QStringLiteral("<null>"); });
}

// The first person of the database whose name is `name` as written, or null.
template <class Moc>
FTPerson* personNamed(Moc& moc, const QString& name)
{
    return moc.template fetchFirst<FTPerson>([&](const auto* person) { return person->name() == name; });
}
