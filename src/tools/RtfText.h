#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class FTPerson;

// People in the order their lists show them: by name with birth and death years, as TextMatch sorts names.
// Answers the texts in that order as a list shows them (BidiText::shownNameWithYears()).
QStringList sortByNameWithYears(QList<FTPerson*>& people);
