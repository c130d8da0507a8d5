/*
 * Holds a fixed table of GEDCOM tags and English names, split into groups that each own one bit,
 * and answers lookups on it. dictionary() turns a bit mask into a map from tag to name; the
 * single-tag lookup and the sorted name lists are built on that map, so a tag added to the table
 * reaches each of them whose mask covers its group.
 */
#include "model/EventTypesVocabulary.h"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include <QStringList>

namespace {
struct EventGroup {
    int bit;
    const char* name;
    std::initializer_list<std::pair<const char*, const char*>> entries;
};

// Each tag stands in one group only, so joining groups in one map overwrites nothing. A new group
// needs an unused bit, because callers combine the bits with OR.
const EventGroup kEventGroups[] = {
    {1, "Birth and Death Events", {{"BIRT", "Birth"}, {"DEAT", "Death"}}},
    {2,
     "Other Personal Events",
     {{"ADOP", "Adoption"},       {"BAPM", "Baptism"},           {"BARM", "Bar Mitzvah"},
      {"BASM", "Bas Mitzvah"},    {"BLES", "Blessing"},          {"BURI", "Burial"},
      {"CENS", "Census"},         {"CHR", "Christening"},        {"CHRA", "Christening(Adult)"},
      {"CONF", "Confirmation"},   {"CREM", "Cremation"},         {"EMIG", "Emigration"},
      {"FCOM", "First Communion"}, {"GRAD", "Graduation"},       {"IMMI", "Immigration"},
      {"NATU", "Naturalisation"}, {"ORDN", "Ordination"},        {"PROB", "Probate"},
      {"RETI", "Retirement"},     {"WILL", "Will"},              {"_MILT", "Military Service"}}},
    {4,
     "Individual Attribute Events",
     {{"CAST", "Caste/Ethnic Origin"}, {"DSCR", "Description"}, {"EDUC", "Education"}, {"IDNO", "ID Number"},
      {"NATI", "Nationality"},         {"NCHI", "Num Children"}, {"NMR", "Num Marriages"}, {"OCCU", "Occupation"},
      {"PROP", "Property"},            {"RELI", "Religion"},    {"RESI", "Residence"},   {"SSN", "Soc.Sec.Number"},
      {"TITL", "Title"}}},
    {8,
     "LDS Individual Ordinances",
     {{"BAPL", "LDS Baptism"}, {"CONL", "LDS Confirmation"}, {"ENDL", "LDS Endowment"},
      {"SLGC", "LDS Sealing to Parents"}}},
    {16, "Marriage Event", {{"MARR", "Marriage"}}},
    {32,
     "Other Marriage Events",
     {{"ANUL", "Marriage Annulled"}, {"DIV", "Divorced"}, {"DIVF", "Divorce Filed"}, {"ENGA", "Engaged"},
      {"MARB", "Marriage Banns"}, {"MARC", "Marriage Contract"}, {"MARL", "Marriage Licence"},
      {"MARS", "Marriage Settlement"}}},
    {64, "LDS Marriage Event", {{"SLGS", "LDS Spouse Sealing"}}},
    {128, "Other Event", {{"EVEN", "Other Event"}}},
};
}

QMap<QString, QString> EventTypesVocabulary::dictionary(int mask)
{
    // Mask 17 (1 | 16) gives BIRT, DEAT and MARR; mask 0 gives an empty map. The map orders by
    // tag, not by the order of the table.
    QMap<QString, QString> out;
    for (const EventGroup& g : kEventGroups)
        if (mask & g.bit)
            for (const auto& [tag, name] : g.entries)
                out.insert(QString::fromLatin1(tag), QString::fromLatin1(name));
    return out;
}

QString EventTypesVocabulary::groupName(int groupBit)
{
    // Compared for equality, not as a mask: a combined value such as 3 matches no group.
    for (const EventGroup& g : kEventGroups)
        if (g.bit == groupBit)
            return QString::fromLatin1(g.name);
    return {};
}

QString EventTypesVocabulary::nameForTag(const QString& tag)
{
    // Built on the first call and kept. The lookup is case-sensitive, so "birt" finds nothing.
    static const QMap<QString, QString> all = dictionary(-1);
    return all.value(tag);
}

namespace {
QStringList sortedNames(int mask)
{
    // The values arrive in the order of their tags: ANUL puts "Marriage Annulled" before
    // "Divorced" (DIV), hence the sort by name.
    QStringList names = EventTypesVocabulary::dictionary(mask).values();
    std::sort(names.begin(), names.end(),
        [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}
}

QStringList EventTypesVocabulary::otherPersonalEventTypesArray()
{
    return sortedNames(2 | 4 | 8 | 128);
}

QStringList EventTypesVocabulary::otherMarriageEventTypesArray()
{
    return sortedNames(32 | 64 | 128);
}
