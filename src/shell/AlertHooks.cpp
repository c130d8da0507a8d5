/*
 * Holds the program's single AlertHooks, built on the first call of shared().
 */
#include "shell/AlertHooks.h"

AlertHooks& AlertHooks::shared()
{
    static AlertHooks hooks;
    return hooks;
}
