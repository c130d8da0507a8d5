// Two people's names compared in small letters, the letters changed in a lambda.
#include "model/FTPerson.h"

bool sameName(const FTPerson* a, const FTPerson* b)
{
    const auto small = [](const QString& text) { return text.toLower(); };
    return small(a->name()) == small(b->name());
}
