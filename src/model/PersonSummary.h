#pragma once

#include <QString>

#include <functional>

class FTPerson;

// A person's summary (FTPerson::extendedDescription and extendedAttributedDescription, the same sections for the
// same FTPerson::Summary... bits) with each name in it (the person's, the partners', the relatives') shown through
// `shownName`: a window keeps a name to itself there (BidiText::shownDescriptionOf), so that a right-to-left name
// does not turn the dates and places after it around.
namespace PersonSummary {
using NameShower = std::function<QString(const QString&)>;
QString text(const FTPerson* person, int options, const NameShower& shownName);
QString richText(const FTPerson* person, int options, const NameShower& shownName);
// FTPerson::ageAtDeathInYearsMonthsAndDays, "Now 30 years, ... since John's birth", with the first name so shown.
QString ageAtDeathInYearsMonthsAndDays(const FTPerson* person, const NameShower& shownName);
}
