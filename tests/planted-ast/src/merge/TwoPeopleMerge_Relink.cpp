// A merge window that makes a child's link anew as a natural one, dropping the kind the link had.
#include "model/FTPcRel.h"
#include "model/FTPerson.h"

bool moveChild(FTPerson* into, FTPcRel* link)
{
    QString reason;
    FTPerson* child = link->child();
    link->setChild(nullptr);
    return into->attachChild(child, FTPcRel::kNatural, true, &reason) != nullptr;
}
