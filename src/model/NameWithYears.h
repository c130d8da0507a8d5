#pragma once

#include <QString>

// A name followed by its birth and death years, "Jean de la Fontaine (1621 - 1695)", as
// FTPerson::nameWithBirthAndDeathYears() writes it, for a name and years known without the person's record (0: no
// year).
QString nameWithBirthAndDeathYears(const QString& name, int born, int died);
